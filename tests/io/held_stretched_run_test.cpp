// The window's run over its buffers a stretch at a time on threads: the same output lines,
// counts and failures as the run on one thread, and the same calls to the host in the same
// order, also when the debug switch changes part way.
#include "io/held_stretched_run.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/dialect.h"
#include "core/run_frame.h"
#include "core/text_buffer.h"
#include "tests/support/run_support.h"
#include "tests/support/source_pieces.h"

namespace zanver {
namespace {

// Writes down every call; the debug switch turns over once the progress reaches
// `flip_at` (never with 0), and back at `flip_back`.
class RecordingHost final : public RunHost {
public:
    RecordingHost(std::size_t flip_at, std::size_t flip_back) : flip_at_(flip_at), flip_back_(flip_back) {}
    void begin_busy() override { calls.emplace_back("busy"); }
    void process_events() override { calls.emplace_back("events"); }
    void set_progress_maximum(std::size_t maximum) override { calls.push_back("maximum " + std::to_string(maximum)); }
    void set_progress(std::size_t position) override {
        calls.push_back("progress " + std::to_string(position));
        if (position == flip_at_ || position == flip_back_) debug_ = !debug_;
    }
    bool debug() override {
        calls.emplace_back(debug_ ? "debug on" : "debug off");
        return debug_;
    }
    void end_busy() override { calls.emplace_back("idle"); }

    std::vector<std::string> calls;

private:
    std::size_t flip_at_;
    std::size_t flip_back_;
    bool debug_ = false;
};

// The same threads for every run with as many, as a window keeps its threads from run to
// run: started ahead for odd counts, started as the first run takes them for even ones.
ParkedThreads& kept_threads(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<ParkedThreads>> kept;
    std::unique_ptr<ParkedThreads>& threads = kept[count];
    if (!threads) {
        threads = std::make_unique<ParkedThreads>(count);
        if (count % 2 == 1) threads->start_ahead();
    }
    return *threads;
}

struct Outcome {
    TextBuffer output;
    RunCounts counts;
    std::vector<std::string> calls;
    std::string failure;
};

Outcome converted(Dialect dialect, const TextBuffer& source, const ReplacementList& list, std::size_t flip_at,
                  std::size_t flip_back, std::size_t threads, std::size_t stretch_lines) {
    Outcome outcome;
    RecordingHost host(flip_at, flip_back);
    try {
        if (threads == 0) {
            TextBufferSource lines(source);
            TextBufferSink sink(outcome.output);
            ReplacementList::Scratch scratch(list);
            outcome.counts = convert_lines(dialect, lines, sink, header_template(), list, scratch, host);
        } else {
            outcome.counts = convert_held_in_stretches(dialect, source, outcome.output, header_template(), list, host,
                                                       kept_threads(threads), stretch_lines);
        }
    } catch (const LineGrowsTooLong& error) {
        outcome.failure = "grows at " + std::to_string(error.source_line());
    }
    outcome.calls = host.calls;
    return outcome;
}

void expect_same(const Outcome& stretched, const Outcome& plain) {
    ASSERT_EQ(stretched.failure, plain.failure);
    ASSERT_EQ(stretched.calls, plain.calls);
    if (!plain.failure.empty()) return;
    ASSERT_EQ(stretched.output.lines(), plain.output.lines());
    test::expect_same_counts(stretched.counts, plain.counts);
}

// Random sources of both dialects, settled or not, with the lines that move the pass and
// end the ipp program anywhere; with and without a list; the switch steady, turned on
// part way, or on and off again; stretches of one line and up, on one to four threads.
TEST(HeldStretchedRun, GivesWhatOneThreadGivesAndTellsTheHostAlike) {
    const std::vector<std::string>& ipp_pieces = test::ipp_source_pieces;
    const std::vector<std::string>& ruby_pieces = test::ruby_source_pieces;
    std::mt19937 random(5);
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 150; ++round) {
        const Dialect dialect = round % 2 == 0 ? Dialect::ipp : Dialect::ruby;
        const std::vector<std::string>& pieces = dialect == Dialect::ipp ? ipp_pieces : ruby_pieces;
        TextBuffer source;
        if (round % 3 != 0) {
            for (const char* line :
                 dialect == Dialect::ipp
                     ? std::vector<const char*>{"p", "Var", "\tv;", "function f;", "begin"}
                     : std::vector<const char*>{"#", "procedure checkPartyMembersNearDoor;", "procedure s;",
                                                "procedure checkPartyMembersNearDoor", "end"})
                source.append(line);
        }
        for (std::size_t line = below(120); line > 0; --line) {
            std::string text;
            for (std::size_t n = below(3); n > 0; --n) text += pieces[below(pieces.size())];
            source.append(text);
        }
        std::vector<Entry> entries;
        if (round % 4 >= 2) entries = {{"x", "op_y"}, {"f", "\tf"}, {"end", "begin"}};
        const ReplacementList list(entries);
        const std::size_t flip_at = below(3) == 0 ? 0 : below(source.size() + 2);
        const std::size_t flip_back = below(2) == 0 ? 0 : flip_at + below(20);
        const Outcome plain = converted(dialect, source, list, flip_at, flip_back, 0, 0);
        for (const std::size_t stretch_lines : {1u, 2u, 3u, 7u, 50u}) {
            const std::size_t threads = 1 + below(4);
            SCOPED_TRACE(testing::PrintToString(source.lines()) + " flipped at " + std::to_string(flip_at) + " and " +
                         std::to_string(flip_back) + ", stretches of " + std::to_string(stretch_lines) + " on " +
                         std::to_string(threads));
            expect_same(converted(dialect, source, list, flip_at, flip_back, threads, stretch_lines), plain);
        }
    }
}

// A list that grows a line past the limit in a late stretch fails at the same line, with
// the host told of the lines up to it and no further.
TEST(HeldStretchedRun, FailsAtTheSameLineAsOneThread) {
    TextBuffer source;
    for (const char* line : {"p", "Var", "function f;", "begin"}) source.append(line);
    for (int i = 0; i < 300; ++i) source.append("  b;");
    source.append("  a;");
    for (int i = 0; i < 300; ++i) source.append("  b;");
    const ReplacementList doubling(std::vector<Entry>(40, Entry{"a", "aa"}));
    const Outcome plain = converted(Dialect::ipp, source, doubling, 0, 0, 0, 0);
    EXPECT_EQ(plain.failure, "grows at 305");
    expect_same(converted(Dialect::ipp, source, doubling, 0, 0, 3, 64), plain);
}

}  // namespace
}  // namespace zanver
