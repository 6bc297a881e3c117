#pragma once
// Finds, in one pass over a text, which of a fixed set of byte strings occur in it
// (an Aho-Corasick automaton, built once per set).
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zanver {

class PatternSet {
public:
    // Cells past this many (32 MB of table) cost more to build than the scans save.
    static constexpr std::size_t default_table_cells = std::size_t{1} << 23;

    PatternSet() = default;
    // Pattern i of the result is patterns[i]; empty patterns never occur. The scan goes
    // through a full transition table when that needs at most `table_cells` cells, and
    // follows the automaton's edges and fail links otherwise.
    explicit PatternSet(const std::vector<std::string_view>& patterns, std::size_t table_cells = default_table_cells);

    bool empty() const noexcept { return pattern_count_ == 0; }
    // The length of the longest pattern.
    std::size_t longest() const noexcept { return longest_; }
    // Whether scans go through the transition table.
    bool has_table() const noexcept { return !table_.empty(); }

    // What the scans of one run mark as they go, so a pattern is reported once: owned by
    // whoever scans, so that one set can be scanned by several runs at the same time. It
    // serves the set it was made for.
    class Scratch {
    public:
        explicit Scratch(const PatternSet& set) : seen_(set.nodes_.size(), 0) {}

    private:
        friend class PatternSet;
        std::vector<std::uint32_t> seen_;  // per node: the scan that reported it last
        std::uint32_t epoch_ = 0;
    };

    // Calls `found(pattern_index)` once for every distinct pattern that occurs in `text`
    // (identical patterns are reported under each of their indices), in no set order.
    // `vectors`: the places that cannot begin a pattern are passed over sixteen at a time
    // where the processor can; without, one at a time.
    template <class Found>
    void find_in(std::string_view text, Scratch& scratch, Found&& found, bool vectors = true) const;

private:
    std::int32_t step(std::int32_t state, unsigned char byte) const noexcept;
    // Where one scan reports to: kept together in the scan's frame, so the scan loop spends
    // no register on it.
    template <class Found>
    struct Reporting {
        Scratch& scratch;
        Found& found;
    };
    // Reports the patterns that end at `node` and down its output chain, each node once
    // per scan. Called only where a pattern ends.
    template <class Found>
    void report(std::int32_t node, const Reporting<Found>& to) const;
    void build_table(std::size_t table_cells);

    struct Node {
        std::uint32_t edges_begin = 0;  // this node's edges in edges_, sorted by byte
        std::uint32_t edges_end = 0;
        std::int32_t fail = 0;
        std::int32_t output = -1;         // nearest node down the fail chain (or itself) that ends a pattern
        std::int32_t patterns_begin = 0;  // patterns ending exactly here, in pattern_ids_
        std::int32_t patterns_end = 0;
    };
    struct Edge {
        unsigned char byte;
        std::int32_t target;
    };

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::int32_t root_next_[256] = {};
    std::vector<std::int32_t> pattern_ids_;
    std::size_t pattern_count_ = 0;
    std::size_t longest_ = 0;

    // The automaton as a full transition table over byte classes (bytes that occur in no
    // pattern share one class), when that table stays small. A cell holds the target
    // state's first cell index, shifted left once, with the low bit set when the target
    // ends a pattern; so a scan costs two loads a byte.
    std::vector<std::uint32_t> table_;
    std::uint16_t class_of_[256] = {};
    std::uint32_t class_count_ = 0;

    // Bit (a << 8 | b) is set when a pattern begins with the bytes a, b (or is the one
    // byte a). Where the automaton is back at its start, the scan skips ahead to the next
    // place whose two bytes could begin a pattern, which most places cannot.
    std::vector<std::uint64_t> may_begin_;
    bool may_begin(unsigned char first, unsigned char second) const noexcept {
        const unsigned pair = static_cast<unsigned>(first) << 8 | second;
        return (may_begin_[pair >> 6] >> (pair & 63)) & 1;
    }
    // The same skip one place at a time, from `at` on: the first place at or after it whose
    // two bytes could begin a pattern, or the last place.
    std::size_t skip_plain(const unsigned char* bytes, std::size_t at, std::size_t size) const noexcept {
        while (at + 1 < size && !may_begin(bytes[at], bytes[at + 1])) ++at;
        return at;
    }

    // The same skip sixteen places at a time, where the processor has the instructions for
    // it: the patterns' first three bytes (a pattern shorter than that takes any byte after
    // its end) in eight buckets, and per bucket and byte place the low and the high halves of
    // the bytes found there, as bits. A place whose three bytes have, in one bucket, both
    // halves at each place may begin a pattern of that bucket; only there are the two bytes
    // looked up exactly.
    std::size_t skip(const unsigned char* bytes, std::size_t at, std::size_t size, bool vectors) const noexcept;
    void build_fingerprints(const std::vector<std::string_view>& patterns);
    std::uint8_t low_halves_[3][16] = {};
    std::uint8_t high_halves_[3][16] = {};
    bool skips_by_vectors_ = false;
};

inline std::int32_t PatternSet::step(std::int32_t state, unsigned char byte) const noexcept {
    while (state != 0) {
        const Node& node = nodes_[static_cast<std::size_t>(state)];
        for (std::uint32_t e = node.edges_begin; e < node.edges_end; ++e) {
            if (edges_[e].byte == byte) return edges_[e].target;
            if (edges_[e].byte > byte) break;
        }
        state = node.fail;
    }
    return root_next_[byte];
}

template <class Found>
void PatternSet::report(std::int32_t node, const Reporting<Found>& to) const {
    // In locals: `found` may write anywhere, as far as the compiler knows.
    std::uint32_t* const seen = to.scratch.seen_.data();
    const std::uint32_t epoch = to.scratch.epoch_;
    // A node already reported in this scan has had its whole output chain reported too.
    node = nodes_[static_cast<std::size_t>(node)].output;
    while (node > 0 && seen[static_cast<std::size_t>(node)] != epoch) {
        seen[static_cast<std::size_t>(node)] = epoch;
        const Node& n = nodes_[static_cast<std::size_t>(node)];
        for (std::int32_t p = n.patterns_begin; p < n.patterns_end; ++p)
            to.found(static_cast<std::size_t>(pattern_ids_[static_cast<std::size_t>(p)]));
        node = nodes_[static_cast<std::size_t>(n.fail)].output;
    }
}

template <class Found>
void PatternSet::find_in(std::string_view text, Scratch& scratch, Found&& found, bool vectors) const {
    if (pattern_count_ == 0) return;
    assert(scratch.seen_.size() == nodes_.size());  // made for this set
    if (++scratch.epoch_ == 0) {
        std::fill(scratch.seen_.begin(), scratch.seen_.end(), 0);
        scratch.epoch_ = 1;
    }
    const Reporting<std::remove_reference_t<Found>> reporting{scratch, found};
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // At the start state no pattern is under way, so the places that cannot begin one are
    // passed over; the last byte is always stepped, for one-byte patterns.
    const bool by_vectors = vectors && skips_by_vectors_;
    const auto skip = [&](std::size_t at) {
        // Most lines are short: a place is looked at on its own first.
        if (at + 1 >= size || may_begin(bytes[at], bytes[at + 1])) return at;
        return by_vectors ? this->skip(bytes, at + 1, size, true) : skip_plain(bytes, at + 1, size);
    };
    if (!table_.empty()) {
        const std::uint32_t* const table = table_.data();
        std::uint32_t cell = 0;  // the current state's first cell
        for (std::size_t at = 0; at < size; ++at) {
            if (cell == 0) at = skip(at);
            const std::uint32_t next = table[cell + class_of_[bytes[at]]];
            cell = next >> 1;
            if (next & 1) report(static_cast<std::int32_t>(cell / class_count_), reporting);
        }
        return;
    }
    std::int32_t state = 0;
    for (std::size_t at = 0; at < size; ++at) {
        if (state == 0) at = skip(at);
        state = step(state, bytes[at]);
        if (state != 0 && nodes_[static_cast<std::size_t>(state)].output > 0) report(state, reporting);
    }
}

}  // namespace zanver
