#include "menu/loops/loop_neighbours.hpp"

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/event_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/access.hpp"
#include "records/stages_store.hpp"
#include "scene/loading/car_list_reader.hpp"
#include "zelk/core/scene/carousel_record.hpp"
#include "zelk/core/scene/menu_view.hpp"

namespace zelk::menu {
namespace {

// The championship table's pages, counted from 1: page p is record p, and the last page (66) is
// the word that stands apart after the table's 66 records.
constexpr std::uint32_t stage_view_last_page = 66;
constexpr std::uint32_t stage_view_probes = 256;
constexpr std::uint32_t framed_lit_slot = 39, plain_lit_slot = 48;
constexpr std::uint8_t framed_look = 3, plain_look = 0;
constexpr std::uint8_t stage_view_champ_byte = 2;
constexpr std::uint32_t result_caption_text = 313;
// The carousel kinds filled from a list of cars; the others show the menus' own models.
constexpr std::uint8_t first_car_kind = 11, last_car_kind = 14;

// Whether page p (1..66) exists: the first word of its entry is not 0.
bool stage_page_present(const records::StagesStore& store, std::uint32_t page) {
    if (page == stage_view_last_page) return store.championship_end.i32(0) != 0;
    return store.championship.i32(page * records::stage_record_size) != 0;
}

// The missing pages before the next page after d that exists.
Result<std::uint32_t> pages_to_next(const records::StagesStore& store, std::uint32_t d) {
    bool past = false;
    for (std::uint32_t i = 0; i < stage_view_probes; i += 2) {
        for (const std::uint32_t page : {d + 1 + i, d + 2 + i}) {
            if (page > stage_view_last_page) {
                past = true;
                continue;
            }
            if (!stage_page_present(store, page)) continue;
            if (past) return Error::bad_input(std::string(page_past_table));
            return page - d - 1;
        }
    }
    return Error::bad_input(std::string(past ? page_past_table : more_than_256_pages));
}

InlineSection<MenuItem>& first_item_of(MenuOwner& menu, std::uint32_t number, std::string_view no_menu) {
    if (number >= 99) panic(std::string(no_menu));
    const std::span<InlineSection<MenuItem>> items = menus_store::menu_items(menu.menus_store, static_cast<std::uint16_t>(number));
    if (items.empty()) panic(std::string(menus_store::item_past_end));
    return items.front();
}

}  // namespace

void reset_menu_view(LoopContext& context) {
    scene::reset_menu_view(*context.owners.session, context.plain);
}

// The scene's set-up works on a carousel record of its own: the store's is set up in a copy and
// taken back whole, the entries written before a refusal with it. The cars' questions about the
// carousel (its caption, its car's figures and pictures) read its list of cars from the event
// store: the list a car kind was filled from, none for the kinds of the menus' own models.
Status set_up_menu_carousel(LoopContext& context, std::uint8_t mode, std::uint8_t player) {
    InlineSection<scene::CarouselRecord> record{context.menu.carousel_store.read()->record};
    record.write()->kind = mode;
    scene::CarListReader cars = scene::car_list_reader(*context.owners.players);
    std::int32_t last_index = static_cast<std::int32_t>(
        system::owner::read(context.menu.events, [](const EventStore& e) { return e.carousel_last_index; }));
    scene::CarouselContext carousel{record, context.plain, cars, last_index};
    const Status set = scene::set_up_carousel(carousel, static_cast<std::int8_t>(player));
    const scene::CarouselRecord set_up = *record.read();
    context.menu.carousel_store.write()->record = set_up;
    const bool of_cars = mode >= first_car_kind && mode <= last_car_kind;
    system::owner::write(context.menu.events, [&](EventStore& e) {
        e.carousel_last_index = static_cast<std::uint32_t>(last_index);
        e.carousel.list_kind = of_cars ? set_up.list_kind : cars_store::no_list;
    });
    return set;
}

void set_carousel_index(LoopContext& context, std::uint32_t index) {
    context.menu.carousel_store.write()->record.further[scene::carousel_position] = static_cast<std::int32_t>(index);
}

void copy_units_word(LoopContext& context) {
    players_store::units_word_to_texts(context.owners);
}

void keep_stage_view_word(LoopContext& context, std::uint32_t value) {
    system::owner::write(context.menu.events, [value](EventStore& e) { e.stage_view_word = value; });
}

Status find_stage_view_pages(LoopContext& context) {
    MenuOwner& menu = context.menu;
    const auto [section, section_record] =
        system::owner::read(menu.events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    const std::uint32_t skipped = ZELK_TRY(system::owner::read(
        context.owners.system->stage_tables, [&](const records::StagesStore& store) -> Result<std::uint32_t> {
            const std::int32_t index =
                ZELK_TRY(event_store::current_section(store, section, static_cast<std::int32_t>(section_record)));
            return pages_to_next(store, static_cast<std::uint32_t>(index));
        }));
    system::owner::write(menu.events, [skipped](EventStore& e) { e.stage_pages_skipped = skipped; });
    const std::uint32_t current = menu.loop_store.read()->current_menu;
    if (current == 0 || current > 99) return Error::bad_input("no current menu");
    const std::span<InlineSection<MenuItem>> items =
        menus_store::menu_items(menu.menus_store, static_cast<std::uint16_t>(current - 1));
    if (items.empty()) return Error::bad_input(std::string(menus_store::item_past_end));
    {
        auto item = items.front().write();
        const bool framed = skipped != 0;
        item->decoration.kind = framed ? 1 : 2;
        item->decoration.frame_style = 1;
        item->decoration.fourth = 0;
        item->lit_typeface = framed ? framed_lit_slot : plain_lit_slot;
        item->look = framed ? framed_look : plain_look;
    }
    menu.champ_store.write()->champ_byte = stage_view_champ_byte;
    return ok();
}

Status set_result_caption(LoopContext& context, std::uint8_t loop) {
    MenuOwner& menu = context.menu;
    const std::uint16_t number = loop_descriptor(loop).menu_number(menu);
    const std::uint8_t blocked = menu.state_store.read()->menu_blocked;
    InlineSection<MenuItem>& item = first_item_of(menu, number, fmt::format("a results caption of menu {}", number));
    item.write()->text = result_caption_text ^ blocked;
    return ok();
}

void clear_no_car_word(LoopContext& context) {
    system::owner::write(context.menu.events, [](EventStore& e) { e.no_car_word = 0; });
}

void copy_player_keys(LoopContext& context, std::uint32_t player) {
    std::array<std::uint8_t, 12> keys{};
    system::owner::read(context.owners.players->players[player], [&](const PlayerRecord& record) {
        for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = record.u8(player_field::key_scan_codes + k);
    });
    auto cell = context.menu.owner.write();
    for (std::size_t k = 0; k < keys.size(); ++k) cell->keys[k] = keys[k];
}

std::uint32_t player_gearing(LoopContext& context, std::uint32_t player) {
    return system::owner::read(context.owners.players->players[player],
                               [](const PlayerRecord& record) { return record.u32(player_field::gearing); });
}

std::uint8_t network_guard_byte(Owners& owners) {
    return screen_world().network_game(owners) ? 1 : 0;
}

}  // namespace zelk::menu
