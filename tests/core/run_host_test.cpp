// What a run tells its host, and when: busy state, events, progress, the debug switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/run_frame.h"
#include "io/buffered_run.h"
#include "io/file_error.h"
#include "tests/support/run_support.h"

namespace zanver {
namespace {

using Lines = std::vector<std::string>;

// Writes down every call; the debug switch can be flipped by the test from any call.
class RecordingHost final : public RunHost {
public:
    // An empty watched path turns off the file check in end_busy, so output_existed_at_end_busy
    // keeps its default there.
    explicit RecordingHost(std::string watched_output = {}) : watched_output_(std::move(watched_output)) {}

    void begin_busy() override { calls.push_back("begin_busy"); }
    // The count starts at 1 and rises by one on each call, so on_events sees which call this is
    // and can flip debug_switch or throw at a chosen line.
    void process_events() override {
        calls.push_back("events");
        ++events_seen;
        if (on_events) on_events(events_seen);
    }
    void set_progress_maximum(std::size_t maximum) override { calls.push_back("maximum " + std::to_string(maximum)); }
    void set_progress(std::size_t position) override { calls.push_back("progress " + std::to_string(position)); }
    // Each read is logged with the value it returned, so the call list shows which lines saw the
    // switch on.
    bool debug() override {
        calls.push_back(debug_switch ? "debug on" : "debug off");
        return debug_switch;
    }
    // Records whether the output file already exists at this moment; the tests expect it not to,
    // since the output must be written only after the host is idle.
    void end_busy() override {
        calls.push_back("end_busy");
        if (!watched_output_.empty()) output_existed_at_end_busy = std::filesystem::exists(watched_output_);
    }

    Lines calls;
    bool debug_switch = false;
    int events_seen = 0;
    std::function<void(int)> on_events;
    // Starts true, so a test that watches a path and expects false also fails if end_busy never
    // ran.
    bool output_existed_at_end_busy = true;

private:
    std::string watched_output_;
};

Lines expected_calls(std::size_t line_count, std::size_t last_index, const std::string& debug = "debug off") {
    Lines calls = {"begin_busy", "maximum " + std::to_string(line_count)};
    for (std::size_t i = 1; i <= last_index && i < line_count; ++i) {
        calls.push_back("events");
        calls.push_back("progress " + std::to_string(i));
        calls.push_back(debug);
    }
    calls.push_back("end_busy");
    return calls;
}

struct SourceRun {
    test::TempFolder folder;
    // Initialised from folder, so folder must stay declared before paths.
    RunPaths paths{folder.file("a.src"), folder.file("a.src.ssl")};
    Conversion conversion;

    // The source is written with CR LF breaks before any run can read it.
    explicit SourceRun(const Lines& source) { test::write_bytes(paths.source_path, test::crlf_lines(source)); }
    Lines output() const { return TextBuffer::from_bytes(test::read_bytes(paths.ssl_path)).lines(); }
};

TEST(RunHost, CallOrderForEveryLineFromTheSecondOn) {
    struct Case {
        const char* name;
        Dialect dialect;
        Lines source;
        std::size_t last_index;  // the last line examined
    };
    // last_index is the highest line that gets an events, progress and debug triple; in the
    // begin/end. case that is 2, so the lines after it get none.
    const Case cases[] = {
        {"empty ipp source", Dialect::ipp, {}, 0},
        {"one-line ipp source", Dialect::ipp, {"Var"}, 0},
        {"ipp source", Dialect::ipp, {"p", "Var", "a", "function f;", "x"}, 4},
        {"ipp source stopped by begin/end.", Dialect::ipp, {"p", "x", "begin", "end.", "y", "z"}, 2},
        {"Ruby source", Dialect::ruby, {"p", "procedure checkPartyMembersNearDoor;", "a", "export b;", "c"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceRun run(c.source);
        RecordingHost host(run.paths.ssl_path);
        convert(c.dialect, run.conversion, run.paths, host);
        EXPECT_EQ(host.calls, expected_calls(c.source.size(), c.last_index));
        // Only the cases here pass a watched path, so only they check the output's timing.
        EXPECT_FALSE(host.output_existed_at_end_busy) << "the output was written before the host was idle";
        EXPECT_TRUE(std::filesystem::exists(run.paths.ssl_path));
    }
}

TEST(RunHost, DebugSwitchFlippedDuringARunActsFromThatLineOn) {
    // Line 6 is the second "begin"; the switch is set while events are processed before it.
    const Lines source = {"p", "Var", "function f;", "begin", "end;", "function g;", "begin", "end;"};
    SourceRun run(source);
    RecordingHost host;
    host.on_events = [&host](int count) { host.debug_switch = count >= 6; };
    convert(Dialect::ipp, run.conversion, run.paths, host);
    // The expected output starts with the conversion's PredText lines, followed by the body lines
    // below.
    Lines expected = run.conversion.PredText.lines();
    for (const char* line : {"/*", "*/", "", "// export variable", "", "function f", "begin", "end;", "function g",
                             "begin", "/*", "*/", "end;"})
        expected.push_back(line);
    EXPECT_EQ(run.output(), expected);
    // The switch is read once per line, after that line's events.
    Lines reads;
    for (const auto& call : host.calls)
        if (call.starts_with("debug")) reads.push_back(call);
    EXPECT_EQ(reads, (Lines{"debug off", "debug off", "debug off", "debug off", "debug off", "debug on", "debug on"}));
}

TEST(RunHost, RubyDebugSwitchIsReadPerLineToo) {
    const Lines source = {"p", "procedure checkPartyMembersNearDoor;", "procedure a;", "begin", "end", "begin", "end"};
    SourceRun run(source);
    RecordingHost host;
    host.on_events = [&host](int count) { host.debug_switch = count == 5; };  // only for the second "begin"
    convert(Dialect::ruby, run.conversion, run.paths, host);
    const Lines output = run.output();
    const Lines body(output.begin() + 4, output.end());
    EXPECT_EQ(body, (Lines{"/*", "*/", "", "procedure a;", "begin", "end", "begin", "/*", "end"}));
}

TEST(RunHost, EndBusyIsCalledWhenTheRunThrows) {
    SourceRun run({"p", "Var", "a", "function f;", "x", "y"});
    RecordingHost host(run.paths.ssl_path);
    host.on_events = [](int count) {
        if (count == 3) throw std::runtime_error("window closed");
    };
    EXPECT_THROW(convert(Dialect::ipp, run.conversion, run.paths, host), std::runtime_error);
    EXPECT_EQ(host.calls, (Lines{"begin_busy", "maximum 6", "events", "progress 1", "debug off", "events", "progress 2",
                                 "debug off", "events", "end_busy"}));
    // A run that throws leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(run.paths.ssl_path));
}

TEST(RunHost, OutputFailureComesAfterTheHostIsIdle) {
    SourceRun run({"p", "x"});
    // The folder in this path does not exist, so writing the output must fail.
    run.paths.ssl_path = run.folder.file("missing-folder") + "/a.ssl";
    RecordingHost host;
    EXPECT_THROW(convert(Dialect::ipp, run.conversion, run.paths, host), FileError);
    // The whole call sequence for two lines, end_busy included, finishes before the FileError
    // reaches the caller.
    EXPECT_EQ(host.calls, expected_calls(2, 1));
}

TEST(RunHost, MissingSourceCallsNothing) {
    test::TempFolder folder;
    const RunPaths paths{folder.file("none.rb"), folder.file("none.rb.ssl")};
    Conversion conversion;
    RecordingHost host;
    // The FileError comes before begin_busy, so the host sees no call at all.
    EXPECT_THROW(convert(Dialect::ruby, conversion, paths, host), FileError);
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace zanver
