#pragma once
// Only for the browser build: the libc++ of Debian's emscripten 3.1.6 has no std::ranges
// algorithms yet. The engine uses two of them, find and find_if (with a projection); these
// stand in for them, for that library only. Put in front of every file with -include.

#include <version>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <functional>
#include <iterator>

namespace std::ranges {

struct KemroFindIf {
    template <class Range, class Pred, class Proj = std::identity>
    constexpr auto operator()(Range&& r, Pred pred, Proj proj = {}) const {
        auto it = std::begin(r);
        for (; it != std::end(r); ++it)
            if (std::invoke(pred, std::invoke(proj, *it))) break;
        return it;
    }
};
struct KemroFind {
    template <class Range, class T, class Proj = std::identity>
    constexpr auto operator()(Range&& r, const T& value, Proj proj = {}) const {
        return KemroFindIf{}(r, [&value](const auto& x) { return x == value; }, proj);
    }
};
inline constexpr KemroFind find{};
inline constexpr KemroFindIf find_if{};

}  // namespace std::ranges

#endif
