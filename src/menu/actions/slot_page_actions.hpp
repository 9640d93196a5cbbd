// The slot pages' actions: turning the scores, saved-game, set-up and replay pages (the read-only
// Auto pages are shown when loading and skipped when saving), beginning a slot's name entry, and
// loading a car set-up slot into the service area.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu::pages {

Status slot_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

// The set-up slot of highlighted value h on set-up page p: 30p + h - 1, and one less from h = 17
// (item 17 is no slot).
std::uint32_t setup_slot_of(std::uint32_t page, std::uint32_t highlighted);

// Set-up slot `slot` taken into the service area for player p: the repair choices and time marks
// cleared, the file's six set-up words placed, and each service value that differs from the one
// fitted confirmed as a forced set-up change with its repair item highlighted, the highlighted
// value put back after; gives whether the set-up was taken. A slot without a usable file (none, a
// damaged one, or one with a set-up word past the values the service area gives, which is logged
// with the slot and the word) changes nothing and gives false; no current player (p past 3), a
// slot past 99, the file's read error and a refused step are the errors.
Result<bool> take_setup_slot(Owners& owners, MenuOwner& menu, std::uint32_t player, std::uint32_t slot);

// The replay page's caption: added text 0x21D2 on the automatic replays' page 5, else "20p-20p+19";
// written with its NUL into the caption, whose refusal is BadInput with its text.
Status replay_page_caption(MenuOwner& menus, const string_table::TextContext& texts);

}  // namespace zelk::menu::pages
