// zanverc's command line read in-process: every form and option, and each wrong line with
// the problem it reports.
#include "cli/zanverc_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths.h"

namespace zanverc {
namespace {

using Action = CommandLine::Action;
using Form = CommandLine::Form;
using zanver::Dialect;

// One row of the table: the arguments typed after the program name, and the whole CommandLine that
// read_command_line must return. The two are compared with ==, so every field counts, job flags
// and problem text included.
struct Case {
    std::vector<std::string> arguments;
    CommandLine expected;
};

// Expected result of a line that converts: action keeps its default and problem stays empty.
// Callers copy it and then set debug, verbose, marks, recursive or list_path on the copy.
CommandLine converting(Form form, Dialect dialect, std::vector<FileJob> files) {
    CommandLine line;
    line.form = form;
    line.job.dialect = dialect;
    line.job.files = std::move(files);
    return line;
}

// Expected result of a line that does not convert (help, version or a wrong line). Its job keeps
// every default, so a refused line must not leave a half-read dialect or file list behind.
CommandLine acting(Action action, Form form, std::string problem = {}) {
    CommandLine line;
    line.action = action;
    line.form = form;
    line.problem = std::move(problem);
    return line;
}

FileJob job(FileEnd source, FileEnd output) { return {std::move(source), std::move(output)}; }
// A named FileEnd, kept apart from the standard streams even when the name looks like one.
FileEnd file(std::string path) { return FileEnd::named(std::move(path)); }

std::vector<Case> cases() {
    std::vector<Case> table;
    // Captures the table by reference, so each call appends a row in the order written.
    const auto add = [&](std::vector<std::string> arguments, CommandLine expected) {
        table.push_back({std::move(arguments), std::move(expected)});
    };
    // The batch form, as the window takes it.
    add({"/ipp", "a.ipp"}, converting(Form::batch, Dialect::ipp, {FileJob::beside("a.ipp")}));
    add({"/RUBY", "b.rb"}, converting(Form::batch, Dialect::ruby, {FileJob::beside("b.rb")}));
    {
        // In the batch form only a "+" switch sets debug; "/ruby" above gives the same job without
        // it.
        CommandLine debug = converting(Form::batch, Dialect::ruby, {FileJob::beside("b.rb")});
        debug.job.debug = true;
        add({"+ruby", "b.rb"}, debug);
    }
    {
        const std::string typed = "Dir/A.IPP";
        // Where paths ignore case, the batch form lower-cases the path, so "Dir/A.IPP" is expected
        // as "dir/a.ipp"; elsewhere it stays as typed.
        const std::string kept = zanver::platform::paths_ignore_case ? "dir/a.ipp" : typed;
        add({"/ipp", typed}, converting(Form::batch, Dialect::ipp, {FileJob::beside(kept)}));
    }
    // The batch form takes exactly a switch and one file: no arguments, a missing file or an extra
    // file all end in wrong_batch, with no problem text.
    add({}, acting(Action::wrong_batch, Form::batch));
    add({"/ipp"}, acting(Action::wrong_batch, Form::batch));
    add({"/ipp", "a", "b"}, acting(Action::wrong_batch, Form::batch));
    // A switch without its "/" or "+" is still read in the batch form and refused there.
    add({"ipp", "a"}, acting(Action::wrong_batch, Form::batch));
    add({"-", "a"}, acting(Action::wrong_batch, Form::batch));  // "-" alone is no option

    // The long form.
    add({"--ipp", "a.ipp", "b.ipp"},
        converting(Form::long_form, Dialect::ipp, {FileJob::beside("a.ipp"), FileJob::beside("b.ipp")}));
    {
        CommandLine all = converting(Form::long_form, Dialect::ruby, {FileJob::beside("d")});
        all.job.debug = all.job.verbose = all.job.marks = all.job.recursive = true;
        all.job.list_path = "L.txt";
        // Options may come in any order, short or long, and a value may follow as its own argument
        // or be joined with "=".
        add({"--ruby", "--debug", "-v", "--marks", "-r", "--list", "L.txt", "d"}, all);
        add({"--verbose", "--recursive", "--ruby", "--list=L.txt", "--debug", "--marks", "d"}, all);
    }
    add({"--ipp", "-o", "out.ssl", "a.ipp"},
        converting(Form::long_form, Dialect::ipp, {job(file("a.ipp"), file("out.ssl"))}));
    add({"--ipp", "--output=out.ssl", "a.ipp"},
        converting(Form::long_form, Dialect::ipp, {job(file("a.ipp"), file("out.ssl"))}));
    // A repeated --ipp is accepted, and "--" ends the options, so "-x.ipp" is taken as a source
    // file.
    add({"--ipp", "--ipp", "--", "-x.ipp"}, converting(Form::long_form, Dialect::ipp, {FileJob::beside("-x.ipp")}));
    // "-" is standard input, going to standard output unless -o names a file.
    add({"--ipp", "-"},
        converting(Form::long_form, Dialect::ipp, {job(FileEnd::standard_input(), FileEnd::standard_output())}));
    add({"--ipp", "-o", "out.ssl", "-"},
        converting(Form::long_form, Dialect::ipp, {job(FileEnd::standard_input(), file("out.ssl"))}));
    add({"--ipp", "-o", "-", "a.ipp"},
        converting(Form::long_form, Dialect::ipp, {job(file("a.ipp"), FileEnd::standard_output())}));
    // Only the "-" source goes to standard output; a file named next to it still gets its output
    // beside it.
    add({"--ipp", "-", "a.ipp"},
        converting(Form::long_form, Dialect::ipp,
                   {job(FileEnd::standard_input(), FileEnd::standard_output()), FileJob::beside("a.ipp")}));
    // --help is answered at once, so the unknown option after it is never reported.
    add({"--help", "--bogus"}, acting(Action::show_help, Form::long_form));
    add({"--version"}, acting(Action::show_version, Form::long_form));
    // --version wins even after a dialect and a file.
    add({"--ipp", "--version", "a"}, acting(Action::show_version, Form::long_form));

    // Wrong long-form lines: the first problem met is the one told.
    const auto wrong = [&](std::vector<std::string> arguments, std::string problem) {
        // Every wrong line must give wrong_options in the long form, with exactly this problem
        // text.
        add(std::move(arguments), acting(Action::wrong_options, Form::long_form, std::move(problem)));
    };
    wrong({"-v", "a.ipp"}, "choose the dialect: --ipp or --ruby");
    wrong({"--ipp"}, "no source file given");
    wrong({"--ipp", "--ruby", "a"}, "--ipp and --ruby exclude each other");
    wrong({"--ipp", "-x", "a"}, "unknown option '-x'");
    wrong({"--ipp", "--debug=yes", "a"}, "option '--debug' takes no value");
    wrong({"--ipp", "a", "-o"}, "option '-o' needs a file name");
    wrong({"--ipp", "--list=", "a"}, "option '--list' needs a file name");
    wrong({"--ipp", "", "a"}, "a source file name is empty");
    wrong({"--ipp", "-", "-"}, "standard input ('-') can be read only once");
    // -o pairs one output with one source, so two sources with -o are refused.
    wrong({"--ipp", "-o", "x.ssl", "a", "b"}, "-o names the output of one source only");
    wrong({"--ipp", "-r", "-o", "x.ssl", "d"}, "-o and --recursive exclude each other");
    return table;
}

std::string describe(const FileEnd& end) {
    // The "file" or "stream" prefix makes a stream and a file with the same name read differently
    // in a failure message.
    return std::string(end.is_file() ? "file " : "stream ") + std::string(end.name());
}

std::string describe(const CommandLine& line) {
    // Enums print as their integer values and the four flags as one run of digits; for example
    // "1010" means debug and marks are set.
    std::string text = "action " + std::to_string(static_cast<int>(line.action)) + ", form " +
                       std::to_string(static_cast<int>(line.form)) + ", problem '" + line.problem + "', dialect " +
                       std::to_string(static_cast<int>(line.job.dialect)) + ", list '" + line.job.list_path +
                       "', debug/verbose/marks/recursive " + std::to_string(line.job.debug) +
                       std::to_string(line.job.verbose) + std::to_string(line.job.marks) +
                       std::to_string(line.job.recursive) + ", files";
    for (const FileJob& f : line.job.files) text += " [" + describe(f.source) + " -> " + describe(f.output) + "]";
    return text;
}

TEST(ZanvercOptions, ReadCommandLineGivesWhatEachLineAsksFor) {
    for (const Case& c : cases()) {
        std::string typed;
        // Each argument is quoted, so empty arguments stay visible in a failure message.
        for (const std::string& argument : c.arguments) typed += " '" + argument + "'";
        const CommandLine read = read_command_line(c.arguments);
        EXPECT_EQ(read, c.expected) << typed << "\n  read:     " << describe(read)
                                    << "\n  expected: " << describe(c.expected);
    }
}

// A stream is never a file of that name, whichever way it is spelled.
TEST(ZanvercOptions, StreamsAndFilesNamedLikeThemStayApart) {
    // Equality depends on the kind of end, not on the name: a file named "<stdin>" has the same
    // name as standard input yet compares unequal.
    EXPECT_NE(FileEnd::standard_input(), FileEnd::named("<stdin>"));
    EXPECT_NE(FileEnd::standard_output(), FileEnd::named("<stdout>"));
    EXPECT_EQ(FileEnd::named("<stdin>").name(), FileEnd::standard_input().name());
    // Typed names that look like the stream names are still files; only "-" means a standard
    // stream.
    const CommandLine read = read_command_line({"--ipp", "-o", "<stdout>", "<stdin>"});
    ASSERT_EQ(read.job.files.size(), 1u);
    EXPECT_TRUE(read.job.files[0].source.is_file());
    EXPECT_TRUE(read.job.files[0].output.is_file());
}

}  // namespace
}  // namespace zanverc
