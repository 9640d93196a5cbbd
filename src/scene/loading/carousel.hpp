// The front end's carousel of 3D objects: for the screen's carousel kind, which object numbers
// stand on it, its item words, its placement and the drawing words it is drawn with. Most kinds
// are fixed programs of carousel operations; the car kinds fill it from a list of cars.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/core/scene/carousel_record.hpp"

namespace zelk::race {
class PlainSlot;
}

namespace zelk::scene {

inline constexpr std::string_view no_car_list = "no list of cars";
inline constexpr std::string_view menu_without_list = "a menu without its list";
inline constexpr std::string_view bad_car_handle = "a car description's handle that names none";
inline constexpr std::string_view car_past_kinds = "a car past the 35 car kinds";
inline constexpr std::string_view entry_of_car_list = "an entry of a list of cars";
inline constexpr std::string_view tail_without_fill = "the cars' tail has no fill";

struct CarouselOp {
    enum Code : std::uint8_t {
        Item, Entry, Count, FurtherA, FurtherB, Place1, Place2, Place3, Place4, DrawWord, ClearByte, ClearItems
    };
    Code code = Item;
    std::uint64_t index = 0;  // the item or entry, or the drawing word (11, 13 or 15)
    std::int32_t value = 0;
};

// The car lists as the carousel reads them (the game data's car lists store): a list made
// current by its argument (the second form for kind 14), entry i of the current list (a car
// description handle 0xCA000000 | n, or -1 at its end), an entry looked up in the car list tables
// directly, a description's car kind and a kind's object number.
struct CarListReader {
    std::function<Status(std::int8_t list, bool second_form)> choose_list;
    std::function<Result<std::uint32_t>(std::uint64_t entry)> next_entry;
    std::function<Result<std::uint32_t>(std::uint32_t value)> look_up_entry;
    std::function<std::uint32_t(std::uint32_t description)> car_kind_of;
    std::function<std::uint32_t(std::uint32_t kind)> object_of_kind;
};

struct CarouselContext {
    InlineSection<CarouselRecord>& carousel;
    race::PlainSlot& plain;
    CarListReader& cars;
    std::int32_t& last_index;  // the menu's last-index word
};

// Runs operations over the record; an item clear is allowed only in a kind's own program.
Status run_carousel_ops(CarouselContext& context, CarouselRecord& record, std::span<const CarouselOp> ops,
                        bool in_kind_program);

// Sets the carousel up for the kind in its record; the list argument is -1 for none.
Status set_up_carousel(CarouselContext& context, std::int8_t list);

}  // namespace zelk::scene
