/*
 * Runs a conversion from a stream without writing any output, comparing each line as it comes with
 * the bytes already in the output file to tell whether that file is up to date. The source is read
 * through a BlockLineSource. The lines go to a ComparingSink, and also to a watcher through a
 * TeeSink when one is given. Once the run ends, same_to_the_end() checks that the file holds
 * nothing more.
 */
#include "io/checked_run.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "io/block_line_source.h"
#include "io/block_size.h"

namespace zanver {

namespace {

// Compares each line with the output file's next bytes as it comes.
class ComparingSink {
public:
    // same_ starts false when the output file could not be opened, so compare() does nothing and
    // the run reports that the file is not up to date.
    ComparingSink(std::optional<ByteReader> existing, const OutputForm& form, bool keep_text, std::string& text)
        : existing_(std::move(existing)),
          same_(existing_.has_value()),
          lf_(form.lf_line_ends),
          keep_text_(keep_text),
          text_(text) {}

    void append(std::string_view line, std::size_t) {
        compare(line);
        // The line end is compared as bytes of its own, LF or CR LF as the form says, so a file
        // with the other line ends counts as different.
        compare(lf_ ? std::string_view("\n") : std::string_view("\r\n"));
        if (keep_text_) {
            text_.append(line);
            text_.append(lf_ ? "\n" : "\r\n");
        }
    }

    // Whether the output held these bytes and nothing more.
    bool same_to_the_end() {
        if (!same_) return false;
        // Bytes left over in the last block read mean the file is longer than the output;
        // otherwise one more read must find the end.
        if (at_ < got_) return false;
        char one = 0;
        return existing_->read(&one, 1) == 0;
    }

private:
    void compare(std::string_view bytes) {
        while (same_ && !bytes.empty()) {
            // The block is allocated on the first comparison and refilled whenever all of it has
            // been compared. A read giving 0 means the file ended before the output did.
            if (at_ == got_) {
                if (!block_) block_ = std::make_unique<char[]>(stream_block_size);
                at_ = 0;
                got_ = existing_->read(block_.get(), stream_block_size);
                if (got_ == 0) {
                    same_ = false;
                    return;
                }
            }
            // A line may span two blocks. With 3 bytes left in the block and a 10-byte line, 3 are
            // compared now and the other 7 after the next read.
            const std::size_t length = std::min(bytes.size(), got_ - at_);
            // After a mismatch same_ stays false and the loop stops, so the rest of the file is
            // never read.
            if (std::memcmp(block_.get() + at_, bytes.data(), length) != 0) same_ = false;
            at_ += length;
            bytes.remove_prefix(length);
        }
    }

    std::optional<ByteReader> existing_;
    bool same_;
    bool lf_;
    bool keep_text_;
    std::string& text_;
    std::unique_ptr<char[]> block_;
    std::size_t at_ = 0;
    std::size_t got_ = 0;
};

// Any failure to open, including a path that is not an ordinary file, counts as no existing
// output.
std::optional<ByteReader> open_existing(const std::string& path) {
    try {
        return ByteReader::open_regular(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

}  // namespace

CheckedRun check_stream(Dialect dialect, ByteReader& source, const std::string& output_path,
                        const ReplacementList& list, ReplacementList::Scratch& scratch, QuietHost& host,
                        LineSink* watcher, const OutputForm& form, bool keep_text) {
    CheckedRun run;
    BlockLineSource lines(source);
    ComparingSink sink(open_existing(output_path), form, keep_text, run.text);
    const TextBuffer header = header_template(form);
    try {
        if (watcher) {
            TeeSink<ComparingSink, LineSink> watched(sink, *watcher);
            run.counts = convert_lines(dialect, lines, watched, header, list, scratch, host);
        } else {
            run.counts = convert_lines(dialect, lines, sink, header, list, scratch, host);
        }
    } catch (const LineGrowsTooLong& error) {
        throw FileError(FileFailure::line_grows, source.name(), error.source_line());
    } catch (const std::bad_alloc&) {
        throw FileError(FileFailure::out_of_memory, source.name());
    }
    // A read that fails while looking past the last line counts as not up to date rather than as
    // an error.
    try {
        run.up_to_date = sink.same_to_the_end();
    } catch (const FileError&) {
        run.up_to_date = false;
    }
    return run;
}

}  // namespace zanver
