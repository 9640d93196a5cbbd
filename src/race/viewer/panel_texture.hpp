// The replay viewer's status strip above its items: the replay's time and length in two boxes at
// the top corners and the names of the first two camera buttons' cameras in long strips, drawn
// at twice their shown size into one pool texture, copied to its card texture and put on the
// screen in ten pieces, each button's strips lit or dimmed by the current layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "draw_calls/fans/screen_rects.hpp"
#include "race/viewer/layout_diagram.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::gfx {
struct GfxOwner;
}
namespace zelk::strings {
struct LanguageOwner;
}

namespace zelk::race::viewer {

inline constexpr std::string_view panel_without_rows = "a panel texture of no rows";
inline constexpr std::string_view panel_past_pool = "a texture past the pool";
inline constexpr std::string_view text_read_past = "a read past a text or a font's glyph table";
inline constexpr std::string_view panel_copy_trace = "draw_calls::texture_store::copy_to_device_texture";
inline constexpr std::uint32_t panel_white = 0xFFFFFF, panel_grey = 0x555555;
inline constexpr std::uint32_t panel_side = 256;  // the pool texture's width and height
// The typeface slots and game texts the strip draws with.
inline constexpr std::uint32_t panel_label_slot = 58, panel_time_slot = 61, panel_length_label_slot = 59,
                               panel_length_slot = 62, panel_corner_slot = 57;
inline constexpr strings::TextId time_label_text = 420, length_label_text = 421, left_corner_text = 1376,
                                 right_corner_text = 1377;

// Where the strip's pieces go: the card texture they are cut from noted for the frame, then each
// piece, a source rectangle of it stretched onto a screen rectangle (800 x 600 layout) in a
// colour, its rectangles kept in the viewer screen record.
class PanelPieces {
  public:
    virtual ~PanelPieces() = default;
    virtual void note_card_texture(std::uint32_t card) = 0;
    virtual Status draw_piece(viewer_screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                              std::uint32_t colour) = 0;
    // The panel below the strip: a shared draw state set, a picture of the layout centred across
    // a wide screen, and a piece of the time bar.
    virtual void set_state(std::uint32_t /*number*/, std::uint32_t /*value*/) {}
    virtual Status draw_centred_piece(viewer_screen_store::ScreenRecord& record, const Rect& source,
                                      const Rect& screen, std::uint32_t colour) {
        return draw_piece(record, source, screen, colour);
    }
    virtual Status draw_bar_piece(viewer_screen_store::ScreenRecord& /*record*/,
                                  const draw_calls::fans::BarPiece& /*piece*/, std::uint32_t /*colour*/) {
        return ok();
    }
};

// The pieces as fans of a recorder, over card texture H, in the frame's screen size; the
// recorder's texture is put back when they are done.
class RecorderPieces final : public PanelPieces {
  public:
    RecorderPieces(draw_calls::DrawRecorder& recorder, std::uint32_t screen_width, std::uint32_t screen_height);
    ~RecorderPieces() override;
    void note_card_texture(std::uint32_t card) override;
    Status draw_piece(viewer_screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                      std::uint32_t colour) override;
    void set_state(std::uint32_t number, std::uint32_t value) override;
    Status draw_centred_piece(viewer_screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                              std::uint32_t colour) override;
    Status draw_bar_piece(viewer_screen_store::ScreenRecord& record, const draw_calls::fans::BarPiece& piece,
                          std::uint32_t colour) override;

  private:
    Status draw_rect(viewer_screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                     std::uint32_t colour, std::optional<draw_calls::fans::Placement> placement);
    draw_calls::DrawRecorder& recorder_;
    std::uint32_t width_, height_;
    std::int32_t texture_before_;
};

struct PanelDrawing {
    gfx::GfxOwner& gfx;
    const string_table::TextContext& texts;
    strings::LanguageOwner& language;  // the race time's form and the text buffer
    PanelPieces& pieces;
};

// Draws the strip of the current block into pool texture `panel_texture` (nothing when it has
// no picture) and its pieces from card texture `panel_card`, as the viewer state names them.
Status draw_panel_texture(replay_v2::ReplayCell& cell, const PanelDrawing& drawing, const CameraKindOf& camera_kind);

// Every row of the locked panel texture cleared to 0; a surface of no rows is refused.
Status clear_panel_rows(gfx::GfxOwner& gfx);

// The text of a text buffer drawn with a typeface slot at (x, y) into the locked surface, laid
// out as a game text is; the slot's pen is kept.
Status print_text_buffer(gfx::GfxOwner& gfx, PlainBuffer<1024>& buffer, std::uint32_t slot, std::int32_t x,
                         std::int32_t y);

}  // namespace zelk::race::viewer
