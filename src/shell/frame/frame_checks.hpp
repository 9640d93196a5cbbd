// The 2D check: each frame's 2D command list is replayed from nothing onto a scratch picture
// and compared with the canvas copy the 2D drawing left, so that a drawing the list does not
// describe shows up as a "2d check: MISMATCH" line. The lines are counted against a budget of
// 600 for the run; a summary is written every 600 frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/owner.hpp"

namespace zelk::shell {

// A frame's commands by kind.
struct Counts {
    std::uint32_t glyphs = 0, sprites = 0, rects = 0, backgrounds = 0, images = 0, clears = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};
// "Counts { glyphs: 3, sprites: 0, rects: 12, backgrounds: 1, images: 0, clears: 0 }"
std::string debug_form(const Counts& counts);
Counts count_commands(const std::vector<gfx::draw2d::DrawRecord2d>& commands);

// What stops a replay.
struct CheckProblem {
    enum class Kind : std::uint8_t { Refused, PastCanvas, ScratchDiffers, PictureChanged, NoPalette } kind;
    std::string refusal;  // Refused: the refusal's text
};
// The name, and for Refused the text in parentheses and double quotes, quotes and backslashes
// escaped: Refused("a glyph past the glyph table").
std::string debug_form(const CheckProblem& problem);

// The menu of the frame: a menu loop's number, none outside the menus.
using CheckMenu = std::optional<std::uint32_t>;
// "None" or "Some({menu})".
std::string menu_form(const CheckMenu& menu);

inline constexpr std::uint32_t check_line_budget = 600;
inline constexpr std::uint64_t check_summary_every = 600;

// Replays the commands onto a scratch as long as the canvas copy, all 0xAA bytes, reading glyph
// tables and picture buffers from the owner (none: such commands are refused); the first
// command that meets a problem stops the replay. Gives the scratch, or the command's index and
// its problem.
struct ReplayStop {
    std::size_t command = 0;
    CheckProblem problem;
};
std::variant<std::vector<std::uint8_t>, ReplayStop> replay_commands(const gfx::draw2d::FrameList& list,
                                                                    gfx::GfxOwner* owner);

// One frame's check of a list taken from the 2D layer: counts it into the run's tally and logs.
void check_frame_list(const gfx::draw2d::FrameList& list, const CheckMenu& menu, gfx::GfxOwner* owner);
// The frame's step: takes the frame's list (leaving it empty) and checks it.
void check_2d_list(const CheckMenu& menu, gfx::GfxOwner* owner);

// The run's tally as it stands.
struct CheckTotals {
    std::uint64_t frames = 0, commands = 0, frames_differ = 0, problems = 0;
    std::uint32_t lines = 0;
};
CheckTotals check_totals();
// Starts the tally afresh (tests): the next frame is the first looked at, with a new budget.
void forget_check_tally();

}  // namespace zelk::shell
