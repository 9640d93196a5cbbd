/*
 * Draws the caption box in one pass: the pixel layout comes from the window record, the time from
 * the game clock and the texts from the context built over the owners.
 */
#include "screens/steps/caption_steps.hpp"
#include "screens/steps/owned_drawing.hpp"

#include "gfx/scaling/copy_picture_area.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "screens/caption_box/caption_box.hpp"
#include "shell/window/game_clock.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t caption_layout_handle = 0xCD000000;

}  // namespace

Status draw_highlighted_caption_step(Owners& owners) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    OwnedDrawing drawing(owners);
    DrawContext& context = drawing.context;
    // A layout that cannot be found ends the step here with nothing drawn.
    const gfx::PixelLayout screen =
        ZELK_TRY(gfx::pixel_layout(gfx, owners.system->window_record, caption_layout_handle));
    return draw_highlighted_caption(context, *owners.screens, system::milliseconds(owners.system->clock), screen, 1);
}

}  // namespace zelk::screens
