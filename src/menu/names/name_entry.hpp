// The four name entries, one frame each while an entry runs: the characters typed since the last
// frame go into the name while it stays narrower than 236 pixels, then the frame's last key acts
// (Return ends the entry and saves what there is to save, Escape puts the old name back,
// Backspace rubs out a character, Delete empties the name) and the set-up, saved-game and replay
// entries draw their cursor after the typed characters.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t widest_name = 235;  // pixels
inline constexpr std::uint16_t cursor_text_id = 4;

Result<bool> edit_player_name(LoopContext& context);
Result<bool> edit_setup_name(LoopContext& context);
Result<bool> edit_savegame_name(LoopContext& context);
// Ok(true) after Escape, and on a frame that drew no cursor.
Result<bool> edit_replay_name(LoopContext& context);

// The width of a name's text (without its NUL) in the menus' font; the program measures with the
// frame record's measuring typeface. Tests give a font of their own; an empty function puts the
// program's back.
using NameWidth = std::function<Result<std::uint32_t>(Owners&, std::span<const std::uint8_t> text)>;
void set_name_width(NameWidth width);

}  // namespace zelk::menu
