/*
 * Redraws the two place texts and the view cars' name plates into plate textures, and does so just
 * when something has changed. draw_name_plates resolves both view cars, runs draw_pair_texts, then
 * draw_car_plate for each view. Change is tracked in two ways: kept copies of the pair texts, and
 * a wanted plate id in each car block. Both are updated after the drawing, so a failed draw is
 * tried again on the next call.
 */
#include "hud/plates/name_plates.hpp"

#include <algorithm>
#include <cstring>

#include "hud/frame/skid_laying.hpp"
#include "hud/plates/plate_text.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {
namespace {

Error name_plates_bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Unlocks the texture however the drawing ends.
class TextureLock {
  public:
    // Takes over a lock that is already held, so it must be built right after lock_texture
    // succeeds. Copying is deleted because a copy would unlock a second time.
    TextureLock(PlateCanvas& canvas, std::uint32_t texture) : canvas_(canvas), texture_(texture) {}
    ~TextureLock() { canvas_.unlock_texture(texture_); }
    TextureLock(const TextureLock&) = delete;
    TextureLock& operator=(const TextureLock&) = delete;

  private:
    PlateCanvas& canvas_;
    std::uint32_t texture_;
};

// The bytes of a pair text before its first NUL (its zero word ends an 8-byte text).
std::string_view pair_view(const PairText& text) {
    // The view points into the caller's text and is valid no longer than that text.
    const auto* bytes = reinterpret_cast<const char*>(text.data());
    const void* nul = std::memchr(bytes, 0, text.size());
    return {bytes, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : text.size()};
}

Status draw_pair_texts(Session& session, NamePlateRecord& record, PlateCanvas& canvas,
                       const std::array<std::uint32_t, 2>& cars) {
    std::array<PairText, 2> pairs{}, kept{};
    {
        const auto texts = session.race.message_texts.read();
        for (std::size_t k = 0; k < 2; ++k) {
            std::ranges::copy(texts->bytes(pair_texts_at + 8 * k, 8), pairs[k].begin());
            std::ranges::copy(texts->bytes(kept_pair_texts_at + 8 * k, 8), kept[k].begin());
        }
    }
    // All 16 bytes are compared, so a change in either text redraws both.
    if (pairs == kept) return ok();
    {
        const std::uint32_t texture = record.textures[0];
        const bool fresh = ZELK_TRY(canvas.lock_texture(texture));
        TextureLock lock(canvas, texture);
        if (fresh) {
            const std::uint32_t h = canvas.line_height();
            // The pair texts sit below the three plate bands: with a line height of 16 they start
            // at rows 48 and 64, while the bands start at 0, 16 and 32.
            ZELK_TRY(canvas.clear_rows(3 * h, 2 * h + 3));
            ZELK_TRY(canvas.draw_text(pair_view(pairs[0]), plate_text_x, static_cast<std::int32_t>(3 * h), pair_text_limit));
            ZELK_TRY(canvas.draw_text(pair_view(pairs[1]), plate_text_x, static_cast<std::int32_t>(4 * h), pair_text_limit));
        }
    }
    {
        auto texts = session.race.message_texts.write();
        // Reached when the lock was not fresh as well, so the new texts then count as kept without
        // having been drawn.
        for (std::size_t k = 0; k < 2; ++k) texts->put_bytes(kept_pair_texts_at + 8 * k, pairs[k]);
    }
    auto blocks = session::car_blocks_mut(session);
    // Both cars are marked for repaint, although the pair texts are drawn into the first view's
    // texture alone.
    for (std::uint32_t car : cars) blocks->set_u32(car * blocks::car_size + skid_car::plate_repaint, 1);
    return ok();
}

Status draw_car_plate(Session& session, const string_table::TextContext& texts, NamePlateRecord& record,
                      PlateCanvas& canvas, std::uint32_t car, std::uint32_t texture) {
    const std::size_t base = car * blocks::car_size;
    const std::uint32_t wanted = blocks_store::car_blocks_ref(session)->u32(base + skid_car::plate_wanted);
    // Zero means no plate is asked for; the id is reset to it after a draw, so an unchanged plate
    // costs just this read.
    if (wanted == 0) return ok();
    if (wanted > highest_plate_id) return name_plates_bad(plate_by_address);
    record.text = ZELK_TRY(plate_text(texts, wanted));
    {
        const bool fresh = ZELK_TRY(canvas.lock_texture(texture));
        TextureLock lock(canvas, texture);
        if (fresh) {
            const std::uint32_t h = canvas.line_height();
            // Clears the three bands alone, which keeps the pair texts that draw_pair_texts may
            // just have put below them.
            ZELK_TRY(canvas.clear_rows(0, 3 * h));
            // Each band shows the next 120 pixels of one text of up to 360.
            for (std::uint32_t band = 0; band < 3; ++band) {
                // Each band starts the same text further left: at 120 pixels a band, band 2 draws
                // it 240 pixels left of plate_text_x.
                const std::int32_t x = plate_text_x - static_cast<std::int32_t>(band * plate_band_pixels);
                ZELK_TRY(canvas.draw_text(record.text, x, static_cast<std::int32_t>(band * h), plate_text_limit));
            }
            // Checked before mark_changed gets the index; on refusal the lock is still released
            // and the wanted id stays set.
            if (texture >= plate_texture_pool) return name_plates_bad(plate_texture_past_pool);
            canvas.mark_changed(texture);
        }
    }
    auto blocks = session::car_blocks_mut(session);
    blocks->set_u32(base + skid_car::plate_drawn, wanted);
    blocks->set_u32(base + skid_car::plate_wanted, 0);
    blocks->set_u32(base + skid_car::plate_repaint, 1);
    blocks->set_u8(base + skid_car::plate_valid, 1);
    return ok();
}

}  // namespace

Status draw_name_plates(Session& session, const string_table::TextContext& texts, NamePlateRecord& record,
                        PlateCanvas& canvas) {
    std::array<std::uint32_t, 2> handles{};
    {
        auto view = session.race.view.read();
        handles[0] = view->u32(view_cell::view1_car);
        handles[1] = view->u32(view_cell::view2_car);
    }
    // Zero handles are refused before either is resolved, so nothing is drawn unless both views
    // have a car.
    if (handles[0] == 0 || handles[1] == 0) return name_plates_bad(plate_view_missing);
    const std::array<std::uint32_t, 2> cars{blocks_store::checked_handle_car(handles[0]),
                                            blocks_store::checked_handle_car(handles[1])};
    ZELK_TRY(draw_pair_texts(session, record, canvas, cars));
    for (std::size_t v = 0; v < 2; ++v) ZELK_TRY(draw_car_plate(session, texts, record, canvas, cars[v], record.textures[v]));
    return ok();
}

}  // namespace zelk::race
