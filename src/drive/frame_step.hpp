// The race frame step: one frame of a race. It takes the window's events, draws every view's
// 3D, lets the caller draw an overlay (the quit question's plate, or nothing), writes a picture
// of the frame while a picture series runs, then draws the race's own 2D texts (the credits,
// the frame rate, the cars' notices with three or four views and the race notices) and shows
// the frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "drive/race_records.hpp"

namespace zelk::drive {

using Overlay = std::function<void(RaceContext&)>;
// The overlay of a plain race turn: nothing.
void no_overlay(RaceContext& context);

// Raises the six-digit counter in characters 5 to 10 (from 1) of a picture name by one; 999999
// wraps to 000000.
void advance_picture_counter(PictureName& name);

// "fps: N" for the frame rate rounded to the nearest integer (ties to even), or none when it
// rounds to 0.
std::optional<std::string> frame_rate_text(float rate);

// A view's rectangle (x, y, width, height) in a screen of w x h under a layout code (0-5), for
// view i of n; none when the layout gives that view no place.
using ViewBox = std::array<std::int32_t, 4>;
std::optional<ViewBox> view_box(std::uint32_t code, std::uint32_t view, std::uint32_t views, std::uint32_t w,
                                std::uint32_t h);

// The layout code of the car notices with three or four views.
std::uint32_t notice_layout(const RaceContext& context);

// Whether a car's notice is lit this frame (its blink period and timer).
bool car_notice_on(ImageCRef<blocks::car_size> car);

// Whether a race notice shown for `shown_ms` is drawn: blinks 400 ms, for 5 seconds; false
// once it is over (the caller then removes it).
inline constexpr std::int64_t notice_life_ms = 5000;
inline constexpr std::int64_t notice_blink_ms = 400;
inline bool race_notice_lit(std::int64_t shown_ms) {
    return (shown_ms / notice_blink_ms) % 2 == 0;
}

// The added text with each "{}" replaced by the notice's text, in upper case (a to z).
std::string notice_text(std::string_view added, std::string_view text);

// One frame. The first error of the frame drawing, the picture writer or the credits ends it
// before the frame is shown.
Status frame_step(RaceContext& context, const Overlay& overlay);

}  // namespace zelk::drive
