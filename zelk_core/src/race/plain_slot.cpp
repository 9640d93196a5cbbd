/*
 * Keeps a slot's cells in one block of bytes, each cell's payload lying 8 bytes after its 64-bit
 * borrow counter. A counter is 0 when free, positive for its readers and -1 for a writer; the
 * borrow calls set it and the hold's destructor gives it back. For work on a copy, refresh_copy
 * brings the copy level with the live slot, and merge_plain_slot later writes back just what
 * differs from a base slot. The merge is driven by a table of units that must match the cells'
 * layout and order.
 */
#include "zelk/core/race/plain_slot.hpp"

#include <cstring>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/car_places.hpp"

namespace zelk::race {

namespace {

std::int64_t load_flag(const std::uint8_t* flag) {
    return ImageCRef<8>(flag).i64(0);
}
void store_flag(std::uint8_t* flag, std::int64_t value) {
    ImageRef<8>(flag).set_i64(0, value);
}

// Byte offset of 32-bit word n in cell C's payload. Nothing here checks n against the payload's
// length.
template <PlainCell C>
std::size_t word(std::size_t n) {
    return payload_at(C) + n * 4;
}

void init_camera(Image<plain_slot::size>& bytes, PlainCell camera) {
    std::size_t at = payload_at(camera);
    bytes.set_f32(at + 11 * 4, 8.0f);
    bytes.set_f32(at + 12 * 4, 64.0f);
    bytes.set_f32(at + 13 * 4, 384.0f);
    bytes.set_f32(at + 22 * 4, 128.0f);
    bytes.set_u32(at + 27 * 4, 1);
}

}  // namespace

// A writer was alone, so its release sets the counter straight to 0. A reader takes off its own
// share: with two readers the counter goes from 2 to 1. A hold without a flag releases nothing.
PlainHold::~PlainHold() {
    if (!flag_) return;
    store_flag(flag_, writer_ ? 0 : load_flag(flag_) - 1);
}

PlainSlot::PlainSlot(std::uint8_t option) {
    bytes_.set_i32(word<PlainCell::StateWords>(49), -1);
    // In blocks of sixteen words, these indices all fall on a 4 by 4 diagonal. Words 48, 53, 58
    // and 63 fill the fourth block's diagonal; the first three blocks get one diagonal word each
    // (0, 21, 42) and their last word (15, 31, 47).
    for (std::size_t n : {0, 15, 21, 31, 42, 47, 48, 53, 58, 63}) bytes_.set_f32(word<PlainCell::MatrixWords>(n), 1.0f);
    bytes_.set_u32(payload_at(PlainCell::ByteTable) + 1024 + 4, 256);
    blocks::init_car(bytes_.all_mut().subspan(payload_at(PlainCell::Car)).first<blocks::car_size>());
    bytes_.set_u32(word<PlainCell::PolygonState>(2), 799);
    bytes_.set_u32(word<PlainCell::PolygonState>(3), 599);
    bytes_.set_u32(word<PlainCell::CourseView>(1026), 0x80000000u);
    bytes_.set_u32(word<PlainCell::CourseView>(1027), 0x80000000u);
    init_camera(bytes_, PlainCell::Camera);
    init_camera(bytes_, PlainCell::SecondCamera);
    set_option(option);
}

// Only the counter's sign goes into the check, and the counter is raised after the check returns,
// so a refused borrow leaves it as it was. The source location passed along is the caller's.
void PlainSlot::borrow_reader(PlainCell cell, std::source_location where) {
    std::int64_t flag = flag_value(cell);
    session::BorrowFlag check = flag < 0 ? -1 : 0;  // the counter itself may pass a pointer's width
    session::borrow_for_reading(check, where);
    store_flag(this->flag(cell), flag + 1);
}

void PlainSlot::borrow_writer(PlainCell cell, std::source_location where) {
    // Readers and a writer both block a new writer, so any counter other than 0 becomes 1 for the
    // check.
    session::BorrowFlag check = flag_value(cell) == 0 ? 0 : 1;
    session::borrow_for_writing(check, where);
    store_flag(flag(cell), -1);
}

namespace {
// Byte offset of entry n of a list, checked against the list's room.
std::size_t list_entry_at(std::size_t list, std::size_t room, std::size_t n, const char* past) {
    // Entries are 8 bytes, a key word and then an item word, so entry 3 starts 24 bytes into the
    // list. An n equal to the room is already past it.
    if (n >= room) panic(past);
    return list + n * 8;
}
}  // namespace

PlainSlot::Entry PlainSlot::depth_entry(std::size_t n) const {
    const std::size_t at = list_entry_at(plain_slot::depth_list, plain_slot::depth_room, n, "a depth list entry past its room");
    return {bytes_.u32(at), bytes_.u32(at + 4)};
}

void PlainSlot::set_depth_entry(std::size_t n, Entry entry) {
    const std::size_t at = list_entry_at(plain_slot::depth_list, plain_slot::depth_room, n, "a depth list entry past its room");
    bytes_.set_u32(at, entry.key);
    bytes_.set_u32(at + 4, entry.item);
}

PlainSlot::Entry PlainSlot::sort_entry(std::size_t n) const {
    const std::size_t at = list_entry_at(plain_slot::sort_list, plain_slot::sort_room, n, "a sort list entry past its room");
    return {bytes_.u32(at), bytes_.u32(at + 4)};
}

void PlainSlot::set_sort_entry(std::size_t n, Entry entry) {
    const std::size_t at = list_entry_at(plain_slot::sort_list, plain_slot::sort_room, n, "a sort list entry past its room");
    bytes_.set_u32(at, entry.key);
    bytes_.set_u32(at + 4, entry.item);
}

// Copies the option and then the payloads, cell by cell. The live cell may have readers but no
// writer, while the copy's cell must be wholly free. A panic part way leaves the earlier cells
// already refreshed.
void refresh_copy(PlainSlot& copy, PlainSlot& live) {
    copy.set_option(live.option());
    for (std::size_t n = 0; n < plain_cell_count; ++n) {
        auto cell = static_cast<PlainCell>(n);
        const PlainCellPlace& place = plain_cells[n];
        if (live.flag_value(cell) < 0) panic(std::string(session::already_mutably_borrowed));
        if (copy.flag_value(cell) != 0) panic(std::string(session::already_borrowed));
        // Starting past the counter keeps each slot's own borrow state out of the copy.
        std::size_t at = place.flag_at + 8;
        if (cell == PlainCell::Car) {
            physics::Car::clone(physics::CarRef(copy.bytes_.data() + at), physics::CarCRef(live.bytes_.data() + at));
        } else {
            copy.bytes_.put_bytes(at, live.bytes_.bytes(at, place.payload));
        }
    }
}

namespace {

// The units a cell's payload is merged in, each compared by its bits and written whole.
enum class Unit : std::uint8_t {
    Word,
    Byte,
    Optional,      // a tag word (present when not 0), then a value word
    OptionalBit0,  // as Optional, present when bit 0 of the tag is set
    ThreeWay,      // a tag word 0, 1 or 2, then a value word only tag 2 carries
    // The 16-byte and 80-byte items are compared as a whole, so one changed byte carries the
    // entire item over.
    Item16,
    Item80,
};
constexpr std::size_t unit_size(Unit unit) {
    switch (unit) {
        case Unit::Word: return 4;
        case Unit::Byte: return 1;
        case Unit::Optional:
        case Unit::OptionalBit0:
        case Unit::ThreeWay: return 8;
        case Unit::Item16: return 16;
        case Unit::Item80: return 80;
    }
    // Only a value outside the enum gets here.
    return 0;
}

// The count is in units, not bytes: one Optional covers 8 bytes, a tag and its value.
struct UnitRun {
    Unit unit;
    std::size_t count;
};
using CellUnits = std::array<UnitRun, 4>;  // runs in payload order; a count of 0 ends them

// The car's byte fields lie in its last 28 bytes.
constexpr std::size_t car_bytes_from = 3368;

// Each cell's units, in the cells' declared order.
constexpr std::array<CellUnits, plain_cell_count> cell_units = {{
    {{{Unit::Byte, 4096}, {Unit::Word, 4}}},                              // fog
    {{{Unit::Optional, 1}, {Unit::Word, 4145}, {Unit::Byte, 2}}},         // drawing
    {{{Unit::OptionalBit0, 1}, {Unit::Word, 33}, {Unit::Byte, 1}}},       // render state
    {{{Unit::Word, 56}, {Unit::Byte, 3}}},                                // state words
    {{{Unit::Word, 123}}},                                                // frame counts
    {{{Unit::Word, 273}}},                                                // matrix words
    {{{Unit::Word, 20}, {Unit::Byte, 12}}},                               // polygon state
    {{{Unit::Word, 17}}},                                                 // shadow words
    {{{Unit::Word, 32}}},                                                 // point records
    {{{Unit::Word, 6}, {Unit::Byte, 1}}},                                 // view extras
    {{{Unit::Word, 26}}},                                                 // view cell
    {{{Unit::Word, 1028}}},                                               // course-view table
    {{{Unit::Byte, 1024}, {Unit::Word, 2}}},                              // byte table
    {{{Unit::Word, 18}}},                                                 // clip words
    {{{Unit::Item80, 1}, {Unit::Item16, 16}, {Unit::Word, 1539}}},        // lamps
    {{{Unit::Word, 12}}},                                                 // car-draw words
    {{{Unit::Word, 37}}},                                                 // view matrices
    {{{Unit::Word, 28}}},                                                 // camera (merged in its record's order)
    {{{Unit::Word, 28}}},                                                 // second camera
    {{{Unit::Optional, 1}, {Unit::ThreeWay, 1}, {Unit::Word, (car_bytes_from - 16) / 4},
      {Unit::Byte, blocks::car_size - car_bytes_from}}},                  // car
}};

// Adds up each cell's runs and compares the sum with the payload's size. The fog cell, for
// instance, comes to 4096 + 4 * 4 = 4112 bytes.
constexpr bool units_cover_cells() {
    for (std::size_t n = 0; n < plain_cell_count; ++n) {
        std::size_t total = 0;
        for (const UnitRun& run : cell_units[n]) total += unit_size(run.unit) * run.count;
        if (total != plain_cells[n].payload) return false;
    }
    return true;
}
// A payload that changes size without its runs stops the build here. The check sees sizes only, so
// a wrong order of runs or cells with equal totals would still pass.
static_assert(units_cover_cells());

std::uint32_t word_of(const std::uint8_t* at) {
    return ImageCRef<4>(at).u32(0);
}

// Two absent optionals are the same whatever their value words hold, and the value is compared
// only when both are present. Under OptionalBit0, tags 1 and 3 both mean present and count as
// equal. ThreeWay compares its tags exactly and looks at the value only for tag 2.
bool same_unit(Unit unit, const std::uint8_t* worker, const std::uint8_t* base) {
    switch (unit) {
        case Unit::Optional:
        case Unit::OptionalBit0: {
            auto present = [unit](std::uint32_t tag) { return unit == Unit::Optional ? tag != 0 : (tag & 1) != 0; };
            const bool w = present(word_of(worker)), b = present(word_of(base));
            return w == b && (!w || word_of(worker + 4) == word_of(base + 4));
        }
        case Unit::ThreeWay: {
            const std::uint32_t tag = word_of(worker);
            return tag == word_of(base) && (tag != 2 || word_of(worker + 4) == word_of(base + 4));
        }
        // Comparing bits rather than floats means that 0.0 and -0.0 differ, while a NaN with
        // unchanged bits counts as unchanged.
        default: return std::memcmp(worker, base, unit_size(unit)) == 0;
    }
}

// Writes every unit of the payload where the worker differs from the base.
void merge_payload(std::size_t cell, std::uint8_t* live, const std::uint8_t* worker, const std::uint8_t* base) {
    // The offset carries on from one run into the next, so the runs must be listed in payload
    // order.
    std::size_t at = 0;
    for (const UnitRun& run : cell_units[cell]) {
        const std::size_t size = unit_size(run.unit);
        for (std::size_t k = 0; k < run.count; ++k, at += size)
            if (!same_unit(run.unit, worker + at, base + at)) std::memcpy(live + at, worker + at, size);
    }
}

// The camera record's words in their declared order.
constexpr std::array<std::size_t, 28> camera_word_order = [] {
    std::array<std::size_t, 28> order{};
    std::size_t k = 0;
    // The three loops give 16, 6 and 6 words, so each of the 28 words is visited exactly once.
    for (std::size_t w = 6; w <= 21; ++w) order[k++] = w;
    for (std::size_t w = 0; w <= 5; ++w) order[k++] = w;
    for (std::size_t w = 22; w <= 27; ++w) order[k++] = w;
    return order;
}();

// Other readers are allowed here; only a writer stops the merge.
void check_readable(const PlainSlot& slot, PlainCell cell) {
    if (slot.flag_value(cell) < 0) panic(std::string(session::already_mutably_borrowed));
}
void check_free(const PlainSlot& slot, PlainCell cell) {
    if (slot.flag_value(cell) != 0) panic(std::string(session::already_borrowed));
}

}  // namespace

// The visit, when one is given, is called for each word before it is compared, changed or not.
// Only words where the worker differs from the base are written, so live changes to the other
// words survive.
void merge_camera_record(ImageRef<camera_record_size> live, ImageCRef<camera_record_size> worker,
                         ImageCRef<camera_record_size> base, const CameraWordVisit& visit) {
    for (std::size_t w : camera_word_order) {
        if (visit) visit(w);
        if (worker.u32(w * 4) != base.u32(w * 4)) live.set_u32(w * 4, worker.u32(w * 4));
    }
}

// Merges the worker's copy into the live slot against the base. A unit the worker left as in the
// base keeps its live value; a unit it changed replaces the live one, even if that changed too.
// With base 5, worker 9 and live 7, the result is 9.
void merge_plain_slot(PlainSlot& live, const PlainSlot& copy, const PlainSlot& base) {
    // A count is summed, not replaced, so that both sides' additions survive: live 10, copy 7 and
    // base 4 give 13. Unsigned arithmetic makes a wrap part way harmless.
    const std::uint32_t drawn = live.bytes_.u32(plain_slot::cars_drawn) + copy.bytes_.u32(plain_slot::cars_drawn) -
                                base.bytes_.u32(plain_slot::cars_drawn);
    for (std::size_t n = 0; n < plain_cell_count; ++n) {
        const auto cell = static_cast<PlainCell>(n);
        const std::size_t at = plain_cells[n].flag_at + 8;
        // The car cell takes the live borrow first and merges in place; the other cells copy the
        // worker's and the base's payloads aside before the live cell is taken.
        if (cell == PlainCell::Car) check_free(live, cell);
        check_readable(copy, cell);
        check_readable(base, cell);
        if (cell != PlainCell::Car) check_free(live, cell);
        // All three pointers use the same offset, as the three slots share one layout.
        std::uint8_t* target = live.bytes_.data() + at;
        const std::uint8_t* worker = copy.bytes_.data() + at;
        const std::uint8_t* kept = base.bytes_.data() + at;
        if (cell == PlainCell::Camera || cell == PlainCell::SecondCamera) {
            merge_camera_record(ImageRef<camera_record_size>(target), ImageCRef<camera_record_size>(worker),
                                ImageCRef<camera_record_size>(kept));
        } else {
            merge_payload(n, target, worker, kept);
        }
    }
    // Stored after the last cell, so a panic on a borrowed cell leaves the old count, though
    // earlier cells are already merged.
    live.bytes_.set_u32(plain_slot::cars_drawn, drawn);
}

}  // namespace zelk::race
