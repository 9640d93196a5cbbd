/*
 * Asks the texture store for one texture through kind_entry and returns its place in the card or
 * the system pool, turning a store failure into a fatal error.
 */
#include "gfx/textures/allocate_textures.hpp"

#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"

namespace zelk::gfx {

Result<std::uint32_t> allocate_textures(GfxOwner& store, std::uint32_t mipmapping, std::uint32_t video,
                                        std::uint32_t system, std::uint32_t level, std::uint32_t format,
                                        std::uint32_t size) {
    auto made = texture_upload::kind_entry(video, system, level, format, size, store, mipmapping);
    if (!made.ok()) {
        Error error = std::move(made).error();
        // Raised before the report, so the fatal report and the caller see the same kind.
        error.kind = ErrorKind::Fatal;
        fatal::treat_error("gfx::allocate_textures", error);
        return error;
    }
    // Exactly 1 selects the card pool; every other value returns the system place.
    return video == 1 ? made->card : made->system;
}

}  // namespace zelk::gfx
