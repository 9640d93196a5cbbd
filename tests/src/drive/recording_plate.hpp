// A plate canvas for tests that records what the quit plate draws, with characters 8 pixels
// wide and a line 20 pixels high.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drive/quit_plate.hpp"

namespace zelk::drive::plate_test {

// Holds its own copy of the text, since the view passed to draw_text may not outlive the call; the
// defaulted == lets a test compare whole lists.
struct Drawn {
    std::int32_t x, y;
    std::string text;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};
// The first byte given to draw_button_picture is not kept, so two pictures differing only in it
// compare equal.
struct Picture {
    std::uint8_t code;
    std::int32_t x, y, size;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// Calls append to rows, texts and pictures in drawing order, and nothing clears them, so a second
// drawing on the same canvas adds to the first.
class RecordingCanvas : public PlateCanvas {
  public:
    void hline(std::int32_t x, std::int32_t y, std::int32_t width, std::uint32_t rgb) override {
        rows.push_back({x, y, width});
        colour = rgb;
    }
    // Counts bytes, not glyphs: "Quit" measures 32, and a multi-byte character counts once per
    // byte.
    std::int32_t text_width(std::string_view text) override { return 8 * static_cast<std::int32_t>(text.size()); }
    Status draw_text(std::uint32_t, std::int32_t x, std::int32_t y, std::string_view text) override {
        texts.push_back({x, y, std::string(text)});
        return ok();
    }
    std::optional<gfx::button_pictures::FirstGlyph> first_glyph_extent(std::string_view) override { return glyph; }
    std::optional<gfx::button_pictures::InkRows> picture_start(std::uint8_t, std::uint8_t) override { return ink; }
    Status draw_button_picture(std::uint8_t, std::uint8_t code, std::int32_t x, std::int32_t y,
                               std::int32_t size) override {
        pictures.push_back({code, x, y, size});
        return ok();
    }
    std::int32_t line_height() override { return 20; }
    void scaled_region(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t w2,
                       std::int32_t h2) override {
        stretch = {x, y, w, h, w2, h2};
    }

    std::vector<std::array<std::int32_t, 3>> rows;
    // Overwritten by each hline, so only the last row's colour remains.
    std::uint32_t colour = 0;
    std::vector<Drawn> texts;
    std::vector<Picture> pictures;
    // Set by the test: the answer for whatever text is asked about, empty until then.
    std::optional<gfx::button_pictures::FirstGlyph> glyph;
    std::optional<gfx::button_pictures::InkRows> ink;
    // The last scaled_region call as x, y, w, h, w2, h2; all zeros before one.
    std::array<std::int32_t, 6> stretch{};
};

}  // namespace zelk::drive::plate_test
