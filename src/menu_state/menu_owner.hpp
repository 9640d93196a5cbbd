// The menu owner: all state of the menus, built once with the other owners and alive until the
// program ends. Its stores lie in the order below, each in a borrow cell of its own (a shared
// borrow for readers, the exclusive one for a writer, each held for one field access); a
// conflicting borrow stops the program with "already borrowed" or "already mutably borrowed".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu_state/backdrops.hpp"
#include "menu_state/event_store.hpp"
#include "menu_state/lists_store.hpp"
#include "menu_state/menu_records.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/section_tables.hpp"
#include "menu_state/picture_texts.hpp"
#include "menu_state/stage_speech.hpp"
#include "menu_state/stores.hpp"
#include "zelk/base/memory/flagged.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::menu {

// The screens' locale text record: the 64-byte text, its flag byte at 64, and from byte 98 the
// 15 bytes of pieces that the text is rebuilt from for locale code 2.
inline constexpr std::size_t locale_text_size = 64;
inline constexpr std::size_t locale_text_flag = 64;
inline constexpr std::size_t locale_pieces_at = 98;
inline constexpr std::size_t locale_record_size = locale_pieces_at + 15;

// The menus' texts: a 1,328-byte area and a 256-byte text (made texts 0x1000..0x1002), the four
// 256-byte texts the screens show by made-text id 4099..4102, a word, and the ten page-number
// cells of four bytes each (made texts 4103..4112).
struct TextBuffers {
    PlainBuffer<1328> area;
    PlainBuffer<256> text;
    PlainBuffer<256> second_heading;
    PlainBuffer<256> caption;
    PlainBuffer<256> title;
    PlainBuffer<256> number_text;
    WordBytes word;
    PlainBuffer<40> page_numbers;
    // The seal code being drawn (19 characters and a NUL).
    PlainBuffer<20> seal_text;
};

struct MenuOwner {
    InlineSection<PagesStore> pages_store;
    MenusStore menus_store;
    // The menu number each loop shows, by menu-number field (read without a borrow).
    MenuNumbers menu_numbers = initial_menu_numbers();
    InlineSection<CaptionsStore> captions_store;
    InlineSection<FlowStore> flow_store;
    InlineSection<DrawWorkStore> draw_work_store;
    InlineSection<LoopStore> loop_store;
    // The event store.
    Flagged<EventStore> events;
    InlineSection<StateStore> state_store;
    InlineSection<CarouselStore> carousel_store;
    InlineSection<ScreenItemsStore> screen_items_store{first_choices};
    InlineSection<EntryStore> entry_store;
    InlineSection<NameEntryState> name_entry;
    InlineSection<OptionsStore> options_store;
    ListsStore lists_store;
    InlineSection<KeysCell> owner;
    InlineSection<ChampStore> champ_store;
    InlineSection<ResultsStore> results_store;
    InlineSection<ArcadeStore> arcade_store;
    InlineSection<ListState> list_state;
    TextBuffers text_buffers;
    // The screens' backdrop pictures, one record a screen (some shared).
    Backdrops backdrops;
    // The menus' texts by key, among them the menu pictures' paths.
    MenuTextFields texts;
    // The stages' map pictures by text key, read through by a stage record's `event_slot`.
    MapOverlaySources map_overlays;

    // One 32-byte record a menu.
    MenuRecords menu_records{built_in_menu_records()};
    InlineSection<std::array<std::uint8_t, locale_record_size>> locale_text;
    std::vector<std::string> pictures;
    std::array<std::string, 3> films;
    std::uint32_t nofmv = 0;  // the settings text's films-off switch: 1 plays no film
    std::string backdrop = "files\\g\\frnt\\back.pcx";
    std::array<std::string, 2> polygon_messages{"No point in poly", "No point found scanning right"};
    InlineSection<MenuDrawStore> draw_store;
    InlineSection<PageTurner> page_turner;
    InlineSection<StageSpeechStore> stage_speech;
    InlineSection<SectionTables> section_tables{initial_section_tables};
};

// Every field at its first value: the run-time items built from the static menus, the backdrop
// records filled with their paths, the lists at their lengths.
std::unique_ptr<MenuOwner> build_menu_owner();

}  // namespace zelk::menu
