/*
 * Draws the status strip in two stages. With the pool texture locked, draw_panel_texture clears
 * it, prints the times and camera names small into its top left quarter and doubles that quarter
 * over the whole texture. It then unlocks the texture, mirrors it to the card texture and sends
 * the pieces to the PanelPieces it was given, RecorderPieces being the one that records them as
 * fans. The texts pass through one shared language buffer, so each is printed before the next is
 * built. The text positions, the doubling and the table of pieces depend on each other and have to
 * change together.
 */
#include "race/viewer/panel_texture.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/fans/screen_rects.hpp"
#include "draw_calls/frame_record/locked_pixels.hpp"
#include "draw_calls/states/states.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "render/quads/quads.hpp"
#include "render/textures/card_mirror.hpp"
#include "strings/language_owner.hpp"
#include "strings/text_entries.hpp"

namespace zelk::race::viewer {
namespace {

namespace store = draw_calls::texture_store;
namespace screen_store = viewer_screen_store;

// Cameras numbered above this share its name: camera 60 is shown with the name of 46.
constexpr std::uint32_t last_named_camera = 46;
// Two names of three 13-row bands from row 50 end at row 128, exactly the height of the quarter
// that double_strip enlarges.
constexpr std::int32_t name_top = 50, name_band = 13, name_stretch = 120;
constexpr std::string_view strip_row_what = "a panel texture row";

Error panel_refusal(std::string_view text) { return Error::bad_input(std::string(text)); }

// The pool texture's lock, handed back however the drawing ends.
class PanelLock {
  public:
    PanelLock(gfx::GfxOwner& gfx, std::uint32_t texture) : gfx_(gfx), texture_(texture) {}
    ~PanelLock() { release(); }
    // May be called more than once: draw_panel_texture releases early to mirror the texture, and
    // the destructor then finds nothing held.
    void release() {
        if (held_) store::unlock_texture(gfx_, texture_);
        held_ = false;
    }

  private:
    gfx::GfxOwner& gfx_;
    std::uint32_t texture_;
    // True from the start because the guard takes over a lock already obtained; it must not be
    // built when lock_texture gave none.
    bool held_ = true;
};

// The strip's texts go into the texture's own pixels, never into the screen's 2D quads.
class DirectDrawing {
  public:
    // The earlier setting is remembered and put back, so an error return in the middle of the
    // texts does not leave direct drawing on.
    DirectDrawing() : before_(draw_calls::fans::direct_drawing()) { draw_calls::fans::set_direct_drawing(true); }
    ~DirectDrawing() { draw_calls::fans::set_direct_drawing(before_); }

  private:
    bool before_;
};

Status game_text_at(const PanelDrawing& d, strings::TextId id, std::uint32_t slot, std::int32_t x, std::int32_t y) {
    return gfx::print_game_text_status(d.texts, id, slot, x, y, d.gfx, d.language.text_buffer);
}

Status time_at(const PanelDrawing& d, std::uint32_t hundredths, std::uint32_t slot, std::int32_t x, std::int32_t y) {
    ZELK_TRY(strings::race_time_into_buffer(d.language, d.language.text_buffer, hundredths));
    return print_text_buffer(d.gfx, d.language.text_buffer, slot, x, y);
}

// The camera of button 0 or 1 of the current block, its name on three bands: the first, second
// and third stretch of 120 units of it, one under the other.
Status camera_name_bands(replay_v2::ReplayCell& cell, const PanelDrawing& d, const CameraKindOf& camera_kind,
                         std::uint32_t button, std::int32_t& y) {
    const CameraSlot slot =
        ZELK_TRY(button_camera_slot(cell.cameras, button_replay(cell), cell.current_block, button, camera_kind));
    const std::uint8_t camera = ZELK_TRY(read_camera_slot(cell.cameras, slot));
    const strings::TextId name =
        screen_store::camera_name(screen_store::screen_record(cell), std::min<std::uint32_t>(camera, last_named_camera));
    // The name is expanded once and ended at the position reached; the three bands then print the
    // same buffer, shifted left by 0, 120 and 240.
    std::size_t position = 0;
    ZELK_TRY(strings::expand_entry(d.texts, name, d.language.text_buffer, position));
    plain_buffer::end_text_at(d.language.text_buffer, position);
    // Button 0 leaves y on its own last band, so button 1 steps one band further: the first name
    // takes rows 50, 63 and 76, the second 89, 102 and 115.
    if (button == 1) y += name_band;
    for (std::int32_t band = 0; band < 3; ++band)
        ZELK_TRY(print_text_buffer(d.gfx, d.language.text_buffer, panel_label_slot, 4 - name_stretch * band,
                                   y + name_band * band));
    y += 2 * name_band;
    return ok();
}

// The texture holds the strip at twice the size it is shown at: its texts are drawn at the shown
// size into the texture's top left quarter, then every texel of the quarter becomes a square of
// four over the whole texture (from the last row up, so that no row is read once written over),
// each glyph at twice its size, shown again at its own size on the screen.
Status double_strip(gfx::GfxOwner& gfx) {
    const gfx::SurfaceLock& lock = gfx.surface.lock;
    const gfx::SurfaceView view = gfx::surface_view_of(lock);
    const std::uint32_t bytes = lock.bytes_per_pixel, width = lock.width;
    // A row is built here and written back whole, so widening it never overwrites texels still to
    // be read.
    std::vector<std::uint8_t> doubled(std::size_t{width} * bytes);
    for (std::uint32_t row = lock.height; row-- > 0;) {
        // Half the width rounded up: a width of 5 needs the three texels 0, 1 and 2 for its
        // columns 0 0 1 1 2.
        const std::vector<std::uint8_t> source =
            ZELK_TRY(gfx::read_surface_row(view, row / 2, 0, std::uint64_t{(width + 1) / 2} * bytes, strip_row_what));
        for (std::uint32_t x = 0; x < width; ++x)
            std::copy_n(source.begin() + std::ptrdiff_t{x / 2} * bytes, bytes, doubled.begin() + std::ptrdiff_t{x} * bytes);
        ZELK_TRY(gfx::write_surface_row(view, row, 0, doubled, strip_row_what));
    }
    return ok();
}

Status draw_strip_texts(replay_v2::ReplayCell& cell, const PanelDrawing& d, const CameraKindOf& camera_kind) {
    ZELK_TRY(game_text_at(d, time_label_text, panel_label_slot, 4, 0));
    // A block counts as 100 hundredths, so block 12 with frame 34 is 1234, or 12.34 seconds.
    ZELK_TRY(time_at(d, cell.current_block * 100 + cell.frame_in_block, panel_time_slot, 4, 8));
    ZELK_TRY(game_text_at(d, length_label_text, panel_length_label_slot, 96, 25));
    ZELK_TRY(time_at(d, cell.tail_head[2] * 100, panel_length_slot, 96, 33));
    std::int32_t y = name_top;
    for (std::uint32_t button = 0; button < 2; ++button) ZELK_TRY(camera_name_bands(cell, d, camera_kind, button, y));
    ZELK_TRY(game_text_at(d, left_corner_text, panel_corner_slot, 117, 0));
    return game_text_at(d, right_corner_text, panel_corner_slot, 117, 15);
}

struct StripPiece {
    Rect source, screen;
    bool right;  // coloured by the right-hand button, else by the left
    bool lit;    // always white
};
// Sources are in doubled texels, twice the screen size each way: the name band printed at row 50
// is cut from row 100. A name's three pieces are 128 wide but 120 apart, matching the shift of the
// bands, so a letter in the 8 shared columns falls on the same screen place from both pieces.
constexpr StripPiece strip_pieces[] = {
    {{0, 0, 200, 50}, {4, 2, 100, 25}, false, true},      {{0, 50, 200, 50}, {696, 2, 100, 25}, false, true},
    {{220, 0, 26, 26}, {1, 32, 13, 13}, false, false},    {{220, 30, 26, 26}, {401, 32, 13, 13}, true, false},
    {{0, 100, 256, 26}, {17, 32, 128, 13}, false, false}, {{0, 126, 256, 26}, {137, 32, 128, 13}, false, false},
    {{0, 152, 256, 26}, {257, 32, 128, 13}, false, false}, {{0, 178, 256, 26}, {417, 32, 128, 13}, true, false},
    {{0, 204, 256, 26}, {537, 32, 128, 13}, true, false}, {{0, 230, 256, 26}, {657, 32, 128, 13}, true, false},
};

}  // namespace

RecorderPieces::RecorderPieces(draw_calls::DrawRecorder& recorder, std::uint32_t screen_width,
                               std::uint32_t screen_height)
    : recorder_(recorder), width_(screen_width), height_(screen_height), texture_before_(recorder.states.texture) {}

RecorderPieces::~RecorderPieces() { draw_calls::states::set_texture(recorder_, texture_before_); }

// Has to come before the pieces, which name no texture themselves and use the one set here.
void RecorderPieces::note_card_texture(std::uint32_t card) {
    draw_calls::states::set_depth(recorder_, 0);
    draw_calls::states::set_overlay_states(recorder_);
    draw_calls::states::set_texture(recorder_, static_cast<std::int32_t>(card));
}

Status RecorderPieces::draw_piece(screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                                  std::uint32_t colour) {
    return draw_rect(record, source, screen, colour, std::nullopt);
}

// A piece placed by its x (the strip's), or as the caller says.
Status RecorderPieces::draw_rect(screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                                 std::uint32_t colour, std::optional<draw_calls::fans::Placement> placement) {
    namespace fans = draw_calls::fans;
    // Colours arrive as plain RGB and get a full top byte for alpha below, so panel_grey 0x555555
    // is drawn as 0xFF555555.
    const fans::Rect from{source[0], source[1], source[2], source[3]}, to{screen[0], screen[1], screen[2], screen[3]};
    std::int32_t result = 0;
    float scratch = 0;
    if (placement)
        fans::draw_anchored_rect(result, record, {width_, height_}, recorder_, from, to, 0xFF000000u | colour, *placement,
                                 scratch);
    else
        fans::draw_placed_rect(result, record, {width_, height_}, recorder_, from, to, 0xFF000000u | colour, scratch);
    return ok();
}

void RecorderPieces::set_state(std::uint32_t number, std::uint32_t value) {
    // The value goes before the number here, the reverse of this method's own parameters.
    draw_calls::states::set_state(recorder_, static_cast<std::int32_t>(value), number);
}

Status RecorderPieces::draw_centred_piece(screen_store::ScreenRecord& record, const Rect& source, const Rect& screen,
                                          std::uint32_t colour) {
    return draw_rect(record, source, screen, colour, draw_calls::fans::centred);
}

Status RecorderPieces::draw_bar_piece(screen_store::ScreenRecord& record, const draw_calls::fans::BarPiece& piece,
                                      std::uint32_t colour) {
    return draw_calls::fans::draw_bar_piece(record, {width_, height_}, recorder_, piece, colour);
}

Status clear_panel_rows(gfx::GfxOwner& gfx) {
    const std::uint32_t rows = gfx.surface.lock.height;
    if (rows == 0) return panel_refusal(panel_without_rows);
    // Resets the clip as well, so that a narrower one left by earlier drawing does not cut the
    // strip's texts.
    gfx::clip_to_whole_surface(gfx.surface);
    return gfx::clear_surface_rows(gfx.surface.lock, 0, rows, panel_without_rows, "a panel texture row");
}

Status print_text_buffer(gfx::GfxOwner& gfx, PlainBuffer<1024>& buffer, std::uint32_t slot, std::int32_t x,
                         std::int32_t y) {
    const Result<std::string> text = buffer.read_text();
    if (!text.ok()) return panel_refusal(text_read_past);
    std::string line = *text;
    line.push_back('\0');  // the layout reads up to the text's end mark
    gfx::OwnerSink sink(gfx);
    ZELK_TRY(gfx::print_text_via(false, slot, gfx::text_bytes(line), x, y, sink));
    return ok();
}

Status draw_panel_texture(replay_v2::ReplayCell& cell, const PanelDrawing& d, const CameraKindOf& camera_kind) {
    const std::uint32_t texture = cell.viewer.panel_texture, card = cell.viewer.panel_card;
    // Without a lock the whole strip is skipped, pieces included, and that counts as success.
    if (!ZELK_TRY(store::lock_texture(d.gfx, texture))) return ok();
    PanelLock lock(d.gfx, texture);
    {
        // Lives just for this block, so the setting is back to what it was before the pieces are
        // drawn.
        const DirectDrawing direct;
        ZELK_TRY(clear_panel_rows(d.gfx));
        ZELK_TRY(draw_strip_texts(cell, d, camera_kind));
        ZELK_TRY(double_strip(d.gfx));
    }

    if (texture >= gfx::texture_record_count) return panel_refusal(panel_past_pool);
    // The texts are finished, so the lock goes back before the mirror copies the texture; the copy
    // must also come before the pieces that show it.
    lock.release();
    render::mirror(d.gfx, panel_copy_trace, texture, card);
    d.pieces.note_card_texture(card);

    // Byte 5 of the block's camera entry is the layout code, the same byte item_overlay reads.
    const std::uint8_t code =
        ZELK_TRY(read_camera_byte(cell.cameras, std::int64_t{cell.current_block} * replay_v2::camera_entry_size + 5));
    // Code 0 dims the right button's pieces and code 1 the left's; with another code both stay
    // white. The two time boxes are marked lit and ignore this.
    const std::uint32_t left = code == 1 ? panel_grey : panel_white, right = code == 0 ? panel_grey : panel_white;
    screen_store::ScreenRecord& record = screen_store::screen_record(cell);
    for (const StripPiece& piece : strip_pieces)
        ZELK_TRY(d.pieces.draw_piece(record, piece.source, piece.screen,
                                     piece.lit ? panel_white : piece.right ? right : left));
    return ok();
}

}  // namespace zelk::race::viewer
