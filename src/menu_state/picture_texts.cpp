/*
 * Makes the menus' path texts from their keys and writes the picture tables' keys into their
 * lists. The keys form one run cut into blocks by the start constants, and `text_of` and
 * `fill_picture_keys` both count from those starts, so a block that moves or changes size must do
 * so for both. Key 0 names no text, which lets an overlay source stand for no picture.
 */
#include "menu_state/picture_texts.hpp"

#include <string>

#include <fmt/format.h>

namespace zelk::menu {
namespace {

// Where each table's texts begin among the keys, and how many it has.
constexpr std::uint32_t welcome_keys = 1, welcome_mode_2_keys = 7, slideshow_keys = 13, service_keys = 37,
                        car_page_keys = 71;
// Each block ends where the next begins: 37 + 34 = 71 for the service pictures, and 71 + 4 × 25 =
// 171 for the car pages, which is the first flow picture's key.
constexpr std::uint32_t flow_picture_keys = flow_picture_key[0];
constexpr std::uint32_t sections = 6, slideshow_cars = 24, service_cars = 34, page_cars = 25;

// The tests climb through the key range, so each needs only its block's upper end. The key must be
// at least 1: 0 would pass the first test and wrap in the subtraction.
std::string text_of(std::uint32_t key) {
    constexpr std::string_view screens = "files\\g\\graphics\\screens\\";
    if (key < welcome_mode_2_keys) return fmt::format("{}welcome{}.png", screens, key - welcome_keys);
    if (key < slideshow_keys) return fmt::format("{}chwelc{}.png", screens, key - welcome_mode_2_keys);
    if (key < service_keys) return fmt::format("files\\g\\graphics\\slides\\car{:02}_!!.png", key - slideshow_keys);
    if (key < car_page_keys) return fmt::format("files\\g\\graphics\\service\\car{:02}.png", key - service_keys);
    if (key < flow_picture_keys) {
        // Key 100 is 29 past the start, which gives page 1, picture 4: page1_04.png.
        const std::uint32_t n = key - car_page_keys;
        return fmt::format("files\\g\\graphics\\cars\\page{}_{:02}.png", n / page_cars, n % page_cars);
    }
    if (key == flow_picture_keys) return "intro.png";
    if (key == flow_picture_keys + 1) return "a8wait.png";
    if (key >= first_map_key && key < first_map_key + map_keys)
        return fmt::format("files\\g\\graphics\\screens\\maps\\rally{}.png", key - first_map_key + 1);
    // Keys 179 to 192 come here. They still get a record, so that the text of key k stays at place
    // k − 1.
    return "";
}

}  // namespace

MenuTextFields built_in_menu_texts() {
    MenuTextFields texts;
    texts.reserve(menu_text_count);
    for (std::uint32_t key = 1; key <= menu_text_count; ++key) texts.emplace_back(text_of(key));
    return texts;
}

MapOverlaySources built_in_map_overlays() {
    constexpr std::uint32_t stages_a_rally = 6;
    MapOverlaySources sources;
    // Slots 0 to 5 hold key 173, slots 6 to 11 key 174, and so on up to slot 35 with 178; slots 36
    // to 40 hold 0.
    for (std::uint32_t slot = 0; slot < sources.size(); ++slot)
        sources[slot] = {slot < map_keys * stages_a_rally ? first_map_key + slot / stages_a_rally : 0};
    return sources;
}

void fill_picture_keys(ListsStore& lists) {
    for (std::uint32_t c = 0; c < sections; ++c) {
        lists::set(lists, picture_list::welcome, c, welcome_keys + c);
        lists::set(lists, picture_list::welcome_mode_2, c, welcome_mode_2_keys + c);
    }
    for (std::uint32_t d = 0; d < slideshow_cars; ++d) lists::set(lists, picture_list::slideshow, d, slideshow_keys + d);
    // The cars past the 34 have no picture (key 0, which names no text).
    for (std::uint32_t car = 0; car < service_cars; ++car) lists::set(lists, picture_list::service, car, service_keys + car);
    // The list ids do not follow the page order, but the keys do, 25 a page: page 3 begins at key
    // 71 + 75 = 146 and goes into list 3.
    for (std::uint32_t page = 0; page < picture_list::car_pages.size(); ++page) {
        for (std::uint32_t d = 0; d < page_cars; ++d)
            lists::set(lists, picture_list::car_pages[page], d, car_page_keys + page * page_cars + d);
    }
}

namespace menus_store {

Result<BackdropRecord*> menu_text(MenuTextFields& texts, std::uint32_t key) {
    // The pointer returned leads into the vector, so it holds only as long as the vector is not
    // regrown.
    if (key < 1 || key > texts.size()) return Error::bad_input(std::string(text_key_off));
    return &texts[key - 1];
}

}  // namespace menus_store
}  // namespace zelk::menu
