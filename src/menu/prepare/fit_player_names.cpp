/*
 * Shortens the four names of a 128-byte record in place until each measures narrow enough. The
 * measuring is handed in as a callable, so the cutting loop knows nothing of typefaces;
 * fit_owners_player_names supplies the real one and runs the loop inside a write of the record. An
 * error ends the pass at once, before the later names are looked at.
 */
#include "menu/prepare/fit_player_names.hpp"

#include <algorithm>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "owners/access.hpp"

namespace zelk::menu {

namespace {

constexpr std::size_t fit_name_size = 32, fit_names_size = 128;

}  // namespace

Result<std::uint32_t> fit_player_name(Image<128>& names, std::size_t n, std::size_t length, const MeasureName& width_of) {
    const std::size_t at = n * fit_name_size + length;
    // Name 2 at length 5 has its NUL at byte 2 * 32 + 5 = 69. The second test keeps that NUL
    // inside the record.
    if (n >= 4 || at >= fit_names_size) panic("a player's name past the names record");
    names.set_u8(at, 0);
    return width_of(names.bytes(n * fit_name_size, length));
}

Status fit_player_names(Image<128>& names, const MeasureName& width_of) {
    for (std::size_t n = 0; n < 4; ++n) {
        const auto rest = names.bytes(n * fit_name_size, fit_names_size - n * fit_name_size);
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        if (end == rest.end()) return Error::bad_input("a name without its end");
        std::size_t length = static_cast<std::size_t>(end - rest.begin());
        // This first call writes the NUL where one already stands, so it only measures the full
        // name.
        std::uint32_t width = ZELK_TRY(fit_player_name(names, n, length, width_of));
        while (width >= too_wide_name) {
            // Without this stop the unsigned length would wrap below zero in the next step.
            if (length == 0) return Error::bad_input("an empty name that measures too wide");
            width = ZELK_TRY(fit_player_name(names, n, --length, width_of));
        }
    }
    return ok();
}

Status fit_owners_player_names(Owners& owners) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const gfx::Typeface face = gfx::typeface_slot(gfx.glyph_store.typefaces, names_typeface);
    gfx::OwnerSink sink(gfx);
    const MeasureName width_of = [&](std::span<const std::uint8_t> text) {
        return gfx::text_width_of(face, text, sink);
    };
    return system::owner::write(owners.players->names.names,
                                [&](Image<128>& names) { return fit_player_names(names, width_of); });
}

}  // namespace zelk::menu
