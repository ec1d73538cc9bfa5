#pragma once
// A queue of points by cost, cheapest first: buckets by key presses and pauses.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "howto/search/cost.h"

namespace kp::keysearch {

// The points of a search waiting to be tried: cheapest first and, at equal cost, in the order
// they came. The costs in a step's search are key presses and pauses only, so each cost has a
// bucket of its own, and a bit of `filled` tells which buckets hold points.
class CostQueue {
public:
    void clear() {
        for (const std::size_t b : touched_) buckets_[b].items.clear(), buckets_[b].head = 0;
        touched_.clear();
        std::fill(filled_.begin(), filled_.end(), 0);
        size_ = 0;
        first_ = 0;
    }
    bool empty() const { return size_ == 0; }
    [[gnu::always_inline]] void push(Cost cost, std::int32_t node) {
        const std::size_t b = bucketOf(cost);
        if (b >= buckets_.size()) buckets_.resize(b + 1), filled_.resize(b / 64 + 1);
        if (buckets_[b].items.empty()) touched_.push_back(b);
        buckets_[b].items.emplace_back(cost, node);
        filled_[b / 64] |= std::uint64_t{1} << (b % 64);
        first_ = std::min(first_, b / 64);
        ++size_;
    }
    std::pair<Cost, std::int32_t> pop() {
        std::size_t word = first_;
        while (filled_[word] == 0) ++word;
        first_ = word;
        const std::size_t b = word * 64 + static_cast<std::size_t>(std::countr_zero(filled_[word]));
        Bucket& bucket = buckets_[b];
        if (bucket.head + 1 == bucket.items.size()) filled_[word] &= filled_[word] - 1;
        --size_;
        return bucket.items[bucket.head++];
    }

private:
    struct Bucket {
        std::vector<std::pair<Cost, std::int32_t>> items;
        std::size_t head = 0;
    };
    static std::size_t bucketOf(Cost cost) {
        const auto presses = static_cast<std::size_t>(cost >> (2 * kFieldBits));
        const auto pauses = static_cast<std::size_t>((cost >> kFieldBits) & ((Cost{1} << kFieldBits) - 1));
        return presses * 64 + std::min<std::size_t>(pauses, 63);
    }
    std::vector<Bucket> buckets_;
    std::vector<std::uint64_t> filled_;
    std::vector<std::size_t> touched_;  // the buckets with items, to empty at the next search
    std::size_t size_ = 0;
    std::size_t first_ = 0;  // no bucket before this word of `filled_` holds points
};

}  // namespace kp::keysearch
