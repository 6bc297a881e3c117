/*
 * Formats a Diagnostic as one line, either in a gcc-like form or as a GitHub Actions workflow
 * command, and replaces control characters in text with spaces. In both styles the line appears
 * only when it is above 0, and the column only together with a line.
 */
#include "compile/diagnostics.h"

namespace zanver {

namespace {

std::string_view severity_word(Severity severity, DiagnosticStyle style) {
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::note: break;
    }
    // Notes are named "notice" in the GitHub style, since that is the workflow command for them.
    return style == DiagnosticStyle::github ? "notice" : "note";
}

// A workflow command's message: %, CR and LF written as %25, %0D and %0A. A property value
// (the file name) also has : and , written out, which would otherwise end it.
std::string escaped(std::string_view text, bool property) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '%': result += "%25"; break;
        case '\r': result += "%0D"; break;
        case '\n': result += "%0A"; break;
        // Only property values need ':' and ',' escaped, because those characters separate the
        // command's properties.
        case ':': result += property ? "%3A" : ":"; break;
        case ',': result += property ? "%2C" : ","; break;
        default: result += c;
        }
    }
    return result;
}

}  // namespace

std::string diagnostic_line(const Diagnostic& diagnostic, DiagnosticStyle style) {
    std::string line;
    if (style == DiagnosticStyle::github) {
        line = "::";
        line += severity_word(diagnostic.severity, style);
        line += " file=" + escaped(diagnostic.file, true);
        if (diagnostic.line > 0) {
            line += ",line=" + std::to_string(diagnostic.line);
            if (diagnostic.column > 0) line += ",col=" + std::to_string(diagnostic.column);
        }
        // The message is escaped, not flattened, so its line breaks survive as %0A in the GitHub
        // style.
        line += "::" + escaped(diagnostic.message, false) + '\n';
        return line;
    }
    line = diagnostic.file;
    if (diagnostic.line > 0) {
        line += ':' + std::to_string(diagnostic.line);
        if (diagnostic.column > 0) line += ':' + std::to_string(diagnostic.column);
    }
    line += ": ";
    line += severity_word(diagnostic.severity, style);
    line += ": ";
    // Flattened so that a message with several lines still gives one report line in the gcc style.
    line += single_line(diagnostic.message);
    line += '\n';
    return line;
}

std::string single_line(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return result;
}

}  // namespace zanver
