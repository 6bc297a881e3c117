#include "io/stretched_run.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "core/chunk_line_source.h"
#include "core/text_ops.h"
#include "io/file_error.h"
#include "io/streamed_run.h"
#include "io/stretch_threads.h"

namespace zanver {

namespace {

// A stretch's output lines, each followed by CR LF (or LF alone), in one buffer kept from
// stretch to stretch.
class StretchSink {
public:
    explicit StretchSink(bool lf_line_ends) : lf_(lf_line_ends) {}
    void start(std::size_t expected_bytes) {
        used_ = 0;
        if (expected_bytes > capacity_) grow(expected_bytes);
    }
    void append(std::string_view line, std::size_t) {
        const std::size_t end = lf_ ? 1 : 2;
        if (line.size() + end > capacity_ - used_) grow(std::max(capacity_ * 2, used_ + line.size() + end));
        text::put_line(bytes_.get() + used_, line, lf_);
        used_ += line.size() + end;
    }
    std::string_view bytes() const noexcept { return {bytes_.get(), used_}; }

private:
    void grow(std::size_t capacity) {
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (used_ > 0) std::memcpy(bigger.get(), bytes_.get(), used_);
        bytes_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    bool lf_;
};

// Where the bytes of `bytes` can be cut so that the part before holds whole lines only:
// just past the last line break whose end is sure (a CR that ends the bytes may still be
// followed by its LF); 0 when there is none.
std::size_t last_sure_cut(std::string_view bytes) {
    std::size_t at = bytes.size();
    if (at > 0 && bytes[at - 1] == '\r') --at;
    while (at > 0) {
        const char byte = bytes[at - 1];
        if (byte == '\n' || byte == '\r') return at;
        --at;
    }
    return 0;
}

// The run: this thread reads the source into stretches and hands them out, threads of
// their own convert them, and one more writes them in their order.
template <class Pass>
class StretchedRun {
public:
    using Position = typename Pass::Position;

    StretchedRun(ByteReader& source, ByteWriter& output, const ReplacementList& list, bool debug,
                 const OutputForm& form, const Stretches& stretches)
        : source_(source),
          output_(output),
          list_(list),
          debug_(debug),
          lf_(form.lf_line_ends),
          header_(header_template(form)),
          stretches_(stretches),
          own_sink_(form.lf_line_ends),
          own_(list),
          threads_(stretches.threads, list, [this](Stretch& stretch, Worker& worker) { convert(stretch, worker); }) {}

    ~StretchedRun() {
        {
            const std::lock_guard<platform::Mutex> lock(threads_.mutex());
            stopping_ = true;
        }
        threads_.done().notify_all();
        if (writer_.joinable()) writer_.join();
    }

    StretchedRun(const StretchedRun&) = delete;
    StretchedRun& operator=(const StretchedRun&) = delete;

    RunCounts run();

private:
    // A stretch of whole source lines and, once a thread has converted it, what it gave.
    struct Stretch {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t size = 0;
        std::string_view next_line;  // the first line of the stretch after it
        std::size_t index = 0;
        bool opens_run = false;
        Position guess{};  // where the pass is taken to stand as the stretch begins
        // What its thread made of it.
        bool converted = false;
        StretchSink sink{false};
        ChunkCounts<Pass> counts;
        std::exception_ptr failure;
    };

    // A thread's own tools for converting stretches.
    struct Worker {
        explicit Worker(const ReplacementList& list) : scratch(list) {}
        ChunkLineSource lines;
        ReplacementList::Scratch scratch;
    };

    // Reads the source into the next stretch and hands out the one before; false once the
    // source has ended.
    bool read_stretch();
    Stretch& fresh_stretch();
    void hand_out(Stretch& stretch);
    // On a thread of its own.
    void convert(Stretch& stretch, Worker& worker);
    // The stretch into `sink`, with the pass at `from`.
    void convert_into(Stretch& stretch, Worker& worker, StretchSink& sink, Position from);
    // Writes the stretches in their order as they are converted, then closes the output.
    void write();
    // Writes one stretch, converting it again where its guess was wrong; raises what
    // converting or writing it raised.
    void write_stretch(Stretch& stretch);

    ByteReader& source_;
    ByteWriter& output_;
    const ReplacementList& list_;
    bool debug_;
    bool lf_;
    TextBuffer header_;
    Stretches stretches_;

    // The reading thread's.
    std::uint64_t total_ = 0;
    bool at_end_ = false;
    std::string unended_;         // the bytes after the last stretch's last line break
    Stretch* waiting_ = nullptr;  // read, but the line after it is not yet
    std::vector<std::unique_ptr<Stretch>> all_;
    std::size_t read_ = 0;  // stretches made so far

    // The writing thread's.
    RunCounts counts_;
    Position end_{};  // where the pass stands after the stretches written
    bool stopped_ = false;
    StretchSink own_sink_;  // for a stretch converted again
    Worker own_;

    // Shared, under the threads' mutex, which tells of a stretch converted or the reading
    // over.
    platform::Condition space_;      // a stretch written, or the writing failed
    std::deque<Stretch*> in_order_;  // handed out and not yet written
    bool stopping_ = false;
    bool reading_done_ = false;
    bool read_failed_ = false;  // then the output is not closed
    std::exception_ptr write_failure_;
    Position written_end_ = Pass::settled;  // end_, once a stretch is written: the next guess
    std::atomic<std::size_t> stopped_at_{std::numeric_limits<std::size_t>::max()};
    std::thread writer_;
    // Last, so the threads have stopped before the stretches go.
    StretchThreads<Stretch, Worker, std::function<void(Stretch&, Worker&)>> threads_;
};

template <class Pass>
typename StretchedRun<Pass>::Stretch& StretchedRun<Pass>::fresh_stretch() {
    Stretch* stretch = threads_.reused();
    if (stretch == nullptr) {
        all_.push_back(std::make_unique<Stretch>());
        stretch = all_.back().get();
        stretch->sink = StretchSink(lf_);
    }
    stretch->size = 0;
    stretch->next_line = {};
    stretch->index = read_++;
    stretch->opens_run = stretch->index == 0;
    stretch->failure = nullptr;
    return *stretch;
}

template <class Pass>
bool StretchedRun<Pass>::read_stretch() {
    Stretch& stretch = fresh_stretch();
    const std::size_t block = stretches_.bytes;
    // A stretch grows for a long line, twice as large each time, up to a little past the
    // line limit.
    const std::size_t largest = stretches_.limits.line_bytes + block + 1;
    const auto room_for = [&stretch, largest](std::size_t bytes) {
        if (bytes <= stretch.capacity) return;
        const std::size_t capacity = std::max(bytes, std::min(stretch.capacity * 2, largest));
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (stretch.size > 0) std::memcpy(bigger.get(), stretch.bytes.get(), stretch.size);
        stretch.bytes = std::move(bigger);
        stretch.capacity = capacity;
    };
    // Room for a read and for the unended line before it, most often a short one, so a
    // stretch used again is not made larger.
    room_for(std::max(unended_.size() + block, block + block / 4));
    std::memcpy(stretch.bytes.get(), unended_.data(), unended_.size());
    stretch.size = unended_.size();
    // What came before holds no sure line break, but perhaps a CR at its end, which the
    // next byte makes sure.
    std::size_t looked_from = unended_.size() - (unended_.ends_with('\r') ? 1 : 0);
    std::size_t cut = 0;
    while (!at_end_) {
        room_for(stretch.size + block);
        const std::size_t got = source_.read(stretch.bytes.get() + stretch.size, block);
        total_ += got;
        if (total_ > stretches_.limits.total_bytes) throw FileError(FileFailure::too_big, source_.name());
        if (got == 0) {
            at_end_ = true;
            break;
        }
        stretch.size += got;
        const std::string_view unlooked(stretch.bytes.get() + looked_from, stretch.size - looked_from);
        if (const std::size_t found = last_sure_cut(unlooked); found > 0) {
            cut = looked_from + found;
            break;
        }
        // No line break in what came: the line goes on, up to its limit.
        const bool ends_in_cr = unlooked.ends_with('\r');
        if (stretch.size - (ends_in_cr ? 1 : 0) > stretches_.limits.line_bytes)
            throw FileError(FileFailure::too_big, source_.name());
        looked_from = stretch.size - (ends_in_cr ? 1 : 0);
    }
    if (at_end_) cut = stretch.size;
    const std::string_view bytes(stretch.bytes.get(), stretch.size);
    unended_.assign(bytes.substr(cut));
    stretch.size = cut;
    // Only a stretch grown for a long line can hold a line past the limit.
    if (stretch.capacity > stretches_.limits.line_bytes) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < cut; ++i)
            if (bytes[i] == '\n' || bytes[i] == '\r') {
                if (i - start > stretches_.limits.line_bytes) throw FileError(FileFailure::too_big, source_.name());
                start = i + 1;
            }
    }
    Stretch* made = &stretch;
    if (stretch.size == 0 && !stretch.opens_run) {
        // Nothing more to convert: the stretch is not needed.
        threads_.give_back(*made);
        --read_;
        made = nullptr;
    }
    if (waiting_ != nullptr) {
        waiting_->next_line =
            made == nullptr ? std::string_view() : ChunkLineSource::first_line({made->bytes.get(), made->size});
        hand_out(*waiting_);
    }
    waiting_ = made;
    if (at_end_ && waiting_ != nullptr) {
        hand_out(*waiting_);
        waiting_ = nullptr;
    }
    return !at_end_;
}

template <class Pass>
void StretchedRun<Pass>::hand_out(Stretch& stretch) {
    {
        const std::lock_guard<platform::Mutex> lock(threads_.mutex());
        stretch.guess = written_end_;
        stretch.converted = false;  // the writer sees it from now on
        in_order_.push_back(&stretch);
    }
    // No thread to be had at all (the memory for its stack, say): a failure as no memory.
    if (!threads_.hand_out(stretch)) throw std::bad_alloc();
}

template <class Pass>
void StretchedRun<Pass>::convert(Stretch& stretch, Worker& worker) {
    // A stretch after the end of the program is only counted, where it is written.
    if (stretch.index > stopped_at_.load(std::memory_order_relaxed)) return;
    convert_into(stretch, worker, stretch.sink, stretch.guess);
}

template <class Pass>
void StretchedRun<Pass>::convert_into(Stretch& stretch, Worker& worker, StretchSink& sink, Position from) {
    worker.lines.reset({stretch.bytes.get(), stretch.size}, stretch.next_line);
    sink.start(stretch.size + stretch.size / 4 + 4096);
    QuietHost host(debug_);
    stretch.counts = run_chunk<Pass>(worker.lines, sink, stretch.opens_run, header_, from, list_, worker.scratch, host);
}

template <class Pass>
void StretchedRun<Pass>::write_stretch(Stretch& stretch) {
    const std::size_t lines_before = counts_.lines_read;
    if (stopped_) {
        // After the end of the program the lines are read and counted, nothing more.
        own_.lines.reset({stretch.bytes.get(), stretch.size}, {});
        counts_.lines_read += own_.lines.line_count();
        return;
    }
    const StretchSink* sink = &stretch.sink;
    if (!stretch.opens_run && stretch.guess != end_) {
        // Converted from a wrong guess: again, from where the pass really stands.
        convert_keeping_failure(stretch, [&] { convert_into(stretch, own_, own_sink_, end_); });
        sink = &own_sink_;
    }
    if (stretch.failure) {
        try {
            std::rethrow_exception(stretch.failure);
        } catch (const LineGrowsTooLong& error) {
            throw LineGrowsTooLong(lines_before + error.source_line());
        }
    }
    output_.write(sink->bytes());
    counts_.lines_read += stretch.counts.lines_read;
    counts_.lines_written += stretch.counts.lines_written;
    counts_.marked_lines += stretch.counts.marked_lines;
    end_ = stretch.counts.end;
    if (stretch.counts.stopped) {
        stopped_ = true;
        stopped_at_.store(stretch.index, std::memory_order_relaxed);
    }
}

template <class Pass>
void StretchedRun<Pass>::write() {
    for (;;) {
        Stretch* stretch = nullptr;
        {
            std::unique_lock<platform::Mutex> lock(threads_.mutex());
            threads_.done().wait(lock, [this] {
                return stopping_ || (!in_order_.empty() && in_order_.front()->converted) ||
                       (reading_done_ && in_order_.empty());
            });
            if (stopping_) return;
            if (in_order_.empty()) break;
            stretch = in_order_.front();
        }
        try {
            write_stretch(*stretch);
        } catch (...) {
            const std::lock_guard<platform::Mutex> lock(threads_.mutex());
            write_failure_ = std::current_exception();
            space_.notify_all();
            return;
        }
        {
            const std::lock_guard<platform::Mutex> lock(threads_.mutex());
            in_order_.pop_front();
            written_end_ = end_;
        }
        threads_.give_back(*stretch);
        space_.notify_all();
    }
    // The output is whole: closing it on this thread too keeps every write of it on one.
    if (read_failed_) return;
    try {
        output_.close();
    } catch (...) {
        const std::lock_guard<platform::Mutex> lock(threads_.mutex());
        write_failure_ = std::current_exception();
    }
}

template <class Pass>
RunCounts StretchedRun<Pass>::run() {
    // Stretches in flight: enough to keep every thread busy while the oldest is written.
    const std::size_t in_flight = 2 * stretches_.threads + 2;
    try {
        writer_ = std::thread([this] { write(); });
    } catch (const std::system_error&) {
        throw std::bad_alloc();  // no thread to be had: the memory for its stack, say
    }
    std::exception_ptr read_failure;
    for (bool more = true; more;) {
        {
            std::unique_lock<platform::Mutex> lock(threads_.mutex());
            space_.wait(lock, [&] { return in_order_.size() < in_flight || write_failure_; });
            if (write_failure_) break;
        }
        try {
            more = read_stretch();
        } catch (const FileError&) {
            // What the stretches before raise comes first, as it would line by line.
            read_failure = std::current_exception();
            break;
        }
    }
    {
        const std::lock_guard<platform::Mutex> lock(threads_.mutex());
        reading_done_ = true;
        read_failed_ = read_failure != nullptr;
    }
    threads_.done().notify_all();
    writer_.join();
    if (write_failure_) std::rethrow_exception(write_failure_);
    if (read_failure) std::rethrow_exception(read_failure);
    return counts_;
}

}  // namespace

RunCounts convert_in_stretches(Dialect dialect, ByteReader& source, ByteWriter& output, const ReplacementList& list,
                               bool debug, const OutputForm& form, const Stretches& stretches) {
    if (dialect == Dialect::ipp) return StretchedRun<IppPass>(source, output, list, debug, form, stretches).run();
    return StretchedRun<RubyPass>(source, output, list, debug, form, stretches).run();
}

}  // namespace zanver
