#include "cli/file_conversion.h"

#include <cstdio>

#include "cli/compiled_output.h"
#include "io/byte_stream.h"
#include "io/file_error.h"
#include "io/output_guards.h"
#include "io/streamed_run.h"

namespace zanverc {

namespace {

zanver::ByteReader open_source(const FileEnd& source, const WalkedFile* walked) {
    if (!source.is_file()) return zanver::ByteReader(stdin, std::string(source.name()));
    if (walked != nullptr) return zanver::ByteReader::open(source.path(), {walked->source, walked->source_size});
    return zanver::ByteReader::open(source.path());
}

zanver::ByteWriter open_output(const FileEnd& output, const WalkedFile* walked) {
    if (!output.is_file()) return zanver::ByteWriter(stdout, std::string(output.name()));
    if (walked != nullptr)
        return zanver::ByteWriter::create(output.path(), walked->output_look, walked->output_copy_beside);
    return zanver::ByteWriter::create(output.path());
}

}  // namespace

FileOutcome convert_file(const Job& job, const FileJob& file, const ListInUse& list,
                         zanver::ReplacementList::Scratch& scratch, zanver::LineSink* watcher, const WalkedFile* walked,
                         std::size_t threads) {
    FileOutcome outcome;
    zanver::QuietHost host(job.debug);
    // With --compile the output's lines are mapped to their source lines on the way.
    LineMap line_map(watcher);
    if (job.compile) watcher = &line_map;
    try {
        if (job.check) {
            zanver::ByteReader source = open_source(file.source, walked);
            check_file(job, file, source, list.entries, scratch, host, watcher, line_map, outcome);
            return outcome;
        }
        // The output is looked at once: for the list, for the source, and to replace it.
        zanver::ByteWriter output = open_output(file.output, walked);
        // By identity, so standard output sent into the list (">> list") is refused too.
        zanver::refuse_output_as_list(list.file, output);
        zanver::ByteReader source = open_source(file.source, walked);
        outcome.counts = zanver::convert_stream(job.dialect, source, output, list.entries, scratch, host, watcher,
                                                job.form, threads);
        if (job.compile) compile_output(job, file, line_map, outcome);
    } catch (const zanver::FileError& error) {
        outcome.failure = error.what();
        // A run that failed may have grown the scratch to its limits: the next starts small.
        scratch = zanver::ReplacementList::Scratch(list.entries);
    }
    return outcome;
}

}  // namespace zanverc
