/*
 * Opens, reads and writes the byte streams behind a run. A reader either owns a stream it opened
 * itself, unbuffered and closed when the reader is destroyed, or borrows one handed in and leaves
 * it open. Its file facts are fetched once, on first ask, and serve both identity() and
 * size_hint(). A named writer opens nothing until its first write or close, then hands every byte
 * to a ReplacingFile, which close() commits and discard() abandons. A borrowed stream is written
 * with fwrite and only flushed on close.
 */
#include "io/byte_stream.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace zanver {

ByteReader ByteReader::open(const std::string& name) {
    std::FILE* stream = platform::open_file(name, "rb");
    if (stream == nullptr) throw FileError(FileFailure::cannot_open, name);
    // Every read asks for a block or more: no second buffer in between (and no reads cut
    // to its size).
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return ByteReader(stream, name, true);
}

// The facts passed in fill the cache that facts() would otherwise fill by asking the platform, so
// a later identity() or size_hint() reuses them.
ByteReader ByteReader::open(const std::string& name, const platform::OpenFileFacts& facts) {
    ByteReader reader = open(name);
    reader.facts_ = facts;
    return reader;
}

ByteReader ByteReader::open_regular(const std::string& name) {
    std::FILE* stream = platform::open_regular_file(name);
    if (stream == nullptr) throw FileError(FileFailure::cannot_open, name);
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return ByteReader(stream, name, true);
}

ByteReader::ByteReader(std::FILE* stream, std::string name, bool owned)
    : stream_(stream), name_(std::move(name)), owned_(owned) {}

// The stream moves over and nullptr is left behind; owned_ is only copied, so it is the
// destructor's null check that keeps the moved-from reader from closing the stream.
ByteReader::ByteReader(ByteReader&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      name_(std::move(other.name_)),
      owned_(other.owned_),
      facts_(other.facts_) {}

ByteReader::~ByteReader() {
    if (owned_ && stream_ != nullptr) std::fclose(stream_);
}

std::size_t ByteReader::read(char* into, std::size_t size) {
    // A stream that has ended stays ended, without asking the system again.
    if (std::feof(stream_)) return 0;
    const std::size_t got = std::fread(into, 1, size, stream_);
    // A short read with no error flag set is the end of the stream, and what came is returned;
    // only a set error flag raises "Cannot open file".
    if (got < size && std::ferror(stream_)) throw FileError(FileFailure::cannot_open, name_);
    return got;
}

const platform::OpenFileFacts& ByteReader::facts() const {
    if (!facts_) facts_ = platform::regular_file_facts(stream_);
    return *facts_;
}

std::optional<platform::FileIdentity> ByteReader::identity() const { return facts().identity; }

std::optional<std::uint64_t> ByteReader::size_hint() const { return facts().size; }

// Owned, with no stream yet: open_named opens the file on the first write or close.
ByteWriter ByteWriter::create(const std::string& name) { return ByteWriter(nullptr, name, true); }

ByteWriter ByteWriter::create(const std::string& name, const platform::FileLook& look, bool copy_beside) {
    ByteWriter writer(nullptr, name, true);
    writer.look_ = look;
    writer.copy_beside_ = copy_beside;
    return writer;
}

ByteWriter::ByteWriter(std::FILE* stream, std::string name) : ByteWriter(stream, std::move(name), false) {}

ByteWriter::ByteWriter(std::FILE* stream, std::string name, bool owned)
    : stream_(stream), name_(std::move(name)), owned_(owned) {}

// owned_ is cleared in the moved-from writer and file_ moves over, so a pending file is committed
// or abandoned by the new writer alone.
ByteWriter::ByteWriter(ByteWriter&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      name_(std::move(other.name_)),
      owned_(std::exchange(other.owned_, false)),
      look_(other.look_),
      copy_beside_(other.copy_beside_),
      file_(std::move(other.file_)) {}

ByteWriter::~ByteWriter() = default;

// A look cached by create() or identity() is used when there is one, so the name is looked at no
// more than once.
void ByteWriter::open_named() {
    if (!look_) look_ = platform::look_at(name_);
    file_ = std::make_unique<ReplacingFile>(name_, *look_, FileRole::output, FileFailure::cannot_create,
                                            FileFailure::unable_to_write, ReplacingFileCalls{}, copy_beside_);
}

void ByteWriter::write(std::string_view bytes) {
    if (owned_) {
        if (!file_) open_named();
        file_->write(bytes);
        return;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        throw FileError(FileFailure::unable_to_write, name_);
}

void ByteWriter::close() {
    if (owned_) {
        // A named writer that was never written to still opens here, so committing creates the
        // empty file.
        if (!file_) open_named();
        file_->commit();
        return;
    }
    if (stream_ != nullptr && std::fflush(stream_) != 0) throw FileError(FileFailure::unable_to_write, name_);
}

// Only a named writer that has opened its file has anything to abandon; a borrowed stream keeps
// what was written.
void ByteWriter::discard() noexcept {
    if (file_) file_->abandon();
}

// A borrowed stream is asked directly. A named file is looked at once and the look is cached, and
// open_named later reuses that same look.
std::optional<platform::FileIdentity> ByteWriter::identity() const {
    if (!owned_) return stream_ != nullptr ? platform::regular_file_identity(stream_) : std::nullopt;
    if (!look_) look_ = platform::look_at(name_);
    return look_->regular_identity();
}

}  // namespace zanver
