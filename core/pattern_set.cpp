#include "core/pattern_set.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace zanver {

PatternSet::PatternSet(const std::vector<std::string_view>& patterns, std::size_t table_cells) {
    // Build the trie with growable child lists, then lay it out flat.
    std::vector<std::vector<std::pair<unsigned char, std::int32_t>>> children(1);
    std::vector<std::vector<std::int32_t>> ends(1);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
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
    for (std::uint32_t e = nodes_[0].edges_begin; e < nodes_[0].edges_end; ++e) {
        root_next_[edges_[e].byte] = edges_[e].target;
        nodes_[static_cast<std::size_t>(edges_[e].target)].fail = 0;
        queue.push_back(edges_[e].target);
    }
    nodes_[0].output = -1;
    while (!queue.empty()) {
        const std::int32_t node = queue.front();
        queue.pop_front();
        Node& n = nodes_[static_cast<std::size_t>(node)];
        const std::int32_t fail_output = nodes_[static_cast<std::size_t>(n.fail)].output;
        n.output = n.patterns_begin < n.patterns_end ? node : fail_output;
        for (std::uint32_t e = n.edges_begin; e < n.edges_end; ++e) {
            const std::int32_t child = edges_[e].target;
            nodes_[static_cast<std::size_t>(child)].fail = step(n.fail, edges_[e].byte);
            queue.push_back(child);
        }
    }
    build_table(table_cells);

    may_begin_.assign(65536 / 64, 0);
    const auto mark = [this](unsigned pair) { may_begin_[pair >> 6] |= std::uint64_t{1} << (pair & 63); };
    for (const std::string_view pattern : patterns) {
        if (pattern.empty()) continue;
        const unsigned first = static_cast<unsigned char>(pattern[0]);
        if (pattern.size() == 1) {
            for (unsigned second = 0; second < 256; ++second) mark(first << 8 | second);
        } else {
            mark(first << 8 | static_cast<unsigned char>(pattern[1]));
        }
    }
}

void PatternSet::build_table(std::size_t table_cells) {
    std::fill(std::begin(class_of_), std::end(class_of_), std::uint16_t{0});
    class_count_ = 1;  // class 0: every byte that occurs in no pattern
    for (const Edge& edge : edges_)
        if (class_of_[edge.byte] == 0) class_of_[edge.byte] = static_cast<std::uint16_t>(class_count_++);
    if (nodes_.size() > table_cells / class_count_) {
        class_count_ = 0;
        return;
    }
    const auto cell_of = [this](std::int32_t node) {
        const auto first = static_cast<std::uint32_t>(node) * class_count_;
        const bool ends = nodes_[static_cast<std::size_t>(node)].output > 0;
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
        if (node != 0) {
            const std::uint32_t* const fail_row = table_.data() + static_cast<std::size_t>(n.fail) * class_count_;
            std::copy(fail_row, fail_row + class_count_, row);
        }
        for (std::uint32_t e = n.edges_begin; e < n.edges_end; ++e) {
            row[class_of_[edges_[e].byte]] = cell_of(edges_[e].target);
            order.push_back(edges_[e].target);
        }
    }
}

}  // namespace zanver
