/*
 * Brings the system textures in line with the pictures their slots ask for. After checking the
 * counts and places it spreads the slots' pictures over texture positions, then walks the
 * positions, setting the tone, loading what changed and reporting progress; the car icons come
 * last. loaded_pictures carries over between calls and is what lets an unchanged position be
 * skipped. An error ends the walk at once, and positions loaded before it stay loaded.
 */
#include "gfx/textures/reload_system_textures.hpp"

#include <fmt/format.h>

#include <cstring>

#include "files/open/open_files.hpp"
#include "gfx/textures/paste_icon_texture.hpp"
#include "gfx/textures/texture_picture_steps.hpp"
#include "gfx/textures/upload_texture_picture.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/more_views.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::scene {
namespace {

constexpr std::string_view dashes = "-----------------------------";
constexpr gfx::LevelShiftCodes reload_codes{0x80A18741, 0x80A18742, 0x80A18744, 0x80A18745, 0x80A18747};
// The two threes are unrelated: this one is a kind of picture path, the next the lowest tyre
// choice that counts as gravel.
constexpr std::uint32_t gravel_kind = 3;
constexpr std::uint32_t gravel_switch = 3;
constexpr std::size_t tyre_switch_word = 4;  // a car block's tyre choice: its tag, then this word

// Copies the text without a closing NUL and without a bounds check: the caller's array must be
// zero-filled, and the offset plus the length must fit in it.
void put_text(std::array<std::uint8_t, texture_texts_size>& texts, std::size_t at, std::string_view text) {
    std::memcpy(texts.data() + at, text.data(), text.size());
}

const std::array<std::uint8_t, texture_texts_size>& sheet_texts() {
    // Built once, on first use. The zero fill ends the texts: a path of 18 characters at 387
    // reaches 404, the NUL is at 405 and the next path starts at 406.
    static const auto texts = [] {
        std::array<std::uint8_t, texture_texts_size> made{};
        put_text(made, 387, "files\\b\\tx1822.pcx");
        put_text(made, 406, "files\\b\\tx1823.pcx");
        put_text(made, 425, "files\\b\\tx1824.pcx");
        put_text(made, 444, "files\\b\\tx1825.pcx");
        return made;
    }();
    return texts;
}

void log_line(std::string_view text, std::uint8_t level) {
    logfile::write_line(text, true, level);
}

// The tone of the textures: numbers 990 and 1798 .. 1999 keep their colours.
void set_tone(gfx::TextureFields& fields, const TextureTone& tone, std::uint32_t number) {
    const bool untoned = number == 990 || (number >= 1798 && number <= 1999);
    // The tone is switched on for untoned numbers too; 256 is the value that leaves brightness and
    // saturation unchanged.
    fields.tone_on = 1;
    fields.brightness = untoned ? 256 : tone.brightness;
    fields.saturation = untoned ? 256 : tone.saturation;
}

// Switches the tone off and back to unchanged on every way out of the texture loop.
struct ToneOff {
    gfx::TextureFields& fields;
    // Runs as well when a failed load or progress call returns out of the loop.
    ~ToneOff() {
        fields.tone_on = 0;
        fields.brightness = 256;
        fields.saturation = 256;
    }
};

// A car texture takes its gravel picture when the car is on gravel tyres and that file exists.
Result<bool> gravel_texture(const SystemTextureHandles& h, std::uint32_t position, std::uint32_t number) {
    // Each car has eight positions: with the first at 40, position 57 gives 17 >> 3 = car 2. A
    // position below the first wraps to a huge unsigned number, which the car count test then
    // turns away.
    const std::uint32_t car = (position - static_cast<std::uint32_t>(h.slots.system_places[car_kind])) >> 3;
    if (car >= h.cars.car_count) return false;
    // Guards the index into tyre_switches.
    if (car > 7) return Error::bad_input("a car past the eight tyre switches");
    const std::uint32_t tyres = h.cars.tyre_switches[car];
    log_line("carnum", 0);
    log_line(fmt::format("{}", car), 0);
    log_line("grav", 0);
    log_line(fmt::format("{}", tyres), 0);
    if (tyres < gravel_switch) return false;
    const gfx::TexturePicturePaths gravel = gfx::texture_picture_paths(number, true);
    // The opening only tests that the file is there; it is closed again straight away and loaded
    // later by its path.
    const files::OpenOutcome opened = files::open_for_game(gravel.picture, files::open_read);
    if (!opened.opened()) {
        // A refusal that carries a text is passed on as an error. Any other failed opening means
        // the ordinary picture is used.
        if (opened.refused && !opened.error.text.empty()) return opened.error;
        return false;
    }
    (void)files::close_for_game(opened.id);
    log_line(gravel.mask, 0);
    return true;
}

// The picture and mask templates of the kind, read as the program's own fixed texts of the
// kind's length (`own_text` makes one).
template <typename OwnText>
Status load_pair(SystemTextureHandles& h, gfx::PoolTexture& record, const gfx::TexturePicturePaths& paths,
                 gfx::TexturePicture& picture, OwnText own_text) {
    // The sources are named locals that live through both loads. The caller's picture is assigned
    // only after the mask has loaded.
    auto mask = own_text(paths.mask);
    auto image = own_text(paths.picture);
    ZELK_TRY(gfx::load_mask_picture(record, mask, h.gfx));
    picture = ZELK_TRY(gfx::load_texture_picture(image, h.gfx));
    return ok();
}

Status load_position(SystemTextureHandles& h, std::uint32_t position, std::uint32_t number) {
    // Only numbers 1000 to 1999 ask about tyres; for others the test stops before gravel_texture.
    // An error from it leaves this function at once.
    const bool gravel = number >= 1000 && number <= 1999 && ZELK_TRY(gravel_texture(h, position, number));
    const gfx::TexturePicturePaths paths = gfx::texture_picture_paths(number, gravel);
    if (position >= gfx::texture_record_count) return Error::bad_input("a texture past the records");
    gfx::PoolTexture& record = h.gfx.textures.system.textures[position];
    if (record.format == 0) return Error::bad_input(std::string(gfx::record_without_format));
    gfx::TexturePicture picture;
    // The kind decides the length of the path text: 26 for gravel, 19 for kinds up to 2, 24 for
    // the rest.
    if (paths.kind == gravel_kind) {
        ZELK_TRY(load_pair(h, record, paths, picture, gfx::own_text_26));
    } else if (paths.kind <= 2) {
        ZELK_TRY(load_pair(h, record, paths, picture, gfx::own_text_19));
    } else {
        ZELK_TRY(load_pair(h, record, paths, picture, gfx::own_text_24));
    }
    // No buffer means nothing to upload and is no error, so the caller still notes the number as
    // loaded and does not ask again until it changes.
    if (picture.buffer == 0) return ok();
    // Tested again because the record was handed to the mask load in between.
    if (record.format == 0) return Error::bad_input(std::string(gfx::record_without_format));
    if (record.level_count >= 10) return Error::bad_input("more levels than the record has surfaces");
    ZELK_TRY(gfx::prepare_texture_pixels(record, picture.buffer, picture.width, picture.height, h.gfx));
    // The number of halvings that fits the picture to the record; the levels are then written from
    // that size.
    const std::uint32_t halvings = ZELK_TRY(
        gfx::texture_level_shift(record, picture.width, picture.height, reload_codes, h.gfx.textures));
    return gfx::write_texture_levels(h.gfx, record, picture, halvings);
}

Status report_progress(SystemTextureHandles& h, LoadProgress& progress, std::uint32_t position) {
    // Multiplies before dividing, so small steps are not lost: from 10 to 50 with 8 textures,
    // position 3 gives 120 / 8 = 15 and reports 10 + 15 + 1 = 26. The count is a divisor, and
    // reload_system_textures has refused 0 by then.
    const std::uint32_t span = static_cast<std::uint32_t>(
        static_cast<std::int32_t>(progress.to - progress.from) * static_cast<std::int32_t>(position));
    progress.current = progress.from + span / h.slots.report.system_count + 1;
    // Both callbacks are optional. Only the drawing one can fail, and its error stops the reload.
    if (h.send_load_progress) h.send_load_progress(progress.current);
    if (h.draw_load_progress) ZELK_TRY(h.draw_load_progress(progress, progress.current));
    return ok();
}

}  // namespace

SystemTextureTables::SystemTextureTables() : texts(sheet_texts()) {}

RaceCars race_cars(Session& race) {
    RaceCars cars;
    {
        // The view and the settings are read in blocks of their own, so the first is let go before
        // the second is taken.
        const auto view = race::owner_shared::race_view::read(race);
        // Capped at the number of car blocks, whatever the race view says.
        cars.car_count = std::min<std::uint32_t>(view->u32(race::view_cell::car_count), blocks::car_count);
        cars.more_than_two_views = race::more_than_two_views(view->u32(race::view_cell::players));
    }
    {
        const auto settings = race::owner_shared::settings::read(race);
        for (std::size_t n = 0; n < cars.models.size(); ++n) cars.models[n] = settings->u32(race::settings_cell::car_kind(n));
        cars.one_car_mode = settings->u8(race::settings_cell::one_car_mode) != 0;
        cars.one_car = settings->u32(race::settings_cell::one_car);
    }
    const auto blocks = race::blocks_store::car_blocks_ref(race);
    for (std::size_t n = 0; n < cars.tyre_switches.size(); ++n)
        cars.tyre_switches[n] = blocks->u32(n * blocks::car_size + tyre_switch_word);
    return cars;
}

Status reload_system_textures(SystemTextureHandles& h, LoadProgress& progress) {
    // Taken afresh on each call, before the loop: the gravel test and the icons both rely on it.
    h.cars = race_cars(h.race);
    TextureSlots& t = h.slots;
    const std::uint32_t count = t.report.system_count;
    if (count < 1 || count > system_texture_room) {
        return Error::bad_input("no system textures, or more than the table has");
    }
    // The places serve as indexes into place_pictures below, so all are checked before anything is
    // changed.
    for (const std::int32_t p : t.system_places) {
        if (p != no_texture && (p < 0 || p >= static_cast<std::int32_t>(system_texture_room))) {
            return Error::bad_input("a kind's first texture past the pictures' table");
        }
    }
    log_line(dashes, 1);
    log_line("Reload system plates - start", 1);
    for (std::size_t k = 0; k < system_texture_room; ++k) {
        // A slot without a place changes nothing. When two slots share a place, the later one
        // wins.
        if (t.system_places[k] != no_texture) {
            const std::int32_t picture = t.slot_pictures[k];
            t.place_pictures[static_cast<std::size_t>(t.system_places[k])] = picture == 0 ? no_texture : picture;
        }
    }
    {
        ToneOff tone_off{h.gfx.textures};
        for (std::uint32_t position = 0; position < count; ++position) {
            const auto number = static_cast<std::uint32_t>(t.place_pictures[position]);
            set_tone(h.gfx.textures, h.tone, number);
            // Loads only a real number that differs from the one loaded last. The tone and the
            // progress report run for skipped positions too.
            if (number != 0 && number != no_entry && number != static_cast<std::uint32_t>(t.loaded_pictures[position])) {
                ZELK_TRY(load_position(h, position, number));
                // Noted only after the load succeeded, so a failed picture is tried again on the
                // next call.
                t.loaded_pictures[position] = static_cast<std::int32_t>(number);
            }
            ZELK_TRY(report_progress(h, progress, position));
        }
    }
    // Without an icon texture the paste is left out.
    if (h.tables.icon_position != no_entry) ZELK_TRY(gfx::paste_race_icons(h));
    // The four state words this step clears are the view slots' saved map windows' flags: they
    // belong to the race's frame owner, which is built after the level load with them clear.
    log_line("Reload system plates - finis", 1);
    log_line(dashes, 1);
    return ok();
}

}  // namespace zelk::scene
