/*
 * Builds the set's search structures from a list of byte strings: a trie laid out flat with sorted
 * edges, breadth-first fail and output links, an optional full transition table over byte classes,
 * a bit map of byte pairs that can begin a pattern, and per-bucket nibble fingerprints of the
 * first three bytes. The constructor's order matters: step() reads root_next_ while fail links are
 * set, and the table copies fail rows. skip() uses the bit map and fingerprints to pass over
 * places where no pattern can start, sixteen at a time with SSSE3 or else one at a time.
 */
#include "core/pattern_set.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ZANVER_HAS_SSSE3_SKIP 1
#endif

namespace zanver {

PatternSet::PatternSet(const std::vector<std::string_view>& patterns, std::size_t table_cells) {
    // Build the trie with growable child lists, then lay it out flat.
    std::vector<std::vector<std::pair<unsigned char, std::int32_t>>> children(1);
    // Per trie node, the indices of the patterns that end there; identical patterns share one node
    // and each of their indices is kept.
    std::vector<std::vector<std::int32_t>> ends(1);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // Empty patterns get no node and are not counted, so pattern_count_ and longest_ cover
        // only non-empty ones.
        if (patterns[i].empty()) continue;
        std::int32_t node = 0;
        for (const char c : patterns[i]) {
            const auto byte = static_cast<unsigned char>(c);
            auto& kids = children[static_cast<std::size_t>(node)];
            auto it = std::find_if(kids.begin(), kids.end(), [byte](const auto& k) { return k.first == byte; });
            if (it != kids.end()) {
                node = it->second;
            } else {
                const auto next = static_cast<std::int32_t>(children.size());
                kids.emplace_back(byte, next);
                children.emplace_back();
                ends.emplace_back();
                node = next;
            }
        }
        ends[static_cast<std::size_t>(node)].push_back(static_cast<std::int32_t>(i));
        ++pattern_count_;
        longest_ = std::max(longest_, patterns[i].size());
    }
    nodes_.resize(children.size());
    for (std::size_t n = 0; n < children.size(); ++n) {
        auto& kids = children[n];
        // Sorting by byte lets step() stop at the first edge whose byte is past the one sought.
        std::sort(kids.begin(), kids.end());
        nodes_[n].edges_begin = static_cast<std::uint32_t>(edges_.size());
        for (const auto& [byte, target] : kids) edges_.push_back({byte, target});
        nodes_[n].edges_end = static_cast<std::uint32_t>(edges_.size());
        nodes_[n].patterns_begin = static_cast<std::int32_t>(pattern_ids_.size());
        pattern_ids_.insert(pattern_ids_.end(), ends[n].begin(), ends[n].end());
        nodes_[n].patterns_end = static_cast<std::int32_t>(pattern_ids_.size());
    }
    children.clear();
    ends.clear();

    // Fail links breadth first; a node's fail target is always shallower, so done before it.
    std::deque<std::int32_t> queue;
    // The root's children fail to the root; root_next_ gives the root's move for each byte
    // directly, 0 where no pattern begins with it.
    for (std::uint32_t e = nodes_[0].edges_begin; e < nodes_[0].edges_end; ++e) {
        root_next_[edges_[e].byte] = edges_[e].target;
        nodes_[static_cast<std::size_t>(edges_[e].target)].fail = 0;
        queue.push_back(edges_[e].target);
    }
    // The root ends no pattern, so -1 ends every output chain; report() stops at any value not
    // above 0.
    nodes_[0].output = -1;
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        Node& n = nodes_[static_cast<std::size_t>(node)];
        // The fail target is shallower, so its output is already final; with patterns "he" and
        // "she", node "she" ends a pattern itself, and its chain goes on through its fail node
        // "he".
        const std::int32_t fail_output = nodes_[static_cast<std::size_t>(n.fail)].output;
        n.output = n.patterns_begin < n.patterns_end ? node : fail_output;
        for (std::uint32_t e = n.edges_begin; e < n.edges_end; ++e) {
            const std::int32_t child = edges_[e].target;
            // The child's fail is the parent's fail advanced by the edge byte; step() only follows
            // links of shallower nodes, which are set by now.
            nodes_[static_cast<std::size_t>(child)].fail = step(n.fail, edges_[e].byte);
            queue.push_back(child);
        }
    }
    build_table(table_cells);

    // One bit per ordered byte pair, 65536 bits in 1024 words; mark sets bit pair & 63 of word
    // pair >> 6.
    may_begin_.assign(65536 / 64, 0);
    const auto mark = [this](unsigned pair) { may_begin_[pair >> 6] |= std::uint64_t{1} << (pair & 63); };
    for (const std::string_view pattern : patterns) {
        if (pattern.empty()) continue;
        const unsigned first = static_cast<unsigned char>(pattern[0]);
        if (pattern.size() == 1) {
            // A one-byte pattern may begin before any byte, so all 256 pairs that start with it
            // are set.
            for (unsigned second = 0; second < 256; ++second) mark(first << 8 | second);
        } else {
            mark(first << 8 | static_cast<unsigned char>(pattern[1]));
        }
    }
    build_fingerprints(patterns);
}

void PatternSet::build_fingerprints(const std::vector<std::string_view>& patterns) {
    // The distinct beginnings, in byte order, so that a bucket holds neighbours, whose
    // halves are mostly the same: each place is 0 to 255 for a byte, 256 for any.
    std::vector<std::array<unsigned, 3>> beginnings;
    for (const std::string_view pattern : patterns) {
        if (pattern.empty()) continue;
        // 256 stands for any byte after a short pattern's end, so "a" gives {'a', 256, 256}.
        std::array<unsigned, 3> beginning{256, 256, 256};
        for (std::size_t i = 0; i < 3 && i < pattern.size(); ++i) beginning[i] = static_cast<unsigned char>(pattern[i]);
        beginnings.push_back(beginning);
    }
    std::sort(beginnings.begin(), beginnings.end());
    beginnings.erase(std::unique(beginnings.begin(), beginnings.end()), beginnings.end());
    constexpr std::size_t buckets = 8;
    for (std::size_t i = 0; i < beginnings.size(); ++i) {
        // Sorted beginnings go to buckets by index: with 4 beginnings, i * 8 / 4 gives buckets 0,
        // 2, 4, 6; with 20, beginnings 0 to 2 share bucket 0 and 3 to 4 share bucket 1.
        const auto bit = static_cast<std::uint8_t>(1u << (i * buckets / beginnings.size()));
        for (std::size_t place = 0; place < 3; ++place) {
            const unsigned byte = beginnings[i][place];
            for (unsigned half = 0; half < 16; ++half) {
                // A byte matches a bucket at a place only when both its halves do; mixing halves
                // of different beginnings can admit bytes none of them has, which the exact pair
                // lookup later rejects.
                if (byte == 256 || (byte & 15) == half) low_halves_[place][half] |= bit;
                if (byte == 256 || (byte >> 4) == half) high_halves_[place][half] |= bit;
            }
        }
    }
#ifdef ZANVER_HAS_SSSE3_SKIP
    // Without beginnings there are no patterns, and skip() goes byte by byte.
    skips_by_vectors_ = !beginnings.empty() && __builtin_cpu_supports("ssse3");
#endif
}

#ifdef ZANVER_HAS_SSSE3_SKIP
namespace {

// The buckets whose beginnings may start at each of the sixteen places from `at`.
__attribute__((target("ssse3"))) inline unsigned candidates(const unsigned char* at, const __m128i* low,
                                                            const __m128i* high) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    __m128i buckets = _mm_set1_epi8(-1);
    for (int place = 0; place < 3; ++place) {
        // Each load reads sixteen bytes from at + place, so one call needs bytes at to at + 17
        // inside the text.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + place));
        // The shuffle looks up, for each byte's low nibble, that nibble's bucket bits at this
        // place; the high nibble is shifted down and masked the same way.
        const __m128i lows = _mm_shuffle_epi8(low[place], _mm_and_si128(bytes, nibble));
        const __m128i highs = _mm_shuffle_epi8(high[place], _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
        buckets = _mm_and_si128(buckets, _mm_and_si128(lows, highs));
    }
    // Bit k is set when at least one bucket survived all three places at at + k.
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(buckets, _mm_setzero_si128()))) & 0xFFFF;
}

}  // namespace
#endif

#ifdef ZANVER_HAS_SSSE3_SKIP
__attribute__((target("ssse3")))
#endif
std::size_t
PatternSet::skip(const unsigned char* bytes, std::size_t at, std::size_t size, bool vectors) const noexcept {
#ifdef ZANVER_HAS_SSSE3_SKIP
    if (vectors && skips_by_vectors_) {
        __m128i low[3];
        __m128i high[3];
        for (int place = 0; place < 3; ++place) {
            low[place] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low_halves_[place]));
            high[place] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high_halves_[place]));
        }
        // Fingerprints only narrow the places down, so each candidate, lowest bit first, gets the
        // exact pair lookup; size means none passed.
        const auto first_of = [&](unsigned places, std::size_t from) {
            for (; places != 0; places &= places - 1) {
                const std::size_t place = from + static_cast<std::size_t>(__builtin_ctz(places));
                if (may_begin(bytes[place], bytes[place + 1])) return place;
            }
            return size;
        };
        // Sixteen places while their three bytes are all in the text.
        for (; at + 18 <= size; at += 16)
            if (const std::size_t place = first_of(candidates(bytes + at, low, high), at); place != size) return place;
        // The places left that have three bytes, in the last sixteen, loaded where the text
        // ends (a copy would wait for its stores); the last two go one at a time.
        if (size >= 18 && at + 2 < size) {
            // The last full load starts 18 bytes before the end, and shifting its mask by at -
            // last drops places already checked: size 40, at 32 gives last 22 and shift 10,
            // leaving places 32 to 37.
            const std::size_t last = size - 18;
            if (const std::size_t place = first_of(candidates(bytes + last, low, high) >> (at - last), at);
                place != size)
                return place;
            at = size - 2;
        }
    }
#else
    (void)vectors;
#endif
    // Also reached with vectors off, texts under 18 bytes, or when the vector loops found nothing.
    return skip_plain(bytes, at, size);
}

void PatternSet::build_table(std::size_t table_cells) {
    std::fill(std::begin(class_of_), std::end(class_of_), std::uint16_t{0});
    class_count_ = 1;  // class 0: every byte that occurs in no pattern
    for (const Edge& edge : edges_)
        if (class_of_[edge.byte] == 0) class_of_[edge.byte] = static_cast<std::uint16_t>(class_count_++);
    // Dividing rather than multiplying keeps nodes × classes from overflowing; class_count_ 0 and
    // an empty table_ send find_in down the edge-following path.
    if (nodes_.size() > table_cells / class_count_) {
        class_count_ = 0;
        return;
    }
    const auto cell_of = [this](std::int32_t node) {
        const auto first = static_cast<std::uint32_t>(node) * class_count_;
        // output > 0 also holds for nodes that end no pattern themselves but have one down the
        // fail chain, so the end bit means report() has work there.
        const bool ends = nodes_[static_cast<std::size_t>(node)].output > 0;
        // find_in recovers the node from a cell as (cell >> 1) / class_count_.
        return (first << 1) | (ends ? 1u : 0u);
    };
    table_.assign(nodes_.size() * class_count_, 0);
    // Breadth first: a missing edge goes where the fail state's edge goes, and fail states
    // are shallower, so their rows are complete by then.
    std::vector<std::int32_t> order{0};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int32_t node = order[i];
        const Node& n = nodes_[static_cast<std::size_t>(node)];
        std::uint32_t* const row = table_.data() + static_cast<std::size_t>(node) * class_count_;
        // The root's row stays all zero: a byte with no root edge sends the scan back to cell 0
        // with no end bit.
        if (node != 0) {
            const std::uint32_t* const fail_row = table_.data() + static_cast<std::size_t>(n.fail) * class_count_;
            std::copy(fail_row, fail_row + class_count_, row);
        }
        for (std::uint32_t e = n.edges_begin; e < n.edges_end; ++e) {
            // Every pattern byte has its own class, so each edge overrides exactly one cell of the
            // copied fail row.
            row[class_of_[edges_[e].byte]] = cell_of(edges_[e].target);
            order.push_back(edges_[e].target);
        }
    }
}

}  // namespace zanver
