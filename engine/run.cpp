/*
 * Drives a conversion. It reads the source into t_main and starts end_main from the header
 * template. It then passes each source line from index 1 on, with the line after it, the current
 * debug switch and the active list, to the Pass's step. Finally it may expand tabs and writes the
 * output. BusyScope keeps the host busy only from the loop through tab expansion.
 */
#include "engine/run.h"

#include "engine/file_io.h"
#include "engine/ipp_pass.h"
#include "engine/ruby_pass.h"

namespace zanver {

TextBuffer header_template() {
    // Raw strings keep the backslashes literal.
    return TextBuffer{
        R"(#include "..\headers\define.h")",
        R"(#include "..\headers\updatmap.h")",
        R"(#include "..\headers\command.h")",
        "",
    };
}

namespace {

// Brings the host back to idle however the loop ends.
class BusyScope {
public:
    explicit BusyScope(RunHost& host) : host_(host) { host_.begin_busy(); }
    ~BusyScope() {
        // end_busy runs once either way: through end() on success, or here when the loop throws.
        if (!ended_) host_.end_busy();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    void end() {
        ended_ = true;
        host_.end_busy();
    }

private:
    RunHost& host_;
    bool ended_ = false;
};

template <class Pass>
void run(Conversion& conversion, const RunPaths& paths, RunHost& host, bool expand_tabs) {
    // The source is read before the busy scope, so a missing source leaves the host untouched.
    read_text_file(conversion.t_main, paths.source_path);
    conversion.end_main = conversion.PredText;
    const TextBuffer& source = conversion.t_main;
    // The output is about as long as the source: room for a quarter more up front keeps
    // it from being copied as it grows (room never written costs no memory).
    conversion.end_main.reserve(source.byte_size() + source.byte_size() / 4 + 4096,
                                source.size() + source.size() / 4 + 64);
    BusyScope busy(host);
    host.set_progress_maximum(source.size());
    Pass pass;
    std::string line;
    // Index 0, the first source line, is never handed to the step.
    for (std::size_t index = 1; index < source.size(); ++index) {
        host.process_events();
        line.assign(source.line(index));
        host.set_progress(index);
        const StepContext context{source.line(index + 1), host.debug(), conversion.end_main,
                                  conversion.Spisok_main};
        const StepResult result = pass.step(line, context);
        if (result == StepResult::stop_run) break;
        if (result == StepResult::append_line) conversion.end_main.append(line);
    }
    if (expand_tabs) conversion.end_main.replace_tabs("  ");
    // Busy ends before writing, so a write error is raised with the host already idle.
    busy.end();
    write_text_file(paths.ssl_path, conversion.end_main);
}

}  // namespace

void ipp_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host) {
    run<IppPass>(conversion, paths, host, true);
}

void ruby_to_bis(Conversion& conversion, const RunPaths& paths, RunHost& host) {
    run<RubyPass>(conversion, paths, host, false);
}

void convert(Dialect dialect, Conversion& conversion, const RunPaths& paths, RunHost& host) {
    if (dialect == Dialect::ipp)
        ipp_to_bis(conversion, paths, host);
    else
        ruby_to_bis(conversion, paths, host);
}

std::size_t count_marked_lines(const TextBuffer& output) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < output.size(); ++i)
        if (output.line(i).find("*???") != std::string_view::npos) ++count;
    return count;
}

}  // namespace zanver
