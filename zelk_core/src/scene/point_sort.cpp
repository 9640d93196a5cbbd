/*
 * Sorts points in place by one chosen coordinate, using a quicksort that keeps its unfinished
 * ranges on its own stack instead of recursing. sort_points partitions lo..hi around the key in
 * the middle, goes into the left part first and comes back for the right part through Pending.
 * Keys compare as unsigned 32-bit values, so negative coordinates rank above positive ones.
 */
#include "zelk/core/scene/point_sort.hpp"

#include <utility>
#include <vector>

namespace zelk::scene {
namespace {

// key must be 0, 1 or 2 for x, y or z. The cast turns -1 into 4294967295, the highest rank.
std::uint32_t key_of(const Point3& p, std::size_t key) {
    const std::int32_t words[3] = {p.x, p.y, p.z};
    return static_cast<std::uint32_t>(words[key]);
}

// While a left part is sorted, its entry saves the high end of the whole range. A marker stands
// for a right part, which shares that end and has nothing to restore.
struct Pending {
    bool marker;
    std::int64_t high;
};

}  // namespace

Status sort_points(std::span<Point3> points, std::size_t key, bool descending) {
    const std::int64_t count = static_cast<std::int64_t>(points.size());
    if (count < 2) return ok();
    auto at = [&](std::int64_t i) -> Result<std::uint32_t> {
        if (i < 0 || i >= count) return Error::bad_input(std::string(sort_past_list));
        return key_of(points[static_cast<std::size_t>(i)], key);
    };
    auto before = [&](std::uint32_t a, std::uint32_t b) { return descending ? a > b : a < b; };
    // Each step of the partition moves i up or j down, so a bound on the steps only guards
    // against a fault in the sort itself.
    std::int64_t budget = 8 * count * count + 64;
    std::vector<Pending> stack;
    std::int64_t lo = 0, hi = count - 1;
    for (;;) {
        if (hi - lo > 0) {
            const std::uint32_t pivot = ZELK_TRY(at(lo + (hi - lo) / 2));
            std::int64_t i = lo, j = hi, boundary = 0;
            for (;;) {
                if (--budget < 0) return Error::bad_input(std::string(sort_past_list));
                const std::int64_t r = before(ZELK_TRY(at(i)), pivot) ? i + 1 : i;
                while (before(pivot, ZELK_TRY(at(j)))) --j;
                // r and j meet on an entry equal to the pivot, already in its final place, so both
                // parts leave it out: boundary 3 in 0..9 gives 0..3 and 5..9.
                if (r == j) {
                    boundary = r - 1;
                    break;
                }
                ZELK_TRY(at(r));
                std::swap(points[static_cast<std::size_t>(r)], points[static_cast<std::size_t>(j)]);
                // When both ends hold equal keys the swap changes nothing, so i steps past one of
                // them to keep the loop moving.
                i = ZELK_TRY(at(r)) == ZELK_TRY(at(j)) ? r + 1 : r;
            }
            if (lo < boundary) {
                stack.push_back({false, hi});
                hi = boundary;
                continue;
            }
            if (boundary + 2 < hi) {
                stack.push_back({true, 0});
                lo = boundary + 2;
                continue;
            }
        }
        // Take the next pending right-hand part.
        for (;;) {
            while (!stack.empty() && stack.back().marker) stack.pop_back();
            if (stack.empty()) return ok();
            const std::int64_t high = stack.back().high;
            stack.pop_back();
            // hi is still the end of the finished left part, so the right part starts two further
            // on, past the pivot.
            lo = hi + 2;
            hi = high;
            if (lo < high) {
                stack.push_back({true, 0});
                break;
            }
        }
    }
}

}  // namespace zelk::scene
