/*
 * Sets up the carousel record for the kind that the record already holds. A fixed kind is turned
 * from its table row into a list of operations, which one interpreter runs over the record and the
 * drawing words. The car kinds write their entries directly, then run a shared tail of operations
 * through the same interpreter. Nothing is undone on a refusal, so the record then keeps whatever
 * was written before it.
 */
#include "scene/loading/carousel.hpp"

#include <initializer_list>
#include <vector>

#include "fatal/refuse.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {
namespace {

using Op = CarouselOp;

constexpr std::uint32_t description_base = 0xCA000000;
// The reader's -1 as an unsigned word. It is tested before the handle's top byte, which it would
// fail.
constexpr std::uint32_t end_of_list = 0xFFFFFFFF;

using Placement = std::array<std::int32_t, 4>;
constexpr Placement place_a{136384, -49152, 225024, 131072};
constexpr Placement place_b{144832, -49152, 162048, 131072};
constexpr Placement place_c{120000, -12288, 216832, 118784};
constexpr Placement place_d{224192, -49152, 389120, 131072};

// One kind's program as the rows it is made of: its item words, its objects and how many are in
// use, and where it stands. Every program clears the items first, draws with word 13 = 16 (14 for
// kind 1) and ends with the further words and the byte cleared and its placement.
struct KindProgram {
    std::uint8_t kind;
    // An initializer_list refers to its numbers without owning them. Here they last as long as the
    // static table; a row built inside a function and returned would be left pointing at numbers
    // that are gone.
    std::initializer_list<std::int32_t> items;
    std::int32_t draw_word;
    std::initializer_list<std::int32_t> entries;
    // Kept apart from the entries because it can be lower than their number: kind 19 writes seven
    // entries and kind 20 six, and both have a count of 5.
    std::int32_t count;
    Placement placement;
};

// Kinds 11 to 14 have no row, which is what sends them on to the switch in set_up_carousel. A row
// may have up to eight items, as kind 7 does; the interpreter refuses a ninth.
const KindProgram kind_programs[] = {
    {0, {11, 12, 5, 7, 8, 9}, 16, {615, 617, 629, 610, 621}, 5, place_a},
    {1, {6, 4, 19, 17, 14}, 14, {609, 607, 632, 630, 619, 621}, 6, place_c},
    {2, {5, 16}, 16, {624, 612, 623, 613, 620, 621}, 6, place_a},
    {3, {20, 14, 7}, 16, {635, 617, 621}, 3, place_a},
    {4, {16, 5}, 16, {624, 612, 621}, 3, place_a},
    {5, {0, 2, 3, 5}, 16, {601, 602, 603, 604, 605, 606, 621}, 7, place_a},
    {6, {21, 22, 8, 9, 5}, 16, {637, 636, 611, 621}, 4, place_a},
    {7, {16, 17, 13, 10, 8, 23, 5, 15}, 16, {634, 616, 618, 614, 611, 633, 611, 616, 621}, 9, place_b},
    {8, {16, 5}, 16, {624, 625, 626, 627, 621}, 5, place_b},
    {9, {24, 23, 14, 18, 5}, 16, {628, 638, 619, 631, 621}, 5, place_b},
    {10, {15, 12, 13, 7, 7, 19, 18}, 16, {622, 617, 618, 635, 610, 633, 631, 639}, 8, place_b},
    {15, {15, 13, 7, 5}, 16, {622, 618, 635, 610, 621}, 5, place_b},
    {16, {1, 13, 7, 5}, 16, {640, 618, 618, 610, 621}, 5, place_b},
    {17, {10, 8, 5, 25, 16}, 16, {621, 614, 611, 651, 652, 653, 654, 634, 611}, 9, place_b},
    {18, {11, 14, 16, 5}, 16, {615, 619, 624, 621}, 4, place_a},
    {19, {15, 12, 13, 7, 7, 19, 18}, 16, {622, 618, 635, 610, 633, 631, 639}, 5, place_b},
    {20, {15, 12, 13, 7, 7, 19, 18}, 16, {622, 618, 635, 610, 633, 631}, 5, place_b},
    {21, {5, 16}, 16, {624, 612, 623, 613, 620, 626, 627, 621}, 8, place_a},
};

void add_ending(std::vector<Op>& ops, const Placement& placement) {
    ops.push_back({Op::FurtherA, 0, 0});
    ops.push_back({Op::FurtherB, 0, 0});
    ops.push_back({Op::ClearByte, 0, 0});
    // Counts on Place1 to Place4 standing next to each other in the enum: w = 2 gives Place3. The
    // interpreter subtracts Place1 to get the word back, so both depend on that order.
    for (std::size_t w = 0; w < 4; ++w) ops.push_back({static_cast<Op::Code>(Op::Place1 + w), 0, placement[w]});
}

// Items and entries are each numbered from 0. Kind 3, with three items and three entries, becomes
// 16 operations: the clear, 3 items, the drawing word, 3 entries, the count and the 7 of the
// ending.
std::vector<Op> ops_of(const KindProgram& program) {
    std::vector<Op> ops{{Op::ClearItems, 0, 0}};
    std::uint64_t i = 0;
    for (const std::int32_t item : program.items) ops.push_back({Op::Item, i++, item});
    ops.push_back({Op::DrawWord, 13, program.draw_word});
    i = 0;
    for (const std::int32_t entry : program.entries) ops.push_back({Op::Entry, i++, entry});
    ops.push_back({Op::Count, 0, program.count});
    add_ending(ops, program.placement);
    return ops;
}

// Built on the first call and kept. It has no item clear, so the car kinds leave the item words as
// they find them.
const std::vector<Op>& car_tail() {
    static const std::vector<Op> tail = [] {
        std::vector<Op> ops;
        add_ending(ops, place_d);
        ops.push_back({Op::DrawWord, 15, 4351});
        ops.push_back({Op::DrawWord, 11, -106496});
        return ops;
    }();
    return tail;
}

// The word number is a template argument of the slot's setter and must be known at compile time,
// so the switch maps the run-time index to the three words in use.
Status set_draw_word(race::PlainSlot& plain, std::uint64_t word, std::int32_t value) {
    // A negative value keeps its bit pattern: -106496 is passed as 0xFFFE6000.
    const auto v = static_cast<std::uint32_t>(value);
    switch (word) {
        case 11: race::plain_slot::set_draw_word<11>(plain, v); return ok();
        case 13: race::plain_slot::set_draw_word<13>(plain, v); return ok();
        case 15: race::plain_slot::set_draw_word<15>(plain, v); return ok();
        default: return Error::bad_input("a drawing word the carousel does not set");
    }
}

// Word 13 differs between the car kinds (15 for kind 11, 12 for the others), so it is set here and
// not in the shared tail.
Status run_tail(CarouselContext& context, CarouselRecord& record, std::int32_t draw_word) {
    ZELK_TRY(set_draw_word(context.plain, 13, draw_word));
    return run_carousel_ops(context, record, car_tail(), false);
}

// Fills the carousel from the current car list: each entry's car kind's object, up to the end.
Status fill_from_list(CarouselContext& context, CarouselRecord& record, std::int8_t list, std::int32_t draw_word) {
    record.list_kind = static_cast<std::uint8_t>(list);
    for (std::uint64_t i = 0;; ++i) {
        const std::uint32_t handle = ZELK_TRY(context.cars.next_entry(i));
        if (handle == end_of_list) {
            record.count = static_cast<std::uint32_t>(i);
            // A list of three cars gives a count of 3 and a last index of 2; an empty one gives 0
            // and -1.
            context.last_index = static_cast<std::int32_t>(i) - 1;
            return run_tail(context, record, draw_word);
        }
        // 0xCA000005 names description 5. Another top byte, or a number from 34 up, is refused
        // before the description is looked up.
        if ((handle & 0xFF000000u) != description_base || (handle & 0x00FFFFFFu) > 33)
            return Error::bad_input(std::string(bad_car_handle));
        const std::uint32_t kind = context.cars.car_kind_of(handle & 0x00FFFFFFu);
        if (kind > 34) return Error::bad_input(std::string(car_past_kinds));
        // Comes after the end test, so a list of exactly 256 cars fits and the 257th is refused.
        if (i >= record.entries.size()) return Error::bad_input("a carousel entry past its 256");
        record.entries[i] = context.cars.object_of_kind(kind);
    }
}

// Reads no car list: the six object numbers are written as they stand, with the count and last
// index that a list of six would give.
Status fixed_cars(CarouselContext& context, CarouselRecord& record) {
    record.list_kind = 4;
    constexpr std::uint32_t objects[] = {405, 409, 415, 421, 429, 445};
    for (std::size_t i = 0; i < std::size(objects); ++i) record.entries[i] = objects[i];
    record.count = 6;
    context.last_index = 5;
    return run_tail(context, record, 12);
}

// Kind 14: the list's entries walked while they exist; a list of one entry has that entry looked
// up in the car list tables directly.
Status walk_second_form(CarouselContext& context) {
    // Starts at 1, so i is still 1 after the loop just when entry 1 is the end mark; entry 0 is
    // then fetched separately. The limit of 256 ends the walk of a list without an end mark.
    std::uint64_t i = 1;
    for (; i < 256; ++i) {
        const std::uint32_t entry = ZELK_TRY(context.cars.next_entry(i));
        if (entry == end_of_list) break;
    }
    if (i == 1) {
        const std::uint32_t first = ZELK_TRY(context.cars.next_entry(0));
        // The value found is not used; what matters is whether the entry is in the tables at all.
        auto found = context.cars.look_up_entry(first);
        if (!found.ok()) return Error::bad_input(std::string(entry_of_car_list));
    }
    return ok();
}

}  // namespace

Status run_carousel_ops(CarouselContext& context, CarouselRecord& record, std::span<const CarouselOp> ops,
                        bool in_kind_program) {
    for (const Op& op : ops) {
        switch (op.code) {
            case Op::Item:
                if (op.index >= record.items.size()) return Error::bad_input("an item word past the eight");
                record.items[op.index] = op.value;
                break;
            case Op::Entry:
                if (op.index >= record.entries.size()) return Error::bad_input("a carousel entry past its 256");
                record.entries[op.index] = static_cast<std::uint32_t>(op.value);
                break;
            case Op::Count: record.count = static_cast<std::uint32_t>(op.value); break;
            case Op::FurtherA: record.further[0] = op.value; break;
            case Op::FurtherB: record.further[1] = op.value; break;
            case Op::Place1: case Op::Place2: case Op::Place3: case Op::Place4:
                // Place1 writes word 0 and Place4 word 3.
                record.placement[op.code - Op::Place1] = op.value;
                break;
            case Op::DrawWord: ZELK_TRY(set_draw_word(context.plain, op.index, op.value)); break;
            case Op::ClearByte: record.cleared_byte = 0; break;
            case Op::ClearItems:
                // A clear in the cars' tail would be a mistake in the tables and not bad input, so
                // it goes to fatal::refuse and does not come back as an error.
                if (!in_kind_program) fatal::refuse("scene::set_up_carousel", tail_without_fill);
                // Items a program does not name stay -1: kind 2 gives two, so words 2..7 are -1.
                // The clear has to run before the items or it would wipe them.
                record.items.fill(-1);
                break;
        }
    }
    return ok();
}

Status set_up_carousel(CarouselContext& context, std::int8_t list) {
    // The record is opened for writing once and held until the return; the helpers are handed the
    // reference and do not open it again.
    auto held = context.carousel.write();
    CarouselRecord& record = *held;
    const std::uint8_t kind = record.kind;
    for (const KindProgram& program : kind_programs) {
        if (program.kind != kind) continue;
        const std::vector<Op> ops = ops_of(program);
        return run_carousel_ops(context, record, ops, true);
    }
    switch (kind) {
        case 11:
            ZELK_TRY(context.cars.choose_list(0, false));
            return fill_from_list(context, record, 0, 15);
        case 12:
            return fixed_cars(context, record);
        case 13:
        case 14:
            if (list < 0) return Error::bad_input(std::string(no_car_list));
            // The choice comes before the walk and the fill because both read whichever list is
            // current. Kind 14 asks for the second form, and its walk takes the place of the full
            // check.
            ZELK_TRY(context.cars.choose_list(list, kind == 14));
            if (kind == 14) ZELK_TRY(walk_second_form(context));
            return fill_from_list(context, record, list, 12);
        default:
            return Error::bad_input(std::string(menu_without_list));
    }
}

}  // namespace zelk::scene
