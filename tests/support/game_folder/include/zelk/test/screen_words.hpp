// The words of a screen as a reader sees them, read with tesseract: a whole screenshot or grab,
// and the numbered placeholders ("Text 536") among them, which a screen of the demo folder never
// shows; or the one line of text in a rectangle of a grab.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// The words tesseract reads on a screenshot (run on the game's display), twice as large as it is;
// none when it did not run or the file is no screenshot.
std::optional<std::string> screen_words(const PlayedGame& game, const std::filesystem::path& picture);
// The same of a grab of the screen, its picture written into `folder` for the reading; with
// `ink_above`, its pixels lighter than that read as black ink on white (light texts on a plain dark
// page, which tesseract reads nothing of in their own colours).
std::optional<std::string> screen_words(const PlayedGame& game, const ScreenGrab& grab, const std::filesystem::path& folder,
                                        std::uint32_t ink_above = 0);

// The numbered placeholders in a reading: "Text" and a number, as tesseract gives them.
std::vector<std::string> numbered_placeholders(std::string_view words);

struct GrabBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The line of text tesseract reads in the box, the box enlarged `scale` times (nearest pixel);
// only characters of `allowed` when it is given; with `ink_above`, the box's pixels lighter than
// that (their luminance, 0 to 255) read as black ink on white and the rest as the page (a light
// text over a lighter picture than the dark backdrops). None when tesseract cannot be run.
std::optional<std::string> read_words(const PlayedGame& game, const ScreenGrab& grab, GrabBox box, std::uint32_t scale,
                                      std::string_view allowed = {}, std::uint32_t ink_above = 0);

// The same line read from the box enlarged smoothly (each new pixel's grey between its four
// nearest pixels'), then inked as `ink_above` inks it, in a white margin: light figures in cells of
// their own (the HUD's clock), whose blocky nearest-pixel enlargement tesseract misreads.
std::optional<std::string> read_smooth_line(const PlayedGame& game, const ScreenGrab& grab, GrabBox box, std::uint32_t scale,
                                            std::string_view allowed, std::uint32_t ink_above);

}  // namespace zelk::test
