// What the installer's pages draw on and measure with: the game's 2D text drawing behind a small
// interface, so the pages run with the window and fonts of the game or with a recorder in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::install {

struct TextSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

class PageSink {
  public:
    virtual ~PageSink() = default;
    // The Windows-1252 text of a text id.
    virtual std::string id_text(std::uint16_t id) = 0;
    // The size of a text id's text as a choice shows it.
    virtual TextSize text_id_size(std::uint16_t id) = 0;
    // The size of bytes in a typeface slot.
    virtual Result<TextSize> measure_text(std::uint32_t slot, std::string_view bytes) = 0;
    // The width of bytes typed into an edit field, in a measuring slot whose measured state is
    // kept; 0 when the text cannot be measured.
    virtual std::uint32_t text_width(std::uint32_t slot, std::string_view bytes) = 0;
    virtual bool has_typeface(std::uint32_t slot) = 0;
    virtual Status print_game_text(std::uint32_t slot, std::uint16_t id, std::int32_t x, std::int32_t y) = 0;
    virtual Status print_text(std::uint32_t slot, std::string_view bytes, std::int32_t x, std::int32_t y) = 0;
};

}  // namespace zelk::install
