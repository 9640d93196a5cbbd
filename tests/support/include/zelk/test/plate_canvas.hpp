// Synthetic plate pictures for the name plates' tests: a fixed-pitch font whose every glyph is
// `glyph` pixels wide and fills its cell with its own byte, drawn into the locked texture's
// picture of `width` x `rows` pixels one byte a pixel, with the locks, clears and marks it was
// asked for kept in order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hud/plates/name_plates.hpp"

namespace zelk::test {

class PlateCanvas final : public race::PlateCanvas {
  public:
    static constexpr std::uint32_t glyph = 10;
    std::uint32_t width = 128, height = 8;  // height: the band height h
    std::uint32_t rows = 6 * 8;
    std::map<std::uint32_t, std::vector<std::string>> pictures;  // by texture number
    bool fresh = true;                      // what every lock answers
    std::vector<std::string> calls;         // "lock 7", "clear 24+19", "text 4,24", "mark 7", "unlock 7"
    std::vector<std::uint32_t> locked_now;  // textures locked and not yet unlocked

    Result<bool> lock_texture(std::uint32_t texture) override {
        calls.push_back("lock " + std::to_string(texture));
        locked_now.push_back(texture);
        if (!pictures.contains(texture)) pictures[texture].assign(rows, std::string(width, '.'));
        picture = &pictures[texture];
        return fresh;
    }
    void unlock_texture(std::uint32_t texture) override {
        calls.push_back("unlock " + std::to_string(texture));
        std::erase(locked_now, texture);
        picture = nullptr;
    }
    std::uint32_t line_height() override { return height; }
    Status clear_rows(std::uint32_t first, std::uint32_t count) override {
        calls.push_back("clear " + std::to_string(first) + "+" + std::to_string(count));
        if (first + count > rows) return Error::bad_input("a row past the surface's last");
        for (std::uint32_t r = first; r < first + count; ++r) (*picture)[r].assign(width, '.');
        return ok();
    }
    // Glyph i covers pixels x + 10i .. x + 10i + 9 of rows y .. y + h - 1, drawn while the text
    // so far stays within the limit; what falls off the picture's sides is cut.
    Status draw_text(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t limit) override {
        calls.push_back("text " + std::to_string(x) + "," + std::to_string(y));
        if (y < 0 || static_cast<std::uint32_t>(y) + height > rows) return Error::bad_input("a row past the surface's last");
        for (std::size_t i = 0; i < text.size() && (i + 1) * glyph <= limit; ++i) {
            for (std::uint32_t p = 0; p < glyph; ++p) {
                const std::int64_t column = x + static_cast<std::int64_t>(i * glyph + p);
                if (column < 0 || column >= width) continue;
                for (std::uint32_t r = 0; r < height; ++r) (*picture)[y + r][column] = text[i];
            }
        }
        return ok();
    }
    void mark_changed(std::uint32_t texture) override { calls.push_back("mark " + std::to_string(texture)); }

    // The glyphs a row of the texture shows, one letter a cell from pixel 4 (12 cells of 10 pixels).
    std::string band(std::uint32_t texture, std::uint32_t row) const {
        std::string shown;
        for (std::uint32_t cell = 0; cell < 12; ++cell) shown += pictures.at(texture)[row][4 + cell * glyph];
        return shown;
    }

  private:
    std::vector<std::string>* picture = nullptr;  // the locked texture's
};

}  // namespace zelk::test
