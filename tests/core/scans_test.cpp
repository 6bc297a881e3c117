// The speed-ups around the rules change no output byte: random sources made of the lines
// the passes look for, with and without a list, converted with the byte-class prefilter
// and the vector scans and with the plain loops alone, give the same lines and counts.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ipp_pass.h"
#include "core/line_sink.h"
#include "core/line_source.h"
#include "core/replacement_list.h"
#include "core/ruby_pass.h"
#include "core/run_frame.h"
#include "core/text_buffer.h"

namespace zanver {
namespace {

// What a dialect's sources are made of: whole lines the pass's sections turn on, and the
// pieces code lines are put together from, each a text some rule or a list looks for.
struct Dialect {
    std::vector<std::string> landmarks;
    std::vector<std::string> pieces;
};

// clang-format off
const Dialect ipp_parts{
    {"Var", "Var", "function f;", "function g", "function h(x);", "begin", "begin", "end;", "end.", "end", "", "  x;"},
    {"GVAR", "MVAR", "LVAR", "SVAR", "[", "]", ":=", "]:=", "=", ">=", "<", "if", "i", "f", "gift", "'", "''", "\t",
     "?", "*???*", "Ex", "J", "JHdr", "SetExportedVar", "GetExportedvariable", "V", "AR", "VAR", "DebugPrint", "x",
     " ", "  ", ";", "(", ")", "/", "*", "begin", "end", "\xC0", "abcdefghijklmnopqrs"}};

const Dialect ruby_parts{
    {"procedure checkPartyMembersNearDoor;", "procedure checkPartyMembersNearDoor", "export variable x;", "import y;",
     "procedure p;", "end", "end", "begin", "", "x"},
    {"op_", "op_", "op_get(", "o", "p", "_", "op", "p_", " ", "\t", "(", "?", "*???*", "x", "end", "begin", "/",
     "*", "'", "=", "get_critter(", "abcdefghijklmnopqrs"}};
// clang-format on

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    std::string code_line(const Dialect& parts, std::size_t most_pieces) {
        std::string line;
        for (std::size_t n = below(most_pieces + 1); n > 0; --n) line += parts.pieces[below(parts.pieces.size())];
        return line;
    }

    // Mostly code, with the landmarks often enough that every section is reached.
    TextBuffer source(const Dialect& parts) {
        TextBuffer lines;
        const std::size_t count = below(60);
        const std::size_t most_pieces = below(2) == 0 ? 6 : 14;
        for (std::size_t i = 0; i < count; ++i) {
            if (below(4) == 0)
                lines.append(parts.landmarks[below(parts.landmarks.size())]);
            else
                lines.append(code_line(parts, most_pieces));
        }
        return lines;
    }

    // Find texts of one to three pieces, replacements of none to three, some of them
    // bringing in what the rules or the output look for.
    std::vector<Entry> list(const Dialect& parts) {
        std::vector<Entry> entries(1 + below(12));
        for (Entry& entry : entries) {
            while (entry.find.empty()) entry.find = code_line(parts, 3);
            entry.replace = code_line(parts, 3);
        }
        return entries;
    }

private:
    std::mt19937 random_;
};

struct Converted {
    TextBuffer lines;
    RunCounts counts;
};

template <class Pass>
Converted convert(const TextBuffer& source, const ReplacementList& list, bool debug, Scans scans) {
    Converted converted;
    TextBufferSource from(source);
    TextBufferSink to(converted.lines);
    ReplacementList::Scratch scratch(list);
    QuietHost host(debug);
    converted.counts = run_frame<Pass>(from, to, header_template(), list, scratch, host, scans);
    return converted;
}

// Every way of looking at the lines against the plain one.
template <class Pass>
void check_scans_agree(const Dialect& parts, unsigned seed) {
    const Scans fast_forms[] = {{true, true}, {true, false}, {false, true}};
    Generator generate(seed);
    std::size_t changed_lines = 0;  // how much the rules and lists did, so the check means something
    for (int round = 0; round < 1500; ++round) {
        const TextBuffer source = generate.source(parts);
        const ReplacementList list(round % 2 == 0 ? std::vector<Entry>{} : generate.list(parts));
        const bool debug = generate.below(4) == 0;
        const Converted plain = convert<Pass>(source, list, debug, plain_scans);
        for (std::size_t i = 1; i < source.size(); ++i)
            if (i + 4 < plain.lines.size() && plain.lines.line(i + 4) != source.line(i)) ++changed_lines;
        for (const Scans scans : fast_forms) {
            const Converted fast = convert<Pass>(source, list, debug, scans);
            ASSERT_EQ(fast.lines.lines(), plain.lines.lines())
                << "round " << round << (scans.prefilter ? ", prefilter" : "") << (scans.vectors ? ", vectors" : "")
                << "\nsource:\n"
                << source.to_bytes();
            ASSERT_EQ(fast.counts.lines_written, plain.counts.lines_written);
            ASSERT_EQ(fast.counts.marked_lines, plain.counts.marked_lines) << "round " << round;
            ASSERT_EQ(fast.counts.lines_read, plain.counts.lines_read);
        }
    }
    EXPECT_GT(changed_lines, 10000u);
}

TEST(Scans, IppRunsGiveTheSameBytesWithAndWithoutThePrefilterAndVectors) {
    for (const unsigned seed : {1u, 2u}) check_scans_agree<IppPass>(ipp_parts, seed);
}

TEST(Scans, RubyRunsGiveTheSameBytesWithAndWithoutThePrefilterAndVectors) {
    for (const unsigned seed : {1u, 2u}) check_scans_agree<RubyPass>(ruby_parts, seed);
}

}  // namespace
}  // namespace zanver
