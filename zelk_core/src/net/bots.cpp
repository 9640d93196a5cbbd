/*
 * Spreads n cars around clusters of the given values, some ahead of each cluster and some behind.
 * Sorted values are first thinned to group starts, then cars are dealt to the groups in turn, and
 * last the ranks become positions. Positions need their own pass because the spacing ahead depends
 * on each group's final count.
 */
#include "zelk/core/net/bots.hpp"

#include <algorithm>

namespace zelk::net::bots {
namespace {

constexpr std::uint32_t group_reach = 41;

struct Rank {
    std::uint32_t group = 0;
    std::uint32_t rank = 0;
    bool ahead = true;
};

}  // namespace

std::vector<std::uint32_t> group_positions(std::span<const std::uint32_t> values, std::uint32_t n, std::uint32_t a,
                                           std::uint32_t b) {
    const std::uint32_t step = std::max<std::uint32_t>((a / std::max<std::uint32_t>(b, 1)) / 2, 1);
    std::vector<std::uint32_t> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::uint32_t> starts;
    for (const std::uint32_t value : sorted)
        if (starts.empty() || value - starts.back() >= group_reach) starts.push_back(value);
    if (starts.empty()) starts.push_back(0);
    const auto c = static_cast<std::uint32_t>(starts.size());
    const std::uint32_t limit = a < 2 ? 0 : a - 2;

    std::vector<std::uint32_t> ahead(c, 0);
    std::vector<std::uint32_t> behind(c, 0);
    std::vector<Rank> ranks;
    ranks.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t g = i % c;
        // Every second round over the groups tries behind first. With step 12 a start of 20 takes
        // one car behind; the next would fall below zero, so it goes ahead.
        if ((i / c) % 2 == 1) {
            const std::uint32_t e = behind[g] + 1;
            if (starts[g] >= static_cast<std::uint32_t>(std::uint64_t{step} * e)) {
                behind[g] = e;
                ranks.push_back({g, e, false});
                continue;
            }
        }
        ranks.push_back({g, ++ahead[g], true});
    }

    std::vector<std::uint32_t> places;
    places.reserve(n);
    for (const Rank& car : ranks) {
        const std::uint32_t start = starts[car.group];
        if (!car.ahead) {
            places.push_back(start - step * car.rank);
            continue;
        }
        const std::uint32_t free = limit > start ? limit - start : 0;
        // Spacing shrinks near the limit: for values {90}, n = 3, a = 100, b = 4 the step is 12
        // but the room is 8 / 2 = 4, giving 94, 78, 98.
        const std::uint32_t room = std::max<std::uint32_t>(free / ahead[car.group], 1);
        places.push_back(std::min(start + car.rank * std::min(step, room), limit));
    }
    return places;
}

}  // namespace zelk::net::bots
