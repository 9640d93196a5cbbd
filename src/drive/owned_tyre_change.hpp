// The tyre-change game of a race over the owners: the best time and its holder are the Session's
// tyre-change record (which the options file keeps), and the holder's name is taken from the first
// player's name record of the players store.
#pragma once

#include "drive/race_records.hpp"
#include "hud/tyre/tyre_change_screen.hpp"
#include "owners/owners.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::drive {

// Wraps the hooks' tyre change: each turn it runs over the owners' best time and first name.
void use_owned_tyre_change(RaceHooks& hooks, Owners& owners);

// The texture kinds of the tyre-change dial's pictures, which the race's texture set-up names
// nowhere: the kinds after the mirror's, the dial texture first, then the text texture.
inline constexpr std::size_t dial_texture_kind = 201, dial_text_texture_kind = 202;

// The race's tyre-change screen: each time the tyre-change game asks for it (a change starts, its
// cost is known) car 0's player's screen is painted, with the game font's first typeface, into
// the two dial textures the catalogue made, and the dial record the race frame's dial reads takes
// their numbers and the text widths. A known cost is the panel's second text's number. Without
// the texts or either texture the screen is left undrawn. No controller record is read yet: the
// label is the text alone.
void use_owned_tyre_change_screen(RaceHooks& hooks, Owners& owners, const string_table::TextContext* texts,
                                  InlineSection<race::DialRecord>& dial, race::TyreChangeScreen& screen);

}  // namespace zelk::drive
