// The plain slot: the race's plain variables that a frame's 3D drawing reads and writes, in one
// byte record of fixed layout. Twenty cells, each a signed 64-bit borrow flag followed by its
// payload, two entry lists without a flag and an option byte. The game thread keeps the live
// slot; each scene worker draws with a copy refreshed from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string_view>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::race {

enum class PlainCell : std::uint8_t {
    Fog,
    Drawing,
    RenderState,
    StateWords,
    FrameCounts,
    MatrixWords,
    PolygonState,  // the view group: polygon state, shadow words, point records, view extras, view cell
    ShadowWords,
    PointRecords,
    ViewExtras,
    ViewCell,
    CourseView,
    ByteTable,
    ClipWords,
    Lamps,
    CarDraw,
    ViewMatrices,
    Camera,
    SecondCamera,
    Car,
};
inline constexpr std::size_t plain_cell_count = 20;

struct PlainCellPlace {
    std::string_view name;
    std::size_t flag_at;  // the payload follows the 8-byte flag
    std::size_t payload;
};

inline constexpr std::size_t camera_record_size = 28 * 4;

// In declared order, which the refresh copy and the merge follow.
inline constexpr std::array<PlainCellPlace, plain_cell_count> plain_cells{{
    {"fog", 71640, 4096 + 4 * 4},
    {"drawing", 75760, 2 * 4 + 4145 * 4 + 2},
    {"render state", 92360, 2 * 4 + 33 * 4 + 1},
    {"state words", 160, 56 * 4 + 3},
    {"frame counts", 92512, 123 * 4},
    {"matrix words", 400, 273 * 4},
    {"polygon state", 93208, 20 * 4 + 4 + 8},  // the two bytes, two of padding, the eight
    {"shadow words", 93016, 17 * 4},
    {"point records", 93312, 32 * 4},
    {"view extras", 93448, 6 * 4 + 1},
    {"view cell", 93096, 26 * 4},
    {"course-view table", 93488, 1028 * 4},
    {"byte table", 1504, 1024 + 2 * 4},
    {"clip words", 2544, 18 * 4},
    {"lamps", 97608, 80 + 16 * 16 + 1539 * 4},
    {"car-draw words", 104112, 12 * 4},
    {"view matrices", 0, 37 * 4},
    {"camera", 104168, camera_record_size},
    {"second camera", 104288, camera_record_size},
    {"car", 2624, blocks::car_size},
}};

constexpr const PlainCellPlace& plain_cell(PlainCell cell) {
    return plain_cells[static_cast<std::size_t>(cell)];
}
constexpr std::size_t payload_at(PlainCell cell) {
    return plain_cell(cell).flag_at + 8;
}
template <PlainCell C>
inline constexpr std::size_t payload_size = plain_cell(C).payload;

namespace plain_slot {
inline constexpr std::size_t depth_list = 6032;  // 4,096 entries of two words
inline constexpr std::size_t depth_room = 4096;
inline constexpr std::size_t sort_list = 38800;  // 4,104 entries of two words
inline constexpr std::size_t sort_room = 4104;
inline constexpr std::size_t depth_count = 71632;
inline constexpr std::size_t sort_count = 71636;
inline constexpr std::size_t option_byte = 104408;
inline constexpr std::size_t size = 104416;
inline constexpr std::size_t cars_drawn = payload_at(PlainCell::FrameCounts) + 110 * 4;
inline constexpr std::size_t frame_flag_bytes = payload_at(PlainCell::PolygonState) + 20 * 4 + 4;
}  // namespace plain_slot

// Every cell (its 8-byte aligned flag, then its payload), the two lists, their counts and the
// option byte lie apart inside the record.
constexpr bool plain_layout_holds() {
    struct Run {
        std::size_t start, end;
    };
    std::array<Run, plain_cell_count + 4> runs{};
    for (std::size_t n = 0; n < plain_cell_count; ++n) {
        if (plain_cells[n].flag_at % 8 != 0) return false;
        runs[n] = {plain_cells[n].flag_at, plain_cells[n].flag_at + 8 + plain_cells[n].payload};
    }
    runs[plain_cell_count] = {plain_slot::depth_list, plain_slot::depth_list + plain_slot::depth_room * 8};
    runs[plain_cell_count + 1] = {plain_slot::sort_list, plain_slot::sort_list + plain_slot::sort_room * 8};
    runs[plain_cell_count + 2] = {plain_slot::depth_count, plain_slot::sort_count + 4};
    runs[plain_cell_count + 3] = {plain_slot::option_byte, plain_slot::option_byte + 1};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].end > plain_slot::size) return false;
        for (std::size_t j = i + 1; j < runs.size(); ++j)
            if (runs[i].start < runs[j].end && runs[j].start < runs[i].end) return false;
    }
    return true;
}
static_assert(plain_layout_holds());
static_assert(plain_cell(PlainCell::Fog).flag_at == 71640 && plain_cell(PlainCell::Car).flag_at == 2624);
static_assert(plain_slot::sort_list == plain_slot::depth_list + plain_slot::depth_room * 8);
static_assert(plain_slot::depth_count == plain_slot::sort_list + plain_slot::sort_room * 8);
static_assert(plain_slot::cars_drawn == 92960 && plain_slot::frame_flag_bytes == 93300);
static_assert(plain_cell(PlainCell::SecondCamera).flag_at + 8 + camera_record_size == plain_slot::option_byte);
static_assert(payload_at(PlainCell::Car) + blocks::car_size <= plain_slot::depth_list);

class PlainSlot;

// A borrow of one cell: its flag in the slot's record is raised (reader) or -1 (writer) while
// the guard lives.
class PlainHold {
  public:
    PlainHold(std::uint8_t* flag, bool writer) : flag_(flag), writer_(writer) {}
    PlainHold(PlainHold&& other) noexcept : flag_(other.flag_), writer_(other.writer_) { other.flag_ = nullptr; }
    PlainHold(const PlainHold&) = delete;
    PlainHold& operator=(const PlainHold&) = delete;
    PlainHold& operator=(PlainHold&&) = delete;
    ~PlainHold();

  private:
    std::uint8_t* flag_;
    bool writer_;
};

template <std::size_t N>
struct PlainRead {
    ImageCRef<N> image;
    PlainHold hold;
    const ImageCRef<N>* operator->() const { return &image; }
};

template <std::size_t N>
struct PlainWrite {
    ImageRef<N> image;
    PlainHold hold;
    ImageRef<N>* operator->() { return &image; }
};

class PlainSlot {
  public:
    // A slot in its initial state, with the option byte the owners give it.
    explicit PlainSlot(std::uint8_t option = 0);

    // A reader is refused while the cell has a writer ("already mutably borrowed"), a writer while
    // anyone holds it ("already borrowed"); both are fatal stops naming `where`.
    template <PlainCell C>
    PlainRead<payload_size<C>> read(std::source_location where = std::source_location::current()) {
        borrow_reader(C, where);
        return {ImageCRef<payload_size<C>>(bytes_.data() + payload_at(C)), PlainHold(flag(C), false)};
    }
    template <PlainCell C>
    PlainWrite<payload_size<C>> write(std::source_location where = std::source_location::current()) {
        borrow_writer(C, where);
        return {ImageRef<payload_size<C>>(bytes_.data() + payload_at(C)), PlainHold(flag(C), true)};
    }

    std::int64_t flag_value(PlainCell cell) const { return bytes_.i64(plain_cell(cell).flag_at); }
    std::uint8_t option() const { return bytes_.u8(plain_slot::option_byte); }
    void set_option(std::uint8_t value) { bytes_.set_u8(plain_slot::option_byte, value); }

    // The unguarded lists: entry n of the depth or the sort list (sort key, item) and their counts.
    struct Entry {
        std::uint32_t key, item;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    Entry depth_entry(std::size_t n) const;
    void set_depth_entry(std::size_t n, Entry entry);
    Entry sort_entry(std::size_t n) const;
    void set_sort_entry(std::size_t n, Entry entry);
    std::uint32_t depth_count() const { return bytes_.u32(plain_slot::depth_count); }
    void set_depth_count(std::uint32_t count) { bytes_.set_u32(plain_slot::depth_count, count); }
    std::uint32_t sort_count() const { return bytes_.u32(plain_slot::sort_count); }
    void set_sort_count(std::uint32_t count) { bytes_.set_u32(plain_slot::sort_count, count); }

    // The whole record, flags included (the merge works on it byte by byte).
    const Image<plain_slot::size>& record() const { return bytes_; }
    Image<plain_slot::size>& record_mut() { return bytes_; }

  private:
    friend void refresh_copy(PlainSlot& copy, PlainSlot& live);
    friend void merge_plain_slot(PlainSlot& live, const PlainSlot& copy, const PlainSlot& base);
    std::uint8_t* flag(PlainCell cell) { return bytes_.data() + plain_cell(cell).flag_at; }
    void borrow_reader(PlainCell cell, std::source_location where);
    void borrow_writer(PlainCell cell, std::source_location where);

    Image<plain_slot::size> bytes_;
};

// Makes the copy equal to the live slot: the option byte, then every cell's payload in declared
// order (the live cell must have no writer, the copy's cell no holder at all; the car cell is
// copied as a Car). The lists and their counts stay as the copy had them.
void refresh_copy(PlainSlot& copy, PlainSlot& live);

// The three-way merge of a worker's copy back into the live slot, cell by cell in declared order:
// each merge unit of a payload (a word; a byte of the byte tables and trailing bytes; an optional
// word or the car's three-way field as tag and value; a lamp record or the lamps' leading item
// whole) takes the copy's value where the copy differs from the base it started from. The count
// of cars drawn is merged as live + copy - base. A copy or base cell held by a writer, or a live
// cell held by anyone, is a fatal stop; the cells before it stay merged.
void merge_plain_slot(PlainSlot& live, const PlainSlot& copy, const PlainSlot& base);

// The camera record merged word by word in its declared order (words 6 to 21, 0 to 5, 22 to 27):
// the worker's word where it differs from the base's. `visit` sees each word's number in turn.
using CameraWordVisit = std::function<void(std::size_t word)>;
void merge_camera_record(ImageRef<camera_record_size> live, ImageCRef<camera_record_size> worker,
                         ImageCRef<camera_record_size> base, const CameraWordVisit& visit = {});

namespace plain_slot {
// Writes word 11, 13 or 15 of the drawing cell.
template <std::size_t Word>
void set_draw_word(PlainSlot& slot, std::uint32_t value) {
    static_assert(Word == 11 || Word == 13 || Word == 15);
    slot.write<PlainCell::Drawing>()->set_u32(Word * 4, value);
}
}  // namespace plain_slot

}  // namespace zelk::race
