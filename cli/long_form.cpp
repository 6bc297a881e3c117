// The long form: zanverc --ipp|--ruby [--debug] [--list FILE] [-o OUTPUT] [-v] [--marks] [-r] SOURCE...
// A SOURCE or OUTPUT of "-" is standard input or output.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "cli/zanverc_options.h"
#include "io/quoted_name.h"

namespace zanverc {

namespace {

// An argument as a message repeats it: in quotes, or quoted as file names are where it holds
// a control byte, so a name caught by a glob can neither start a line nor move the terminal.
std::string quoted_argument(const std::string& argument) {
    // A name without control bytes gets plain single quotes, such as 'door.ipp'; any other goes
    // through quoted_name.
    return zanver::needs_quoting(argument) ? zanver::quoted_name(argument) : "'" + argument + "'";
}

// A wrong_options result carrying the message; the job in it keeps its defaults.
CommandLine wrong(std::string problem) {
    CommandLine result;
    result.action = CommandLine::Action::wrong_options;
    result.problem = std::move(problem);
    return result;
}

// Reads the long-form arguments one by one; the first wrong one ends the reading.
class LongFormReader {
public:
    // Only a reference is kept, so the argument vector must outlive the reader.
    explicit LongFormReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    CommandLine read() {
        bool options_ended = false;
        // next_ advances both here and in take_value, so an option's separate value is consumed
        // and never read as a source.
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string& argument = arguments_[next_++];
            // After "--", and for "-" or any word not starting with '-', the argument is a source.
            if (options_ended || !is_option(argument)) {
                sources_.push_back(argument);
            } else if (argument == "--") {
                options_ended = true;
            } else if (auto outcome = read_option(argument)) {
                // Help, version and every error end reading at once, even with arguments left.
                return *outcome;
            }
        }
        return finish();
    }

private:
    // A lone "-" is no option, since it needs a second byte; it stands for a standard stream.
    static bool is_option(const std::string& argument) { return argument.size() > 1 && argument.front() == '-'; }

    // An option's value: given with `=`, or the next argument; none when the arguments end.
    std::optional<std::string> take_value(const std::optional<std::string>& attached) {
        if (attached) return attached;
        if (next_ < arguments_.size()) return arguments_[next_++];
        return std::nullopt;
    }

    // Handles one option; gives a result only when reading ends here.
    std::optional<CommandLine> read_option(const std::string& argument) {
        // Only long options split at '=': "--list=a.txt" gives name "--list" and value "a.txt",
        // while "-o=x" is taken whole and reported as unknown.
        const auto equals = argument.find('=');
        const bool long_option = argument.starts_with("--");
        const std::string name = long_option ? argument.substr(0, equals) : argument;
        std::optional<std::string> attached;
        if (long_option && equals != std::string::npos) attached = argument.substr(equals + 1);

        if (name == "--help" || name == "--version" || name == "--ipp" || name == "--ruby" || name == "--debug" ||
            name == "--verbose" || name == "-v" || name == "--marks" || name == "--recursive" || name == "-r" ||
            name == "--compile" || name == "--check") {
            // For example "--debug=1" is refused rather than ignored.
            if (attached) return wrong("option '" + name + "' takes no value");
            return read_switch(name);
        }
        if (name == "--list" || name == "--output" || name == "-o") {
            // The next argument is taken even if it starts with '-', so "-o --debug" names an
            // output "--debug".
            const std::optional<std::string> value = take_value(attached);
            if (!value || value->empty()) return wrong("option '" + name + "' needs a file name");
            // A repeated --list or -o keeps the last value.
            if (name == "--list")
                list_path_ = *value;
            else
                output_path_ = *value;
            return std::nullopt;
        }
        if (name == "--compiler" || name == "--compiler-option" || name == "--int-dir" ||
            name == "--compile-time-limit" || name == "--eol" || name == "--include-style" || name == "--diagnostics") {
            const std::optional<std::string> value = take_value(attached);
            // Only a missing value is caught here; read_value refuses an empty one for every name
            // but --compiler-option.
            if (!value) return wrong("option '" + name + "' needs a value");
            return read_value(name, *value);
        }
        return wrong("unknown option " + quoted_argument(argument));
    }

    std::optional<CommandLine> read_value(const std::string& name, const std::string& value) {
        if (value.empty() && name != "--compiler-option") return wrong("option '" + name + "' needs a value");
        if (name == "--compiler") {
            compiler_ = value;
        } else if (name == "--compiler-option") {
            compiler_options_.push_back(value);
        } else if (name == "--int-dir") {
            int_folder_ = value;
        } else if (name == "--compile-time-limit") {
            unsigned seconds = 0;
            // The whole text must be a decimal number: "90s" fails on end, "0" and "86401" on
            // range, and an overflow sets problem.
            const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (problem != std::errc() || end != value.data() + value.size() || seconds == 0 || seconds > 86400)
                return wrong("--compile-time-limit takes a number of seconds from 1 to 86400");
            compile_seconds_ = seconds;
        } else if (name == "--eol") {
            if (value != "lf" && value != "crlf") return wrong("--eol takes lf or crlf");
            // Only the chosen field is set; the rest of form_ keeps its defaults.
            form_.lf_line_ends = value == "lf";
        } else if (name == "--include-style") {
            if (value != "slash" && value != "backslash") return wrong("--include-style takes slash or backslash");
            form_.slash_includes = value == "slash";
        } else {
            // The last branch serves --diagnostics, the only name read_option still sends here.
            if (value != "gcc" && value != "github") return wrong("--diagnostics takes gcc or github");
            diagnostics_ = value == "github" ? zanver::DiagnosticStyle::github : zanver::DiagnosticStyle::gcc;
        }
        return std::nullopt;
    }

    std::optional<CommandLine> read_switch(const std::string& name) {
        CommandLine result;
        // Help and version return at once, so "--help --bogus" shows help, while "--bogus --help"
        // stops at the unknown option.
        if (name == "--help") {
            result.action = CommandLine::Action::show_help;
            return result;
        }
        if (name == "--version") {
            result.action = CommandLine::Action::show_version;
            return result;
        }
        if (name == "--debug") {
            debug_ = true;
        } else if (name == "--verbose" || name == "-v") {
            verbose_ = true;
        } else if (name == "--marks") {
            marks_ = true;
        } else if (name == "--recursive" || name == "-r") {
            recursive_ = true;
        } else if (name == "--compile") {
            compile_ = true;
        } else if (name == "--check") {
            check_ = true;
        } else {
            const zanver::Dialect dialect = name == "--ipp" ? zanver::Dialect::ipp : zanver::Dialect::ruby;
            // Repeating the same dialect is accepted; only the other one is refused.
            if (dialect_ && *dialect_ != dialect) return wrong("--ipp and --ruby exclude each other");
            dialect_ = dialect;
        }
        return std::nullopt;
    }

    CommandLine finish() {
        // The checks run in this order, so the dialect is asked for before the sources are looked
        // at.
        if (!dialect_) return wrong("choose the dialect: --ipp or --ruby");
        if (sources_.empty()) return wrong("no source file given");
        for (const std::string& source : sources_)
            if (source.empty()) return wrong("a source file name is empty");
        // Each "-" source would read standard input again, so a second one is refused.
        if (std::count(sources_.begin(), sources_.end(), standard_stream) > 1)
            return wrong("standard input ('-') can be read only once");
        if (output_path_ && sources_.size() > 1) return wrong("-o names the output of one source only");
        if (output_path_ && recursive_) return wrong("-o and --recursive exclude each other");
        // compile_seconds_ is optional so that a given limit, even one equal to the default of
        // 120, is refused without --compile.
        if (!compile_ && (compiler_ || !compiler_options_.empty() || !int_folder_.empty() || compile_seconds_))
            return wrong("--compiler, --compiler-option, --int-dir and --compile-time-limit go with --compile");
        // With -o the output is a stream only for "-o -"; without -o, any "-" source writes
        // standard output.
        const bool output_is_stream =
            output_path_ ? *output_path_ == standard_stream
                         : std::find(sources_.begin(), sources_.end(), standard_stream) != sources_.end();
        // For example "--check -" is refused, since its output would be standard output.
        if ((compile_ || check_) && output_is_stream)
            return wrong(std::string(compile_ ? "--compile" : "--check") +
                         " needs the outputs in files, not standard output");
        CommandLine result;
        Job& job = result.job;
        job.dialect = *dialect_;
        job.debug = debug_;
        job.verbose = verbose_;
        job.marks = marks_;
        job.recursive = recursive_;
        job.list_path = list_path_;
        job.form = form_;
        job.diagnostics = diagnostics_;
        job.check = check_;
        job.compile = compile_;
        job.compiler = compiler_.value_or("");
        job.compiler_options = compiler_options_;
        job.int_folder = int_folder_;
        // Without the option the Job's default of 120 seconds stays.
        if (compile_seconds_) job.compile_seconds = *compile_seconds_;
        for (const std::string& source : sources_) job.files.push_back(file_job(source));
        return result;
    }

    // Standard input goes to standard output unless -o names a file; "-o -" is standard
    // output for any source.
    FileJob file_job(const std::string& source) const {
        // For example "door.ipp" gives output "door.ipp.ssl"; "-" with "-o out.ssl" reads standard
        // input and writes out.ssl; any source with "-o -" writes standard output.
        const bool from_standard_input = source == standard_stream;
        const bool to_standard_output = output_path_ ? *output_path_ == standard_stream : from_standard_input;
        return {from_standard_input ? FileEnd::standard_input() : FileEnd::named(source),
                to_standard_output ? FileEnd::standard_output()
                : output_path_     ? FileEnd::named(*output_path_)
                                   : FileEnd::named(source + ".ssl")};
    }

    static constexpr std::string_view standard_stream = "-";

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    std::optional<zanver::Dialect> dialect_;
    bool debug_ = false;
    bool verbose_ = false;
    bool marks_ = false;
    bool recursive_ = false;
    bool compile_ = false;
    bool check_ = false;
    zanver::OutputForm form_;
    zanver::DiagnosticStyle diagnostics_ = zanver::DiagnosticStyle::gcc;
    std::optional<std::string> compiler_;
    std::vector<std::string> compiler_options_;
    std::string int_folder_;
    std::optional<unsigned> compile_seconds_;
    std::string list_path_;
    std::optional<std::string> output_path_;
    std::vector<std::string> sources_;
};

}  // namespace

CommandLine read_long_form(const std::vector<std::string>& arguments) {
    CommandLine result = LongFormReader(arguments).read();
    // The form is set after reading, for results of every kind, help and errors included.
    result.form = CommandLine::Form::long_form;
    return result;
}

}  // namespace zanverc
