/*
 * Notes the system texture's number on the card texture's record, ignoring card numbers past the
 * pool.
 */
#include "scene/textures/mirror_stand_in.hpp"

#include "gfx/owner.hpp"

namespace zelk::render {

void mirror(gfx::GfxOwner& store, std::string_view, std::uint32_t system, std::uint32_t card) {
    if (card < gfx::texture_record_count) store.textures.card.textures[card].mirror_source = system;
}

}  // namespace zelk::render
