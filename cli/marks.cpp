#include "cli/marks.h"

#include "core/hand_work_mark.h"

namespace zanverc {

namespace {

// Longer texts end in "..." at this many bytes, so a report line stays readable.
constexpr std::size_t longest_text = 120;

// The line with each mark taken out: "*???" up to and including the next "*" ("*???*",
// "*??? call*"), or "*???" alone when no "*" follows.
std::string without_marks(std::string_view line) {
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = line.find(zanver::hand_work_mark); at != std::string_view::npos;
         at = line.find(zanver::hand_work_mark, from)) {
        text.append(line.substr(from, at - from));
        const std::size_t close = line.find('*', at + zanver::hand_work_mark.size());
        from = close == std::string_view::npos ? at + zanver::hand_work_mark.size() : close + 1;
        // "x *??? y" reads "x y", not "x  y".
        if (text.empty() || text.back() == ' ')
            while (from < line.size() && line[from] == ' ') ++from;
    }
    text.append(line.substr(from));
    return text;
}

// One line of plain text: control characters become spaces, the ends are trimmed and a
// long text is cut (not inside a UTF-8 sequence).
std::string fit_for_report(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
    if (text.size() > longest_text) {
        std::size_t cut = longest_text;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
        text += "...";
    }
    return text;
}

}  // namespace

std::optional<Mark> find_mark(std::string_view line) {
    const std::size_t at = line.find(zanver::hand_work_mark);
    if (at == std::string_view::npos) return std::nullopt;
    return Mark{at + 1, fit_for_report(without_marks(line))};
}

std::string mark_report(std::string_view output_name, std::size_t output_line, const Mark& mark,
                        std::string_view source_name, std::optional<std::size_t> source_line,
                        zanver::DiagnosticStyle style) {
    std::string message = "needs work by hand";
    if (!mark.text.empty()) message += ": " + mark.text;
    std::string report = zanver::diagnostic_line(
        {std::string(output_name), output_line, mark.column, zanver::Severity::warning, std::move(message)}, style);
    if (source_line)
        report += zanver::diagnostic_line(
            {std::string(source_name), *source_line, 1, zanver::Severity::note, "from here"}, style);
    return report;
}

}  // namespace zanverc
