#include "zelk/core/race/plain_slot.hpp"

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

PlainHold::~PlainHold() {
    if (!flag_) return;
    store_flag(flag_, writer_ ? 0 : load_flag(flag_) - 1);
}

PlainSlot::PlainSlot(std::uint8_t option) {
    bytes_.set_i32(word<PlainCell::StateWords>(49), -1);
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

void PlainSlot::borrow_reader(PlainCell cell, std::source_location where) {
    std::int64_t flag = flag_value(cell);
    session::BorrowFlag check = flag < 0 ? -1 : 0;  // the counter itself may pass a pointer's width
    session::borrow_for_reading(check, where);
    store_flag(this->flag(cell), flag + 1);
}

void PlainSlot::borrow_writer(PlainCell cell, std::source_location where) {
    session::BorrowFlag check = flag_value(cell) == 0 ? 0 : 1;
    session::borrow_for_writing(check, where);
    store_flag(flag(cell), -1);
}

namespace {
// Byte offset of entry n of a list, checked against the list's room.
std::size_t list_entry_at(std::size_t list, std::size_t room, std::size_t n, const char* past) {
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

void refresh_copy(PlainSlot& copy, PlainSlot& live) {
    copy.set_option(live.option());
    for (std::size_t n = 0; n < plain_cell_count; ++n) {
        auto cell = static_cast<PlainCell>(n);
        const PlainCellPlace& place = plain_cells[n];
        if (live.flag_value(cell) < 0) panic(std::string(session::already_mutably_borrowed));
        if (copy.flag_value(cell) != 0) panic(std::string(session::already_borrowed));
        std::size_t at = place.flag_at + 8;
        if (cell == PlainCell::Car) {
            physics::Car::clone(physics::CarRef(copy.bytes_.data() + at), physics::CarCRef(live.bytes_.data() + at));
        } else {
            copy.bytes_.put_bytes(at, live.bytes_.bytes(at, place.payload));
        }
    }
}

void merge_plain_slot(PlainSlot& live, const PlainSlot& copy, const PlainSlot& base) {
    const std::uint32_t drawn = live.bytes_.u32(plain_slot::cars_drawn) + copy.bytes_.u32(plain_slot::cars_drawn) -
                                base.bytes_.u32(plain_slot::cars_drawn);
    for (std::size_t n = 0; n < plain_cell_count; ++n) {
        const auto cell = static_cast<PlainCell>(n);
        if (live.flag_value(cell) != 0) panic(std::string(session::already_borrowed));
        const std::size_t at = plain_cells[n].flag_at + 8, size = plain_cells[n].payload;
        std::size_t k = 0;
        for (; k + 4 <= size; k += 4)
            if (copy.bytes_.u32(at + k) != base.bytes_.u32(at + k)) live.bytes_.set_u32(at + k, copy.bytes_.u32(at + k));
        for (; k < size; ++k)
            if (copy.bytes_.u8(at + k) != base.bytes_.u8(at + k)) live.bytes_.set_u8(at + k, copy.bytes_.u8(at + k));
    }
    live.bytes_.set_u32(plain_slot::cars_drawn, drawn);
}

}  // namespace zelk::race
