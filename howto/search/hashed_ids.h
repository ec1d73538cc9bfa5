#pragma once
// Tables of numbers under well-mixed 64-bit hashes, with no word of what the numbers stand for.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kp::keysearch {

// Every bit of a number mixed into its low bits, for a slot of a table (splitmix64's finaliser).
constexpr std::uint64_t mixed(std::uint64_t key) {
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ull;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBull;
    return key ^ (key >> 31);
}

// Numbers kept under 64-bit hashes whose low bits are well mixed (see mixed()): open addressing
// in one array of (hash, number), much faster than a table of nodes. Of the things that share a
// hash, the caller tells which is the one looked for.
class HashedIds {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    // The number of the thing with this hash that `same` accepts, or kNone.
    template <class Same> std::uint32_t idOf(std::uint64_t hash, Same&& same) const {
        if (slots_.empty()) return kNone;
        for (std::size_t i = slotOf(hash);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].id == kNone) return kNone;
            if (slots_[i].hash == hash && same(slots_[i].id)) return slots_[i].id;
        }
    }
    // The same, or `fresh` given to it.
    template <class Same> std::uint32_t findOrAdd(std::uint64_t hash, Same&& same, std::uint32_t fresh) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = slotOf(hash);
        for (; slots_[i].id != kNone; i = (i + 1) & (slots_.size() - 1))
            if (slots_[i].hash == hash && same(slots_[i].id)) return slots_[i].id;
        slots_[i] = Slot{hash, fresh};
        ++count_;
        return fresh;
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t id = kNone;
    };
    std::size_t slotOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & (slots_.size() - 1); }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.id != kNone) {
                std::size_t i = slotOf(slot.hash);
                while (slots_[i].id != kNone) i = (i + 1) & (slots_.size() - 1);
                slots_[i] = slot;
            }
    }
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// A table from numbers to numbers, for the steps looked up once per character: a number's hash is
// the number mixed, which is one to one, so that numbers with one hash are one number.
class NumberMap {
public:
    static constexpr std::uint32_t kNone = HashedIds::kNone;
    std::uint32_t valueOf(std::uint64_t key) const { return ids_.idOf(mixed(key), any); }
    // For a key not in the table yet.
    void insert(std::uint64_t key, std::uint32_t value) { ids_.findOrAdd(mixed(key), any, value); }
    void clear() { ids_.clear(); }

private:
    static bool any(std::uint32_t) { return true; }
    HashedIds ids_;
};

}  // namespace kp::keysearch
