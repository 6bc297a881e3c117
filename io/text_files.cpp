#include "io/text_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "io/block_size.h"
#include "io/output_guards.h"
#include "io/read_limits.h"
#include "platform/platform.h"

namespace zanver {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Writes everything or reports false; closing is part of the write.
bool write_all(FilePtr file, std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    return std::fclose(file.release()) == 0;
}

}  // namespace

std::string read_file_bytes(const std::string& name) {
    FilePtr file(platform::open_file(name, "rb"));
    if (!file) throw FileError(FileFailure::cannot_open, name);
    std::error_code error;
    const auto expected = std::filesystem::file_size(platform::to_fs_path(name), error);
    // Read straight into the result, in one go when the size is known; a file that grew
    // meanwhile is read on to its end.
    std::string bytes;
    std::size_t have = 0;
    std::size_t want = error ? std::size_t{65536} : static_cast<std::size_t>(expected) + 1;
    for (;;) {
        bytes.resize(have + want);
        const std::size_t got = std::fread(bytes.data() + have, 1, want, file.get());
        have += got;
        if (got < want) break;
        want = std::max<std::size_t>(65536, have);
    }
    bytes.resize(have);
    if (std::ferror(file.get())) throw FileError(FileFailure::cannot_open, name);
    return bytes;
}

void read_text_file(TextBuffer& buffer, const std::string& name) {
    ByteReader reader = ByteReader::open(name);
    read_text_file(buffer, reader);
}

void read_text_file(TextBuffer& buffer, ByteReader& reader) {
    const ReadLimits limits;
    std::error_code error;
    const auto expected = std::filesystem::file_size(platform::to_fs_path(reader.name()), error);
    try {
        // Split while reading, piece by piece, so the text is copied once, straight into place.
        TextBuffer fresh;
        // A large buffer (a whole script held by the window) fills with far fewer page faults.
        TextBuffer::Splitter splitter(
            fresh, error ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(expected, limits.total_bytes)),
            platform::prefer_large_pages);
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
        buffer = std::move(fresh);
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::too_big, reader.name());
    }
}

void write_text_file(const std::string& name, const TextBuffer& buffer) {
    FilePtr file(platform::open_file(name, "wb"));
    if (!file) throw FileError(FileFailure::cannot_create, name);
    // Lines go out in blocks of 256 KB, so a large output is never copied whole and the
    // block stays in the cache.
    std::string block;
    constexpr std::size_t block_size = stream_block_size;
    // A small output reserves only its own size, not a whole block.
    block.reserve(std::min(buffer.byte_size(), block_size) + 4096);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        block.append(buffer.line(i));
        block.append("\r\n");
        if (block.size() >= block_size) {
            if (std::fwrite(block.data(), 1, block.size(), file.get()) != block.size())
                throw FileError(FileFailure::unable_to_write, name);
            block.clear();
        }
    }
    if (!write_all(std::move(file), block)) throw FileError(FileFailure::unable_to_write, name);
}

void load_spisok(ReplacementList& list, const std::string& path) {
    list.clear();
    TextBuffer file;
    read_text_file(file, path);
    list.assign(parse_spisok(file));
}

}  // namespace zanver
