/*
 * Sums the distances between matching vertices of each block's target and source objects, class by
 * class, into the car's part of the settings record. set_up_lines must come first: it measures
 * every block raw, moves those sums into the references, switches the flags in block.lines and
 * builds the base point lists. From then on run_lines measures just the blocks with a morph word
 * and stores each sum relative to its reference. The settings are reached through the handover,
 * and both the flags and the settings are opened for short scopes, so that one step lets go before
 * the next opens them.
 */
#include "effects/lines.hpp"

#include <array>

#include "effects/init_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::effects::lines {
namespace {

namespace ms = marks_settings;
using marks::MarksBlock;
using x87::Value;

// Byte offsets within a face. Its first word is the vertex count, and its vertices start at byte
// 16, 16 bytes apart, each beginning with a point number.
constexpr std::uint32_t face_kind_byte = 6, face_texture_byte = 7, face_sub_kind_byte = 11;
constexpr std::uint8_t class_face_kind = 28;
constexpr std::size_t face_classes = 6, texture_classes = 8, kind_classes = 17;
constexpr std::uint32_t no_reference = 0x80000000u;

Error lines_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Hands out the settings only when they are present and handed is exactly 1. The hold on the
// handover ends on return, so callers open the settings themselves.
Result<InlineSection<CarRecords>*> lines_settings(MarksBlock& block) {
    const auto handover = block.handover.read();
    if (handover->settings == nullptr || handover->handed != 1) return lines_refusal(no_marks_settings);
    return handover->settings;
}

std::uint32_t object_word(std::span<const std::uint32_t> row, std::uint32_t object) {
    if (object >= row.size()) panic("an object slot past the tables");
    return row[object];
}

// The sums of one block: face classes, textures, kinds and the kinds' vertex counts.
struct Sums {
    std::array<std::int32_t, face_classes> faces{};
    std::array<std::int32_t, texture_classes> textures{};
    std::array<std::int32_t, kind_classes> kinds{}, counts{};
};

// The target face alone decides the classes; the source face only supplies the other end of each
// distance. One face can count several times: kind 28 with sub kind 1 adds to faces[0], to every
// texture slot whose low byte matches, and to every kind slot that lists 28. On an error the sums
// keep what was added so far.
Status measure_block(const ShapeTables& tables, ImageCRef<ms::size> settings, std::size_t part,
                     const BlockEntry& entry, Sums& sums) {
    for (std::uint32_t w = 0; w < entry.face_count; ++w) {
        const std::uint32_t a = tables.face_address(entry.target_face + w);
        const std::uint32_t b = tables.face_address(entry.source_face + w);
        const std::uint8_t kind = ZELK_TRY(shared_table::object_face_byte(tables.faces, a + face_kind_byte));
        const std::uint8_t sub = ZELK_TRY(shared_table::object_face_byte(tables.faces, a + face_sub_kind_byte));
        const std::uint8_t texture = ZELK_TRY(shared_table::object_face_byte(tables.faces, a + face_texture_byte));
        if (kind == class_face_kind && sub >= 1 && sub <= 6) ZELK_TRY(add_face_lengths(tables, a, b, sums.faces[sub - 1]));
        for (std::size_t k = 0; k < texture_classes; ++k)
            if ((settings.u32(part + ms::line_textures + 4 * k) & 0xFF) == texture)
                ZELK_TRY(add_face_lengths(tables, a, b, sums.textures[k]));
        for (std::size_t i = 0; i < kind_classes; ++i) {
            if ((settings.u32(part + ms::line_kinds + 4 * i) & 0xFF) != kind || sub != 1) continue;
            const std::uint32_t vertices = ZELK_TRY(shared_table::object_face_word(tables.faces, a));
            // Added as unsigned, so an overflow wraps instead of being undefined.
            sums.counts[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sums.counts[i]) + vertices);
            ZELK_TRY(add_face_lengths(tables, a, b, sums.kinds[i]));
        }
    }
    return ok();
}

// The shrinkage against the reference, in units of scale: with a scale of 100 and a reference of
// 400, a sum of 300 gives 25, 400 gives 0 and 500 gives -25. A zero reference cannot be divided by
// and gives the marker value instead.
std::int32_t relative(std::int32_t sum, std::int32_t reference, float scale) {
    if (reference == 0) return static_cast<std::int32_t>(no_reference);
    const Value u = scale;
    return (u - (Value(sum) / Value(reference)) * u).i32();
}

void write_sums(ImageRef<ms::size> settings, std::size_t part, const Sums& sums, bool normalise, float scale) {
    const auto put = [&](std::size_t sums_at, std::size_t refs_at, std::size_t k, std::int32_t sum) {
        const std::int32_t value =
            normalise ? relative(sum, settings.i32(part + refs_at + 4 * k), scale) : sum;
        settings.set_i32(part + sums_at + 4 * k, value);
    };
    for (std::size_t k = 0; k < face_classes; ++k) put(ms::face_sums, ms::face_refs, k, sums.faces[k]);
    // Masks all x87 exceptions and sets full precision and rounding to nearest. It is loaded after
    // the face classes, which are worked out under the caller's control word, and is not put back.
    // Moving it could change the rounding of the face sums.
    if (normalise) x87::load_control_word(0x037F);
    for (std::size_t k = texture_classes; k-- > 0;) put(ms::texture_sums, ms::texture_refs, k, sums.textures[k]);
    for (std::size_t i = kind_classes; i-- > 0;) {
        put(ms::kind_sums, ms::kind_refs, i, sums.kinds[i]);
        settings.set_i32(part + ms::kind_counts + 4 * i, sums.counts[i]);
    }
}

// b counts from 1, while the car parts and the lists are indexed from 0. The weights are first
// filled with 0xFFFFFFFF and get their real values only at the very end, so a refusal on the way
// leaves the fill in place; kept_weights keeps it in any case.
Status build_base_list(const ShapeTables& tables, MarksBlock& block, InlineSection<CarRecords>& settings,
                       std::uint32_t b) {
    const std::size_t part = ms::car_part(b - 1);
    std::uint32_t a;
    {
        auto record = settings.write();
        for (std::size_t k = 0; k < 8; ++k) {
            record->set_u32(part + ms::weights + 4 * k, 0xFFFFFFFFu);
            record->set_u32(part + ms::kept_weights + 4 * k, 0xFFFFFFFFu);
        }
        a = record->u32(part + ms::target_object);
    }
    if (a > 255) panic("an object slot past the tables");
    // 357913941 is the largest count whose 12 bytes per point still fit 32 bits (4294967292).
    const std::uint32_t p = object_word(tables.object_points.point_count, a);
    if (p > 357913941u) return lines_refusal(point_count_wraps);
    const std::uint32_t size = 12 * p;
    // Below that bound just one count is caught here: 357913936 points make 4294967232 bytes,
    // which is -64 as a signed word.
    if (static_cast<std::int32_t>(size) == -64) return lines_refusal(list_size_wraps);
    {
        auto record = settings.write();
        std::uint32_t held = record->u32(part + ms::block_memory);
        // Counted before the list is taken, and written back to block_memory, where
        // give_back_base_lists looks for the amount even if a later step refuses.
        memory::count_in(size, &held);
        record->set_u32(part + ms::block_memory, held);
    }
    {
        marks::BasePointList& list = block.base_lists.lists[b - 1];
        // Refuses a list this thread already holds before opening a step on it. The step ends with
        // these braces, ahead of the with() call below that takes the list again.
        if (list.held_by_this_thread()) return lines_refusal(plain_run::reached_again);
        marks::BasePointList::Step step(list);
        step.value() = std::vector<marks::BasePoint>(p);
    }
    block.lines.write()->last_list = b;
    settings.write()->set_u32(part + ms::base_list, b);
    // The number is read back from the settings and checked, since 0 or anything above 8 would
    // index outside the eight lists.
    const std::uint32_t list_number = settings.read()->u32(part + ms::base_list);
    if (list_number < 1 || list_number > 8) return lines_refusal(settings_points_past);
    const std::uint32_t first = object_word(tables.object_points.first_point, a);
    ZELK_TRY(block.base_lists.lists[list_number - 1].with([&](std::vector<marks::BasePoint>& points) -> Status {
        for (std::uint32_t i = 0; i < p; ++i) {
            const auto point =
                ZELK_TRY(shared_table::object_point(tables.points, tables.points_base + 12 * (first + i)));
            // The list was let go after it was sized, so its length is tested again for each
            // point.
            if (i >= points.size()) return lines_refusal(block_points_past);
            points[i] = point;
        }
        return ok();
    }));
    auto record = settings.write();
    const float weights[8] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t k = 0; k < 8; ++k) record->set_f32(part + ms::weights + 4 * k, weights[k]);
    return ok();
}

}  // namespace

Result<std::vector<BlockEntry>> marks_blocks_settings(const ShapeTables& tables, MarksBlock& block, bool collect_all) {
    InlineSection<CarRecords>* settings = ZELK_TRY(lines_settings(block));
    const auto record = settings->read();
    const std::int32_t n = record->i32(ms::car_count);
    if (n > 8) return lines_refusal(too_many_blocks);
    std::vector<BlockEntry> entries;
    // A count of zero or less yields an empty list. One bad block refuses the whole list, not just
    // its own entry.
    for (std::int32_t i = n - 1; i >= 0; --i) {
        const std::size_t part = ms::car_part(static_cast<std::size_t>(i));
        if (!collect_all && record->i32(part + ms::morph_word) == 0) continue;
        const std::uint32_t a = record->u32(part + ms::target_object);
        const std::uint32_t b = record->u32(part + ms::source_object);
        if (a > 0xFF || b > 0xFF) return lines_refusal(block_object_past);
        const std::uint32_t fa = object_word(tables.objects.first_face, a);
        const std::uint32_t fb = object_word(tables.objects.first_face, b);
        const auto count = static_cast<std::int32_t>(object_word(tables.objects.face_count, a));
        // The target's face count is used for both objects, so the source's range is checked with
        // it too. A negative count becomes 0.
        const std::uint32_t c = count < 0 ? 0 : static_cast<std::uint32_t>(count);
        // The first test of each pair catches a wrapped sum. The end may equal 0xC000: first face
        // 0xBFFF with one face passes, with two it is refused.
        if (fa + c < fa || fa + c > 0xC000 || fb + c < fb || fb + c > 0xC000) return lines_refusal(block_faces_past);
        entries.push_back({static_cast<std::uint32_t>(i), fa, fb, c});
    }
    return entries;
}

Status add_face_lengths(const ShapeTables& tables, std::uint32_t face_a, std::uint32_t face_b, std::int32_t& sum) {
    const std::uint32_t n = ZELK_TRY(shared_table::object_face_word(tables.faces, face_a));
    // The vertex count comes from face A alone; face B is read to the same length.
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t pa = ZELK_TRY(shared_table::object_face_word(tables.faces, face_a + 16 + 16 * k));
        const std::uint32_t pb = ZELK_TRY(shared_table::object_face_word(tables.faces, face_b + 16 + 16 * k));
        const auto p = ZELK_TRY(shared_table::object_point(tables.points, tables.points_base + 12 * pa));
        const auto q = ZELK_TRY(shared_table::object_point(tables.points, tables.points_base + 12 * pb));
        Value d[3];
        for (std::size_t c = 0; c < 3; ++c)
            d[c] = Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(p[c]) - static_cast<std::uint32_t>(q[c])));
        const Value length = x87::sqrt((d[0] * d[0] + (d[1] * d[1] + d[2] * d[2])).f64());
        // Rounded to an integer after every vertex, not once at the end: under rounding to
        // nearest, three distances of 0.4 leave the sum at 0, although they total 1.2.
        sum = (length + Value(sum)).i32();
    }
    return ok();
}

Status run_lines(const ShapeTables& tables, MarksBlock& block) {
    const bool collect_all = block.lines.read()->collect_all != 0;
    const std::vector<BlockEntry> entries = ZELK_TRY(marks_blocks_settings(tables, block, collect_all));
    // Cleared once the blocks are listed, then set again only by a run that leaves unmorphed
    // blocks out, so the set-up's measure leaves it at 0.
    block.lines.write()->lines_changed = 0;
    InlineSection<CarRecords>* settings = ZELK_TRY(lines_settings(block));
    const bool normalise = block.lines.read()->normalise != 0;
    auto record = settings->write();
    const auto cars = static_cast<std::uint32_t>(record->i32(ms::car_count));
    for (const BlockEntry& entry : entries) {
        if (entry.block >= cars) return ok();
        if (!collect_all) block.lines.write()->lines_changed = 1;
        const std::size_t part = ms::car_part(entry.block);
        Sums sums;
        const Status measured = measure_block(tables, *record, part, entry, sums);
        if (!measured) {
            // A failed measure still stores its partial sums, raw and without touching the control
            // word, and the remaining blocks are not measured.
            write_sums(*record, part, sums, false, 0.0f);
            return measured;
        }
        write_sums(*record, part, sums, normalise, block.line_scale);
    }
    return ok();
}

Status set_up_lines(const ShapeTables& tables, MarksBlock& block) {
    // The lists are dropped; what counts is the checking, which ends the set-up on a bad block
    // before any flag changes.
    ZELK_TRY(marks_blocks_settings(tables, block, true));
    ZELK_TRY(marks_blocks_settings(tables, block, true));
    {
        auto lines = block.lines.write();
        lines->collect_all = 1;
        lines->normalise = 0;
    }
    ZELK_TRY(run_lines(tables, block));
    InlineSection<CarRecords>* settings = ZELK_TRY(lines_settings(block));
    const std::int32_t n = std::min(settings->read()->i32(ms::car_count), 8);
    {
        auto record = settings->write();
        for (std::int32_t i = n - 1; i >= 0; --i) {
            const std::size_t part = ms::car_part(static_cast<std::size_t>(i));
            // Moves the raw sums into the references and clears them. A class that measured 0 gets
            // a zero reference, so later runs report the marker value for it. The vertex counts
            // are not moved.
            const auto keep = [&](std::size_t sums_at, std::size_t refs_at, std::size_t count) {
                for (std::size_t k = 0; k < count; ++k) {
                    record->set_i32(part + refs_at + 4 * k, record->i32(part + sums_at + 4 * k));
                    record->set_i32(part + sums_at + 4 * k, 0);
                }
            };
            keep(ms::face_sums, ms::face_refs, face_classes);
            keep(ms::texture_sums, ms::texture_refs, texture_classes);
            keep(ms::kind_sums, ms::kind_refs, kind_classes);
        }
    }
    {
        // Switched only after the references are stored: a relative measure taken earlier would
        // divide by old values.
        auto lines = block.lines.write();
        lines->collect_all = 0;
        lines->normalise = 1;
    }
    for (std::int32_t b = n; b >= 1; --b) ZELK_TRY(build_base_list(tables, block, *settings, static_cast<std::uint32_t>(b)));
    return ok();
}

// Settles the memory count only; the point vectors themselves are not touched. All eight cars are
// visited whatever the car count, and zeroing the word makes a second call count out 0.
void give_back_base_lists(MarksBlock& block) {
    const auto handover = block.handover.read();
    if (handover->settings == nullptr) return;
    auto record = handover->settings->write();
    for (std::size_t car = 0; car < 8; ++car) {
        const std::size_t part = ms::car_part(car);
        std::uint32_t held = record->u32(part + ms::block_memory);
        memory::count_out(held, &held);
        record->set_u32(part + ms::block_memory, 0);
    }
}

}  // namespace zelk::effects::lines
