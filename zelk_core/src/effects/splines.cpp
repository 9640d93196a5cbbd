/*
 * Reads, sorts, turns and bends points kept in one flat table that is addressed by a base plus
 * byte offsets. Field access goes through word and set_word, which refuse a position outside the
 * table. bend_points is the main path: it checks two grades of points, then for each one builds a
 * rotation, turns the points into the work area, may shift grade 0, and writes the results through
 * place_point. Coordinate sums are done unsigned so that they wrap instead of overflowing.
 */
#include "zelk/core/effects/splines.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::effects::splines {
namespace {

using marks::SplineTables;

Error spline_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The byte offset of a field of n words, or none when it would reach the tables' end or wrap.
bool field_fits(std::uint32_t base, std::uint32_t offset, std::uint64_t words) {
    // A wrapped sum is smaller than base: 0xFFFFFFF0 + 0x20 gives 0x10. The end is then computed
    // in 64 bits so that it cannot wrap as well.
    const std::uint32_t at = base + offset;
    if (at < base) return false;
    return static_cast<std::uint64_t>(at) + 4 * words <= marks::spline_tables_size;
}

// True for a finite angle of magnitude 2^63 or more. Infinities and NaN give false, so
// check_angles does not refuse them.
bool angle_beyond(float angle) {
    return std::isfinite(angle) && std::fabs(static_cast<double>(angle)) >= 9223372036854775808.0;
}

}  // namespace

Result<std::int32_t> word(const SplineTables& tables, std::uint32_t base, std::uint32_t offset) {
    if (!field_fits(base, offset, 1)) return spline_refusal(field_past);
    return tables.i32(base + offset);
}

Status set_word(SplineTables& tables, std::uint32_t base, std::uint32_t offset, std::int32_t value) {
    if (!field_fits(base, offset, 1)) return spline_refusal(field_past);
    tables.set_i32(base + offset, value);
    return ok();
}

Result<std::vector<std::int32_t>> read_words(const SplineTables& tables, std::uint32_t base, std::uint32_t offset,
                                             std::uint32_t n) {
    std::vector<std::int32_t> out;
    // The reservation is capped by the table's size, so a huge n does not cause a huge allocation
    // before word refuses the first position outside.
    out.reserve(std::min<std::uint32_t>(n, marks::spline_tables_size / 4));
    for (std::uint32_t k = 0; k < n; ++k) out.push_back(ZELK_TRY(word(tables, base, offset + 4 * k)));
    return out;
}

// Words are checked and written one at a time, so a refusal part way leaves the earlier words
// changed.
Status write_words(SplineTables& tables, std::uint32_t base, std::uint32_t offset,
                   std::span<const std::int32_t> words) {
    for (std::size_t k = 0; k < words.size(); ++k)
        ZELK_TRY(set_word(tables, base, offset + 4 * static_cast<std::uint32_t>(k), words[k]));
    return ok();
}

Status write_points(SplineTables& tables, std::uint32_t base, std::span<const std::int32_t> points) {
    return write_words(tables, base, marks::spline_field::points, points);
}

Result<std::vector<std::int32_t>> collect_points(const SplineTables& tables, std::uint32_t base, std::uint32_t offset,
                                                 std::uint32_t n) {
    // Keeps 3 * n from wrapping: n = 0x55555556 would otherwise become a request for just 2 words.
    if (n > marks::spline_tables_size / 12) return spline_refusal(field_past);
    return read_words(tables, base, offset, 3 * n);
}

// A point is three words, or 12 bytes. Both first and n are capped because 12 * first and 3 * n
// are computed in 32 bits.
Result<std::vector<std::int32_t>> read_points(const SplineTables& tables, std::uint32_t base, std::uint32_t first,
                                              std::uint32_t n) {
    if (first > marks::spline_tables_size / 12 || n > marks::spline_tables_size / 12)
        return spline_refusal(field_past);
    return read_words(tables, base, marks::spline_field::points + 12 * first, 3 * n);
}

// Finds the box around the points, three words each; an incomplete point at the end is ignored.
// With no points the starting limits remain, and the wrapped arithmetic gives an extent of 2 on
// each axis, so test for an empty list before using the result.
Bounds bounds(std::span<const std::int32_t> points) {
    Bounds b;
    b.least.fill(std::numeric_limits<std::int32_t>::max());
    b.greatest.fill(-std::numeric_limits<std::int32_t>::max());
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            b.least[k] = std::min(b.least[k], points[i + k]);
            b.greatest[k] = std::max(b.greatest[k], points[i + k]);
        }
    for (std::size_t k = 0; k < 3; ++k) {
        // For least -10 and greatest 5 the extent is 15 and the middle is -10 + 7 = -3. An extent
        // of 2^31 or more turns negative when stored.
        const auto extent = static_cast<std::uint32_t>(b.greatest[k]) - static_cast<std::uint32_t>(b.least[k]);
        b.extent[k] = static_cast<std::int32_t>(extent);
        b.middle[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.least[k]) +
                                                static_cast<std::uint32_t>(b.extent[k] >> 1));
    }
    return b;
}

// The lower bound belongs to the higher grade: 14383 is grade 0, 14384 is grade 1 and 26400 is
// grade 2. Negative values are grade 0.
std::int32_t grade_of(std::int32_t y) {
    if (y < 14384) return 0;
    if (y < 26400) return 1;
    return 2;
}

// Collects the points grade by grade, scanning backwards, so points of equal grade come out in
// reverse order. Grades 0, 1, 0 give the input order 2, 0, 1 with starts 0, 2, 3 and counts 2, 1,
// 0. A grade outside 0 to 2 is left out, and the shortest input sets how many are read.
GradeOrder sort_by_grade(std::span<const std::int32_t> grades, std::span<const std::int32_t> addresses,
                         std::span<const std::int32_t> points) {
    GradeOrder order;
    const std::size_t n = std::min({grades.size(), addresses.size(), points.size() / 3});
    for (std::int32_t grade = 0; grade < 3; ++grade) {
        order.starts[static_cast<std::size_t>(grade)] = order.total;
        for (std::size_t i = n; i-- > 0;) {
            if (grades[i] != grade) continue;
            order.addresses.push_back(addresses[i]);
            order.points.insert(order.points.end(), points.begin() + 3 * static_cast<std::ptrdiff_t>(i),
                                points.begin() + 3 * static_cast<std::ptrdiff_t>(i) + 3);
            ++order.counts[static_cast<std::size_t>(grade)];
            ++order.total;
        }
    }
    return order;
}

// Stores the index of the grade 0 point with the greatest third coordinate, which bend_points
// later reads as the point to bend from. Grade 1 is only checked for its range. An empty grade 0
// stores its start index.
Status pick_grade_ends(SplineTables& tables, std::uint32_t base) {
    namespace f = marks::spline_field;
    std::int32_t start0 = 0, count0 = 0;
    for (std::uint32_t grade = 0; grade < 2; ++grade) {
        const std::int32_t start = ZELK_TRY(word(tables, base, f::grade_starts + 4 * grade));
        const std::int32_t count = ZELK_TRY(word(tables, base, f::grade_counts + 4 * grade));
        if (start < 0 || count < 0 || static_cast<std::int64_t>(start) + count > 128) return spline_refusal(grade_past);
        if (grade == 0) start0 = start, count0 = count;
    }
    std::int32_t best_index = start0, best = 0;
    for (std::int32_t i = start0; i < start0 + count0; ++i) {
        const std::int32_t z = ZELK_TRY(word(tables, base, f::points + 12 * static_cast<std::uint32_t>(i) + 8));
        if (i == start0) {
            best = std::max(z, -std::numeric_limits<std::int32_t>::max());
        } else if (z >= best) {
            best = z;
            best_index = i;
        }
    }
    return set_word(tables, base, f::grade0_end, best_index);
}

Result<x87::Matrix3> rotation_from_angles(const x87::X87Extended& a, const x87::X87Extended& b,
                                          const x87::X87Extended& c) {
    x87::Matrix3 rx, ry, rz, product;
    ZELK_TRY(x87::axis_rotation_matrix(0, rx.m.data(), a));
    ZELK_TRY(x87::axis_rotation_matrix(1, ry.m.data(), b));
    ZELK_TRY(x87::axis_rotation_matrix(2, rz.m.data(), c));
    x87::matrix3_product(product, rx, ry);
    // The running product is both the destination and the left operand, so this relies on
    // matrix3_product allowing that. The order x, y, z matters, since matrix products do not
    // commute.
    x87::matrix3_product(product, product, rz);
    return product;
}

// Kept apart from grade_matrix so that bend_points can refuse the angles of both grades before it
// writes anything.
Status check_angles(const SplineTables& tables, std::uint32_t base, const std::array<std::uint32_t, 3>& fields) {
    for (const std::uint32_t field : fields) {
        const std::int32_t bits = ZELK_TRY(word(tables, base, field));
        if (angle_beyond(std::bit_cast<float>(bits))) return spline_refusal(angle_refused);
    }
    return ok();
}

Status grade_matrix(const SplineTables& tables, marks::SplineWork& work, std::uint32_t base,
                    const std::array<std::uint32_t, 3>& fields) {
    std::array<x87::X87Extended, 3> angles{};
    for (std::size_t k = 0; k < 3; ++k)
        angles[k] = x87::f64_to_f80(std::bit_cast<float>(ZELK_TRY(word(tables, base, fields[k]))));
    work.turn = ZELK_TRY(rotation_from_angles(angles[0], angles[1], angles[2]));
    return ok();
}

// Reads the run starting at point first but writes it from the start of work_points, so table
// point first + i ends up at work index i.
Status turn_points(const SplineTables& tables, marks::SplineWork& work, std::uint32_t base, std::uint32_t first,
                   std::uint32_t n) {
    // The first comparison catches a sum that wraps. With n = 0 the range is not tested here,
    // though read_points still limits first.
    if (n != 0 && (first + n < first || first + n > marks::spline_points)) return spline_refusal(turn_past);
    const std::vector<std::int32_t> points = ZELK_TRY(read_points(tables, base, first, n));
    return matrix3::transform_run({reinterpret_cast<const std::uint8_t*>(points.data()), points.size() * 4},
                                  {reinterpret_cast<std::uint8_t*>(work.work_points.data()), work.work_points.size() * 4},
                                  static_cast<std::int32_t>(n), work.turn);
}

// Index i selects the turned point in the work area and j its address in the tables. The
// coordinates are written one at a time, so a failure on the second or third leaves the earlier
// ones in place.
Status place_point(SharedTable& points, const SplineTables& tables, const marks::SplineWork& work, std::uint32_t base,
                   std::uint32_t i, std::uint32_t j) {
    namespace f = marks::spline_field;
    // Keeps 4 * j from wrapping back to a valid field.
    if (j >= marks::spline_tables_size / 4) return spline_refusal(field_past);
    const auto address = static_cast<std::uint32_t>(ZELK_TRY(word(tables, base, f::addresses + 4 * j)));
    for (std::uint32_t c = 0; c < 3; ++c) {
        if (i >= work.work_points.size() / 3) return spline_refusal(ordered_past);
        const std::int32_t centre = ZELK_TRY(word(tables, base, f::centre + 4 * c));
        const std::uint32_t value = static_cast<std::uint32_t>(centre) + static_cast<std::uint32_t>(work.work_points[3 * i + c]);
        const std::uint32_t at = address + 4 * c;
        // Addresses count from 1, with 0 as null, hence the at - 1 below. The test also catches an
        // address that wraps: 0xFFFFFFFC + 4 is 0.
        if (at == 0) return spline_refusal(write_outside);
        // Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02
        // 01.
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        const bool written = ZELK_TRY(shared_table::write_bytes(points, at - 1, bytes));
        if (!written) return spline_refusal(write_outside);
    }
    return ok();
}

}  // namespace zelk::effects::splines

namespace zelk::effects {

std::array<double, 3> blend_points(const marks::SplineBlend& blend, const std::array<std::int32_t, 3>& p,
                                   const std::array<std::int32_t, 3>& q, const std::array<std::int32_t, 3>& r,
                                   std::int32_t index) {
    // The mask wraps the index into 256 rows of three weights: 257 uses row 1 and -1 uses row 255.
    const std::size_t entry = 3 * (static_cast<std::uint32_t>(index) & 0xFF);
    // The row is read backwards, so p takes its last weight and r its first. For row 1 that is
    // entry 5 for p and entry 3 for r.
    const float weights[3] = {blend.table[entry + 2], blend.table[entry + 1], blend.table[entry]};
    std::array<double, 3> out{};
    for (std::size_t c = 0; c < 3; ++c) {
        x87::X87Extended sum{};
        x87::int_triple_dot(sum, p[c], q[c], r[c], weights);
        out[c] = x87::f80_to_f64(sum);
    }
    return out;
}

// Checks both grades in full first, so a bad range, null address or refused angle is reported
// before any point is written. Later failures can still leave some points written.
Status bend_points(SharedTable& points, marks::SplineBlock& splines, std::uint32_t base) {
    namespace f = marks::spline_field;
    using namespace effects::splines;
    struct Grade {
        std::uint32_t start = 0, count = 0;
    };
    std::array<Grade, 2> grades{};
    {
        const auto tables = splines.tables.read();
        for (std::uint32_t g = 0; g < 2; ++g) {
            const std::int32_t s = ZELK_TRY(word(*tables, base, f::grade_starts + 4 * g));
            const std::int32_t n = ZELK_TRY(word(*tables, base, f::grade_counts + 4 * g));
            if (n < 0) return spline_refusal(negative_grade);
            const auto start = static_cast<std::uint32_t>(s), count = static_cast<std::uint32_t>(n);
            // The same wrap test as in turn_points; an empty grade may have any start.
            if (count != 0 && (start + count < start || start + count > marks::spline_points))
                return spline_refusal(grade_points_past);
            for (std::uint32_t i = start; i < start + count; ++i)
                if (ZELK_TRY(word(*tables, base, f::addresses + 4 * i)) == 0) return spline_refusal(null_point);
            ZELK_TRY(check_angles(*tables, base, g == 0 ? grade_0_angles : grade_1_angles));
            grades[g] = {start, count};
        }
    }
    const std::int32_t k0 = splines.kinds.read()->current[0];
    const std::uint32_t row_word = splines.blend.read()->row_word;
    // The bend is applied only while the blend's row differs from the first current kind.
    const bool bend = row_word != static_cast<std::uint32_t>(k0);
    if (bend && base > marks::spline_tables_size - 52) return spline_refusal(field_past);
    for (std::uint32_t g = 0; g < 2; ++g) {
        const Grade grade = grades[g];
        {
            // Work points are reused by both grades, so each grade must be turned, shifted and
            // written out before the next begins. Each block takes the tables before the work
            // area; keep that order in new code.
            const auto tables = splines.tables.read();
            auto work = splines.work.write();
            ZELK_TRY(grade_matrix(*tables, *work, base, g == 0 ? grade_0_angles : grade_1_angles));
            ZELK_TRY(turn_points(*tables, *work, base, grade.start, grade.count));
        }
        if (g == 0 && bend) {
            auto tables = splines.tables.write();
            const std::int32_t e = ZELK_TRY(word(*tables, base, f::grade0_end));
            if (static_cast<std::uint32_t>(e) >= marks::spline_points) return spline_refusal(end_past);
            if (grade.count > marks::spline_points) return spline_refusal(bend_past);
            const std::vector<std::int32_t> pw = ZELK_TRY(read_points(*tables, base, static_cast<std::uint32_t>(e), 1));
            const std::array<std::int32_t, 3> p{pw[0], pw[1], pw[2]};
            const std::int32_t d = row_word == 1 ? 12000 : -16000;
            // Stored before the three target words are read back, so the first of them is already
            // d.
            ZELK_TRY(set_word(*tables, base, f::bend_target, d));
            const std::vector<std::int32_t> t = ZELK_TRY(read_words(*tables, base, f::bend_target, 3));
            const auto blend = splines.blend.read();
            // The blend runs from the end point p to the target. Its middle point has the target's
            // first and third coordinates but keeps p's second.
            const std::array<double, 3> b = blend_points(*blend, p, {d, p[1], t[2]}, {d, t[1], t[2]}, blend->phase);
            auto work = splines.work.write();
            for (std::size_t c = 0; c < 3; ++c) {
                // One move per axis is applied to the whole grade, so it shifts without changing
                // shape. If p is 1000 and the blend gives 1250.4, each point moves by 250.
                const std::uint32_t move = static_cast<std::uint32_t>(x87::f64_to_i32(x87::round_integer(b[c]))) -
                                           static_cast<std::uint32_t>(p[c]);
                for (std::uint32_t i = 0; i < grade.count; ++i)
                    work->work_points[3 * i + c] =
                        static_cast<std::int32_t>(static_cast<std::uint32_t>(work->work_points[3 * i + c]) + move);
            }
        }
        const auto tables = splines.tables.read();
        const auto work = splines.work.read();
        // The work index starts at 0 for each grade, while the address index starts at the grade's
        // own start.
        for (std::uint32_t i = 0; i < grade.count; ++i)
            ZELK_TRY(place_point(points, *tables, *work, base, i, grade.start + i));
    }
    return ok();
}

}  // namespace zelk::effects
