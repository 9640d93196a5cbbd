/*
 * Pastes the race's car icons into the icon texture. paste_race_icons chooses cars and places,
 * paste_model finds the sheet and cell of a model's icon, and paste_icon_texture loads the sheet
 * and mask, halves the picture and copies the cell into one locked level. The handles' cars and
 * icon tables must be filled before. The first error ends the run and leaves the icons pasted
 * until then.
 */
#include "gfx/textures/paste_icon_texture.hpp"

#include <algorithm>
#include <array>

#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "gfx/scaling/copy_picture_area.hpp"
#include "gfx/scaling/scaled_region.hpp"
#include "gfx/textures/texture_picture_steps.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::gfx {
namespace {

constexpr LevelShiftCodes icon_codes{0x80A18761, 0x80A18762, 0x80A18764, 0x80A18765, 0x80A18767};
constexpr std::uint32_t last_model = 33;
constexpr std::uint32_t last_icon = 35;
// Icons 0 to 17 are cut from the first sheet, 18 to 35 from the second.
constexpr std::uint32_t last_first_sheet_icon = 17;

struct SheetTexts {
    std::size_t picture, mask;
};
// Byte offsets into the texture texts. They must match the offsets at which
// reload_system_textures.cpp puts the sheet paths.
constexpr SheetTexts first_sheet{387, 406};
constexpr SheetTexts second_sheet{425, 444};

// A NUL-ended text of the texture texts; the texts are the program's own, so a text running past
// them is a broken invariant.
std::string sheet_text(const scene::SystemTextureTables& tables, std::size_t at) {
    const auto begin = tables.texts.begin() + static_cast<std::ptrdiff_t>(at);
    const auto end = std::find(begin, tables.texts.end(), 0);
    if (end == tables.texts.end()) fatal::refuse("scene::reload_system_textures", plain_buffer::past_the_end);
    return std::string(begin, end);
}

Status paste_model(scene::SystemTextureHandles& h, std::uint32_t model, std::uint32_t x, std::uint32_t y,
                   std::uint32_t halve) {
    const std::uint32_t icon = icon_of_model(model);
    // The number indexes icon_x and icon_y below, so it is checked before either is read.
    if (icon > last_icon) return Error::bad_input("an icon's number past its tables");
    const SheetTexts sheet = icon <= last_first_sheet_icon ? first_sheet : second_sheet;
    const std::string picture_text = sheet_text(h.tables, sheet.picture);
    const std::string mask_text = sheet_text(h.tables, sheet.mask);
    // The added 1 counts the closing NUL. Both strings and both sources are locals that live until
    // paste_icon_texture returns, as the paste only points at the sources.
    BufferPathSource picture(picture_text, picture_text.size() + 1);
    BufferPathSource mask(mask_text, mask_text.size() + 1);
    const IconPaste paste{
        &picture, &mask, h.tables.icon_position, h.tables.icon_x[icon], h.tables.icon_y[icon], x, y, halve};
    return paste_icon_texture(paste, h.gfx, h.window);
}

}  // namespace

std::uint32_t icon_of_model(std::uint32_t model) {
    model = std::min(model, last_model);
    // Models 6, 24 and 25 trade icons in a ring: 6 takes 25, 25 takes 24, 24 takes 6. Models 30
    // and 31 both end on icon 31.
    switch (model) {
        case 6:
            return 25;
        case 24:
            return 6;
        case 25:
            return 24;
        case 30:
            return 31;
        default:
            return model;
    }
}

Status paste_icon_texture(const IconPaste& paste, GfxOwner& owner, const shell::WindowRecord& window) {
    if (paste.texture >= texture_record_count) return Error::bad_input("a texture past the records");
    PoolTexture& record = owner.textures.system.textures[paste.texture];
    if (record.format == 0) return Error::bad_input(std::string(record_without_format));
    ZELK_TRY(load_mask_picture(record, *paste.mask, owner));
    const TexturePicture picture = ZELK_TRY(load_texture_picture(*paste.picture, owner));
    ZELK_TRY(prepare_texture_pixels(record, picture.buffer, picture.width, picture.height, owner));
    const std::uint32_t level =
        ZELK_TRY(texture_level_shift(record, picture.width, picture.height, icon_codes, owner.textures));
    // The picture is halved once for each step down to the texture's level, and once more for a
    // small icon: level 1 with halve 1 gives 2.
    const std::uint32_t t = level + paste.halve;
    // The bound on t is tested first, because shifting a 32-bit value by 32 or more is undefined.
    if (t > 31 || (picture.width >> t) == 0 || (picture.height >> t) == 0) {
        return Error::bad_input(std::string(halves_to_nothing));
    }
    const PictureSize size =
        ZELK_TRY(halve_buffer_picture(owner, picture.buffer, picture.width, picture.height, t));
    // A texture without that level has nothing to paste into.
    if (!ZELK_TRY(draw_calls::texture_store::lock_texture_level(owner, paste.texture, level))) return ok();
    // The cell and the icon size follow the picture's halvings, the place follows the texture's
    // level alone. With level 1 and halve 1 the 82 by 42 icon becomes 20 by 10, and place (173,
    // 104) becomes (86, 52). The pitch uses the halved width at four bytes a pixel.
    const PicturePiece piece{paste.cell_x >> t, paste.cell_y >> t,      icon_width >> t,
                             icon_height >> t,  paste.place_x >> level, paste.place_y >> level,
                             picture.buffer,    size.width * 4};
    const SurfaceView view = surface_view_of(owner.surface.lock);
    // The status is kept and tested only after the unlock, so a failed copy does not leave the
    // texture locked.
    const Status copied = copy_picture_piece(owner, window, piece, &view);
    draw_calls::texture_store::unlock_texture(owner, paste.texture);
    ZELK_TRY(copied);
    if (record.levels[0] != 0 && record.after_mask == 1) record.after_mask = 0;
    return ok();
}

Status paste_race_icons(scene::SystemTextureHandles& h) {
    const scene::RaceCars& race = h.cars;
    if (race.more_than_two_views && !race.one_car_mode) {
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(race.car_count, 8); ++i) {
            // Half-size icons sit 41 apart across and 21 down, with the second four starting at
            // 148: car 0 goes to (173, 104), car 3 to (214, 125) and car 7 to (214, 169).
            const std::uint32_t x = i % 2 == 0 ? 173 : 214;
            const std::uint32_t y = (i < 4 ? 104 : 148) + ((i & 2) != 0 ? 21 : 0);
            ZELK_TRY(paste_model(h, race.models[i], x, y, 1));
        }
        return ok();
    }
    std::uint32_t first = 0;
    if (race.one_car_mode) {
        // The number indexes the models, so anything past 7 is refused first.
        if (race.one_car > 7) return Error::bad_input("the one car's number is past the blocks");
        first = race.one_car;
    }
    // At full size this icon ends at row 104 + 42 = 146, clear of the second one at 148.
    ZELK_TRY(paste_model(h, race.models[first], 173, 104, 0));
    return paste_model(h, race.models[1], 173, 148, 0);
}

}  // namespace zelk::gfx
