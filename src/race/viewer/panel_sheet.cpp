/*
 * Loads the sheet picture into a System pool texture, then mirrors that to a Card pool texture
 * whose number is kept in the cell. A picture that did not load or has the wrong size is logged
 * and counts as success, while errors from the texture and pixel steps go back to the caller.
 */
#include "race/viewer/panel_sheet.hpp"

#include <string>

#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/textures/texture_picture_steps.hpp"
#include "render/textures/card_mirror.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race::viewer {
namespace {

namespace store = draw_calls::texture_store;

// A 32-bit kind with alpha: the sheet's keyed magenta becomes clear texels.
constexpr std::uint32_t sheet_texture_kind = 0xCC000003;
constexpr std::string_view sheet_copy_trace = "race::viewer::load_panel_sheet";

Status not_read(std::string_view why) {
    logfile::write_program_line(std::string(panel_sheet_not_read) + std::string(why));
    return ok();
}

}  // namespace

Status load_panel_sheet(gfx::GfxOwner& gfx, replay_v2::ReplayCell& cell) {
    // Set first, so that each early return below leaves the mark for no sheet.
    cell.viewer.sheet_card = 0xFFFFFFFF;
    const std::uint32_t side = panel_sheet_side;
    const std::uint32_t texture =
        ZELK_TRY(store::allocate_texture(gfx, gfx::TexturePoolId::System, sheet_texture_kind, side, side, 1));
    const std::uint32_t card =
        ZELK_TRY(store::allocate_texture(gfx, gfx::TexturePoolId::Card, sheet_texture_kind, side, side, 1));
    gfx::BufferPathSource path(panel_sheet_path, panel_sheet_path.size() + 1);
    const gfx::TexturePicture picture = ZELK_TRY(gfx::load_texture_picture(path, gfx));
    if (picture.not_loaded) return not_read(panel_sheet_path);
    if (picture.width != side || picture.height != side) return not_read("a sheet other than 256 x 256");
    const gfx::PoolTexture& record = gfx.textures.system.textures[texture];
    ZELK_TRY(gfx::prepare_texture_pixels(record, picture.buffer, picture.width, picture.height, gfx));
    ZELK_TRY(gfx::write_texture_levels(gfx, record, picture, 0));
    render::mirror(gfx, sheet_copy_trace, texture, card);
    // Stored last, once the pixels are written and mirrored, so a number here means the sheet was
    // filled.
    cell.viewer.sheet_card = card;
    return ok();
}

}  // namespace zelk::race::viewer
