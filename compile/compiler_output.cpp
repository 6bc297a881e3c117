/*
 * Reads what the SSL compiler printed and turns it into report lines on the files the user opens.
 * read_compiler_output sorts each line: a bracketed report starts a message, indented lines after
 * it add includers to that message or are dropped as quoted source, routine lines are dropped, and
 * the rest are kept as other_lines. map_compiler_output then sends each message through add_place,
 * which puts it either on the output (with a note on its source line) or on a header named from
 * the output's folder. int_file_name is a separate piece of naming work.
 */
#include "compile/compiler_output.h"

#include <algorithm>
#include <charconv>

namespace zanver {

namespace {

bool starts_with(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    // Compares only the last end.size() bytes and lowers ASCII letters alone, so "DOOR.SSL" ends
    // with ".ssl".
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(a) == lower(b);
    });
}

// A number at the front of `text`, taken off it; a sign is allowed ("-1").
std::optional<long long> take_number(std::string_view& text) {
    long long value = 0;
    // from_chars takes a leading '-' but no '+' or leading space, so " 5" is no number; an
    // out-of-range value also gives nullopt, and in both cases text is left as it was.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// Zero and negative values both become 0, the "no place" value, which is how the compiler's "-1"
// reads as no line.
std::size_t place_number(long long value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

// "<FILE>:LINE[:COLUMN]: MESSAGE", after the kind.
std::optional<CompilerMessage> read_place_and_message(std::string_view rest, Severity severity) {
    if (!starts_with(rest, "<")) return std::nullopt;
    // The file name runs up to the first ">:" after the opening '<'.
    const std::size_t close = rest.find(">:");
    if (close == std::string_view::npos) return std::nullopt;
    CompilerMessage message;
    message.severity = severity;
    const std::string_view file = rest.substr(1, close - 1);
    if (file != "none") message.file = std::string(file);
    rest.remove_prefix(close + 2);
    const auto line = take_number(rest);
    if (!line) return std::nullopt;
    message.line = place_number(*line);
    // The column is optional: `after` is kept only when a number follows the ':'. In "<a.ssl>:12:
    // x", take_number fails on " x", so rest still starts with ':' for the check below; in
    // "<a.ssl>:12:5: x" the column is 5.
    if (starts_with(rest, ":")) {
        std::string_view after = rest.substr(1);
        if (const auto column = take_number(after)) {
            message.column = place_number(*column);
            rest = after;
        }
    }
    // Without the ':' before the text the line is not a report, and read_compiler_output handles
    // it as a plain line.
    if (!starts_with(rest, ":")) return std::nullopt;
    rest.remove_prefix(1);
    while (starts_with(rest, " ")) rest.remove_prefix(1);
    message.message = std::string(rest);
    return message;
}

std::optional<CompilerMessage> read_message(std::string_view line) {
    Severity severity = Severity::error;
    // The prefix lengths removed are 8, 11 and 10 characters. An optional "<Semantic> " tag is
    // dropped from errors, and "[Message]" reports become notes.
    if (starts_with(line, "[Error] ")) {
        line.remove_prefix(8);
        if (starts_with(line, "<Semantic> ")) line.remove_prefix(11);
    } else if (starts_with(line, "[Warning] ")) {
        severity = Severity::warning;
        line.remove_prefix(10);
    } else if (starts_with(line, "[Message] ")) {
        severity = Severity::note;
        line.remove_prefix(10);
    } else {
        return std::nullopt;
    }
    return read_place_and_message(line, severity);
}

// "    from FILE: N:    TEXT", a preprocessor error's includer.
std::optional<IncludedFrom> read_included_from(std::string_view line) {
    while (starts_with(line, " ") || starts_with(line, "\t")) line.remove_prefix(1);
    if (!starts_with(line, "from ")) return std::nullopt;
    line.remove_prefix(5);
    // The file ends at the first ": " (colon and space), so a drive's "C:\" inside the name does
    // not cut it.
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return std::nullopt;
    IncludedFrom from;
    from.file = std::string(line.substr(0, colon));
    std::string_view rest = line.substr(colon + 2);
    const auto number = take_number(rest);
    if (!number) return std::nullopt;
    from.line = place_number(*number);
    return from;
}

// The compiler's routine lines, which say nothing a report does not.
bool is_routine(std::string_view line) {
    if (line.empty()) return true;
    if (starts_with(line, "Compiling ") || starts_with(line, "Set include directory: ") ||
        starts_with(line, "Define macro: ") || starts_with(line, "*** THERE WERE ERRORS") ||
        starts_with(line, "*** An error occured during preprocessing"))
        return true;
    // "3 errors in preprocessor."
    std::string_view rest = line;
    // For "3 errors in preprocessor." take_number removes the "3" and leaves " errors in
    // preprocessor.", which matches.
    if (take_number(rest) && (rest == " errors in preprocessor." || rest == " error in preprocessor.")) return true;
    // The banner, which -l turns off.
    return starts_with(line, "Startrek scripting language compiler") || starts_with(line, "sfall ") ||
           starts_with(line, "Copyright ") || starts_with(line, "Based on ");
}

bool is_line_end_warning(const CompilerMessage& message) {
    // Reports are matched by text, so any warning containing this phrase is dropped.
    return message.severity == Severity::warning &&
           message.message.find("Converted [CR+LF] to [LF]") != std::string::npos;
}

// "..\headers\define.h" as the system names it, from the output's folder.
std::string header_name(const std::string& file, const CompiledFile& compiled) {
    // On a '/' system backslashes become slashes. A name starting with a separator, or with a
    // drive's ':' second, is kept as it is; any other name is joined to output_folder, which
    // brings its own separator. For example, "out/" and "..\headers\define.h" give
    // "out/../headers/define.h".
    std::string name = single_line(file);
    if (compiled.separator == '/') std::replace(name.begin(), name.end(), '\\', '/');
    const bool absolute =
        (!name.empty() && (name.front() == '/' || name.front() == '\\')) || (name.size() > 1 && name[1] == ':');
    return absolute ? name : compiled.output_folder + name;
}

bool is_compiled_file(std::string_view file, const CompiledFile& compiled) {
    if (file == compiled.compiled_name) return true;
    // Some builds name it with its folder.
    const std::size_t cut = file.find_last_of("/\\");
    // Matches on the last path part, so "C:\work\door.ssl" counts as "door.ssl".
    return cut != std::string_view::npos && file.substr(cut + 1) == compiled.compiled_name;
}

void add_place(std::vector<Diagnostic>& into, const std::optional<std::string>& file, std::size_t line,
               std::size_t column, Severity severity, std::string message, const CompiledFile& compiled) {
    if (!file || is_compiled_file(*file, compiled)) {
        // A report with no line also drops its column, so it shows as a report on the whole file.
        into.push_back({compiled.output_name, line, line > 0 ? column : 0, severity, std::move(message)});
        const std::vector<std::uint32_t>* lines = compiled.source_lines;
        if (line > 0 && lines && line <= lines->size() && (*lines)[line - 1] > 0)
            into.push_back({compiled.source_name, (*lines)[line - 1], 1, Severity::note, "converted from here"});
        return;
    }
    // Reports on other files keep their line and column and get no source note.
    into.push_back({header_name(*file, compiled), line, column, severity, std::move(message)});
}

}  // namespace

CompilerOutput read_compiler_output(std::string_view text) {
    CompilerOutput output;
    bool after_message = false;  // lines indented after a report belong to it
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line with no LF is taken whole, and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (auto message = read_message(line)) {
            after_message = true;
            // The dropped warning still sets after_message, so its indented lines are skipped as
            // well.
            if (is_line_end_warning(*message)) continue;
            output.messages.push_back(std::move(*message));
            continue;
        }
        // Indented lines after a report belong to it: an includer line is added to the last
        // message, and any other indented line is dropped.
        if (after_message && (starts_with(line, " ") || starts_with(line, "\t"))) {
            if (auto from = read_included_from(line); from && !output.messages.empty())
                output.messages.back().included_from.push_back(std::move(*from));
            continue;  // the quoted source line
        }
        // Any line that is neither a report nor indented ends the block that follows a report.
        after_message = false;
        if (is_routine(line)) continue;
        // Each view is copied into a std::string, so other_lines stays valid after the input text
        // is gone.
        output.other_lines.emplace_back(line);
    }
    return output;
}

bool has_error(const CompilerOutput& output) {
    return std::any_of(output.messages.begin(), output.messages.end(),
                       [](const CompilerMessage& message) { return message.severity == Severity::error; });
}

std::vector<Diagnostic> map_compiler_output(const CompilerOutput& output, const CompiledFile& file, bool failed,
                                            std::string_view why_failed) {
    std::vector<Diagnostic> diagnostics;
    for (const CompilerMessage& message : output.messages) {
        add_place(diagnostics, message.file, message.line, message.column, message.severity,
                  single_line(message.message), file);
        for (const IncludedFrom& from : message.included_from)
            add_place(diagnostics, from.file, from.line, 0, Severity::note, "included from here", file);
    }
    // Leftover lines count only when the compile failed and no error report explains why. A
    // failure with only warnings therefore shows them too, and with no leftover lines `why_failed`
    // becomes the single error.
    if (failed && !has_error(output)) {
        for (const std::string& line : output.other_lines)
            diagnostics.push_back({file.output_name, 0, 0, Severity::error, single_line(line)});
        if (output.other_lines.empty())
            diagnostics.push_back({file.output_name, 0, 0, Severity::error, std::string(why_failed)});
    }
    return diagnostics;
}

std::string int_file_name(std::string_view output_file_name, std::string_view source_extension) {
    std::string_view stem = output_file_name;
    // "door.ipp.ssl" with ".ipp" loses ".ssl", then ".ipp", giving "door.int". The size check
    // keeps ".ipp.ssl" from becoming empty, so it gives ".ipp.int".
    if (ends_with_ignoring_case(stem, ".ssl")) stem.remove_suffix(4);
    if (!source_extension.empty() && ends_with_ignoring_case(stem, source_extension) &&
        stem.size() > source_extension.size())
        stem.remove_suffix(source_extension.size());
    std::string name(stem);
    name += ".int";
    return name;
}

}  // namespace zanver
