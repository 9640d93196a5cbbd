// A text drawn through the menus' shared text buffer onto a drawing context's sink: the text and
// its NUL are put into the buffer ("a text past its buffer" from 256 bytes on) and drawn from there.
#pragma once

#include <cstdint>
#include <string_view>

#include "screens/menu_items/draw_context.hpp"
#include "screens/screen_texts.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// The shared buffer's printer onto a drawing sink (the proportional printer either way).
class SinkTextPrinter final : public plain_buffer::TextPrinter {
  public:
    explicit SinkTextPrinter(gfx::TextSink& sink) : sink_(sink) {}
    Result<std::int32_t> draw(plain_buffer::SharedText& buffer, std::uint32_t typeface, bool fixed_pitch,
                              std::int32_t x, std::int32_t y) override;

  private:
    gfx::TextSink& sink_;
};

Status print_through_shared(DrawContext& context, std::uint32_t typeface, std::string_view text, std::int32_t x,
                            std::int32_t y);

}  // namespace zelk::screens
