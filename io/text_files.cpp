#include "io/text_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "io/block_line_sink.h"
#include "io/output_guards.h"
#include "io/read_limits.h"
#include "io/replacing_file.h"
#include "platform/memory.h"
#include "platform/paths.h"

namespace zanver {

std::string read_file_bytes(const std::string& name) {
    // A save cut short by a kill or a power cut: its old bytes are put back first.
    restore_after_cut_copy(name);
    ByteReader reader = ByteReader::open_regular(name);
    const std::optional<std::uint64_t> expected = reader.size_hint();
    if (!expected || *expected > kept_file_limit) throw FileError(FileFailure::cannot_open, name);
    try {
        // Read straight into the result, in one go; a file that grew meanwhile is read on
        // to its end, within the limit.
        std::string bytes;
        std::size_t have = 0;
        std::size_t want = static_cast<std::size_t>(*expected) + 1;
        for (;;) {
            bytes.resize(have + want);
            const std::size_t got = reader.read(bytes.data() + have, want);
            have += got;
            if (have > kept_file_limit) throw FileError(FileFailure::cannot_open, name);
            if (got < want) break;
            want = std::max<std::size_t>(65536, have);
        }
        bytes.resize(have);
        return bytes;
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::out_of_memory, name);
    }
}

void read_text_file(TextBuffer& buffer, const std::string& name) {
    // A save cut short by a kill or a power cut: its old bytes are put back first.
    restore_after_cut_copy(name);
    ByteReader reader = ByteReader::open_regular(name);
    const std::optional<std::uint64_t> expected = reader.size_hint();
    if (!expected || *expected > kept_file_limit) throw FileError(FileFailure::cannot_open, name);
    try {
        read_text_file(buffer, reader, ReadLimits{kept_file_limit, static_cast<std::size_t>(kept_file_limit)});
    } catch (const FileError& error) {
        if (error.failure() == FileFailure::too_big) throw FileError(FileFailure::cannot_open, name);
        throw;
    }
}

namespace {

// Splits what the reader gives into `target`, which it empties first.
void split_into(TextBuffer& target, ByteReader& reader, const ReadLimits& limits, const MemoryAdvice& advice) {
    std::error_code error;
    const auto expected = std::filesystem::file_size(platform::to_fs_path(reader.name()), error);
    try {
        // Split while reading, piece by piece, so the text is copied once, straight into place.
        // A large buffer (a whole script held by the window) fills with far fewer page faults,
        // or with its pages backed in one call where the system gives no large pages.
        TextBuffer::Splitter splitter(
            target, error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(expected, limits.total_bytes)),
            advice);
        std::vector<char> piece(std::size_t{1} << 16);
        std::uint64_t total = 0;
        for (;;) {
            const std::size_t got = reader.read(piece.data(), piece.size());
            total += got;
            if (total > limits.total_bytes) throw FileError(FileFailure::too_big, reader.name());
            splitter.feed(std::string_view(piece.data(), got));
            if (splitter.open_line_size() > limits.line_bytes) throw FileError(FileFailure::too_big, reader.name());
            if (got < piece.size()) break;
        }
        splitter.finish();
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::out_of_memory, reader.name());
    }
}

}  // namespace

void read_text_file(TextBuffer& buffer, ByteReader& reader, const ReadLimits& limits) {
    TextBuffer fresh;
    split_into(fresh, reader, limits, platform::prepare_large_buffer);
    buffer = std::move(fresh);
}

void read_text_file_reusing(TextBuffer& buffer, ByteReader& reader, const MemoryAdvice& advice) {
    try {
        split_into(buffer, reader, ReadLimits{}, advice);
    } catch (...) {
        buffer.clear();
        throw;
    }
}

void write_text_file(const std::string& name, const TextBuffer& buffer) {
    // The lines go out in the blocks zanverc's output goes in, to a file replaced whole.
    ByteWriter writer = ByteWriter::create(name);
    BlockLineSink sink(writer, buffer.byte_size());
    for (std::size_t i = 0; i < buffer.size(); ++i) sink.append(buffer.line(i), i);
    sink.finish();
}

void load_spisok(ReplacementList& list, const std::string& path) {
    list.clear();
    TextBuffer file;
    read_text_file(file, path);
    list.assign(parse_spisok(file));
}

}  // namespace zanver
