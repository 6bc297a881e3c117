/*
 * Splits a command line into arguments by one of two sets of rules and examines a two-argument
 * batch command. program_arguments takes the kept line once; when it is asked for the system's
 * rules, it reads the first item with SystemRulesReader, and that item decides whether the reader
 * goes on or split_command_line reads the line instead. On other platforms argv is copied as
 * given. examine_command_line counts arguments up to the first empty one and fills a BatchCommand
 * from the switch and the source path. Both splitters cut the line at its first NUL byte.
 */
#include "common/batch_command_line.h"

#include <optional>

#include "core/text_ops.h"
#include "platform/console.h"
#include "platform/paths.h"

namespace zanver {

namespace {

// Byte 0 is no separator, but split_command_line, the only caller of next_item, cuts the line at
// its first NUL, so none is left.
bool separator(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

// One item from `at` on by the batch form's rules; `at` ends after it.
std::string next_item(std::string_view line, std::size_t& at) {
    // Skips separators and any pairs of adjacent quotes, so a line holding «"" x» yields x. A lone
    // quote followed by text opens a quoted stretch instead.
    for (;;) {
        while (at < line.size() && separator(line[at])) ++at;
        if (at + 1 < line.size() && line[at] == '"' && line[at + 1] == '"')
            at += 2;  // a pair of quotes on its own is no item
        else
            break;
    }
    std::string item;
    while (at < line.size() && !separator(line[at])) {
        if (line[at] != '"') {
            item += line[at++];
            continue;
        }
        // Separators are kept inside the quotes, and reading goes on after the closing quote, so
        // «a"b c"d» gives «ab cd». An unterminated quote takes the rest of the line.
        ++at;
        while (at < line.size() && line[at] != '"') item += line[at++];
        if (at < line.size()) ++at;
    }
    return item;
}

// Reads a line item by item as the system splits it.
class SystemRulesReader {
public:
    // line_ views the caller's text, so that text must outlive the reader. Both callers keep it
    // alive in the same scope.
    explicit SystemRulesReader(std::string_view line) : line_(line.substr(0, line.find('\0'))) {
        // The program's own path: no backslash inside it counts, and a quoted one ends at its
        // closing quote even with text right after it.
        if (at_ < line_.size() && line_[at_] == '"') {
            // With no closing quote, the path runs to the end of the line and no items follow.
            const std::size_t close = line_.find('"', at_ + 1);
            at_ = close == std::string_view::npos ? line_.size() : close + 1;
        } else {
            while (at_ < line_.size() && !blank(line_[at_])) ++at_;
        }
        skip_blanks();
    }

    // Returns nothing only at the end of the line. skip_blanks runs after each item, so trailing
    // blanks give no empty item, while «""» gives an empty string.
    std::optional<std::string> next() {
        if (at_ == line_.size()) return std::nullopt;
        std::string item;
        std::size_t backslashes = 0;
        int quotes = 0;  // 1 inside a quoted stretch
        while (at_ < line_.size() && !(quotes == 0 && blank(line_[at_]))) {
            const char c = line_[at_++];
            if (c == '\\') {
                item += c;
                ++backslashes;
                continue;
            }
            if (c != '"') {
                item += c;
                backslashes = 0;
                continue;
            }
            // Half the backslashes before a quote are dropped. With three backslashes, one is
            // dropped and the last is turned into the quote, so «\\\"» yields «\"». With four
            // backslashes, two remain and the quote opens or closes a stretch.
            item.resize(item.size() - backslashes / 2);
            if (backslashes % 2 == 0) {
                ++quotes;
            } else {
                item.back() = '"';  // the last backslash escaped this quote
            }
            backslashes = 0;
            // Counts the run of quotes that follows. Inside a stretch, «""» gives one quote
            // character and leaves the stretch. From outside, «"""» gives one quote character.
            for (; at_ < line_.size() && line_[at_] == '"'; ++at_) {
                if (++quotes == 3) {
                    item += '"';
                    quotes = 0;
                }
            }
            // Two quotes with no third close the stretch, or open and close an empty one, so the
            // reader is outside again.
            if (quotes == 2) quotes = 0;
        }
        skip_blanks();
        return item;
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t'; }
    void skip_blanks() {
        while (at_ < line_.size() && blank(line_[at_])) ++at_;
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::size_t at = 0;
    // The first item is read only to move past it.
    next_item(line, at);  // the program's own path
    std::vector<std::string> items;
    // next_item returns an empty item only once the line is used up: a lone trailing quote gives
    // one, and any other start puts at least one byte into the item.
    for (std::string item = next_item(line, at); !item.empty(); item = next_item(line, at))
        items.push_back(std::move(item));
    return items;
}

std::vector<std::string> split_command_line_by_system_rules(std::string_view line) {
    SystemRulesReader reader(line);
    std::vector<std::string> items;
    while (std::optional<std::string> item = reader.next()) items.push_back(std::move(*item));
    return items;
}

std::vector<std::string> program_arguments(int argc, char** argv, OptionLineRules option_rules) {
    // On this branch, argc and argv are not used at all.
    if constexpr (platform::keeps_command_line) {
        // The line is taken once; its first argument, as the system reads it, decides the rules.
        const std::string line = platform::command_line();
        if (option_rules == OptionLineRules::system) {
            SystemRulesReader reader(line);
            std::optional<std::string> item = reader.next();
            // A lone «-» does not count as an option, and neither does an empty line. In either
            // case the line is split again by the batch rules. An option line goes on from the
            // same reader, so its first item is kept.
            const bool option = item && item->size() > 1 && item->front() == '-';
            if (option) {
                std::vector<std::string> items;
                for (; item; item = reader.next()) items.push_back(std::move(*item));
                return items;
            }
        }
        return split_command_line(line);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

BatchCommand examine_command_line(const std::vector<std::string>& arguments) {
    // Arguments after the first empty one are ignored, whatever they hold.
    std::size_t count = 0;
    while (count < arguments.size() && !arguments[count].empty()) ++count;
    BatchCommand command;
    if (count == 0) return command;
    // For example, ["/ipp"] gives wrong_count and leaves both paths empty, while ["/IPP", "a.ipp"]
    // gives convert in the ipp dialect.
    if (count != 2) {
        command.verdict = BatchCommand::Verdict::wrong_count;
        return command;
    }
    const std::string& source = arguments[1];
    command.source_path = platform::paths_ignore_case ? text::lower_case(source) : source;
    // ssl_path is built after the lower-casing, so it is lower-cased too.
    command.ssl_path = command.source_path + ".ssl";
    // The comparison runs before lower-casing, so «+IPP» still converts but leaves set_debug
    // false.
    command.set_debug = arguments[0] == "+ipp" || arguments[0] == "+ruby";
    const std::string name = text::lower_case(arguments[0]);
    if (name == "/ipp" || name == "+ipp") {
        command.verdict = BatchCommand::Verdict::convert;
        command.dialect = Dialect::ipp;
    } else if (name == "/ruby" || name == "+ruby") {
        command.verdict = BatchCommand::Verdict::convert;
        command.dialect = Dialect::ruby;
    } else {
        // The paths filled in above are kept.
        command.verdict = BatchCommand::Verdict::wrong_switch;
    }
    return command;
}

}  // namespace zanver
