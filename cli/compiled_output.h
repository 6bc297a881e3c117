#pragma once
// What zanverc does with an output besides writing it: compiles it (--compile), or, writing
// nothing, tells whether it is up to date and compiles the text it would hold (--check).
// The compile step itself lives below, in compile/.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/file_conversion.h"
#include "cli/job.h"
#include "compile/compile_step.h"
#include "core/line_sink.h"
#include "io/byte_stream.h"

namespace zanverc {

// The source line of each output line, kept while a compile needs it, and every line handed
// on to the next watcher, when there is one.
class LineMap final : public zanver::LineSink {
public:
    explicit LineMap(zanver::LineSink* next) : next_(next) {}
    void append(std::string_view line, std::size_t source_line) override {
        lines_.push_back(source_line > UINT32_MAX ? 0 : static_cast<std::uint32_t>(source_line));
        if (next_) next_->append(line, source_line);
    }
    const std::vector<std::uint32_t>& lines() const { return lines_; }

private:
    zanver::LineSink* next_;
    std::vector<std::uint32_t> lines_;
};

// Where the compiler is and what it is given, from the job; the problem when it cannot be
// found or run, said once before anything is converted.
struct JobCompiler {
    zanver::CompilerSettings settings;
    std::string problem;
};
JobCompiler job_compiler(const Job& job, const std::string& program_folder);

// Compiles the output just written; what the compiler said goes into the outcome.
void compile_output(const Job& job, const FileJob& file, const LineMap& line_map, FileOutcome& outcome);

// Converts without writing and compares with the output; with --compile, compiles the text.
void check_file(const Job& job, const FileJob& file, zanver::ByteReader& source, const zanver::ReplacementList& list,
                zanver::ReplacementList::Scratch& scratch, zanver::QuietHost& host, zanver::LineSink* watcher,
                const LineMap& line_map, FileOutcome& outcome);

}  // namespace zanverc
