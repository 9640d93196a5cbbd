// The software path's cache of mip levels, one level list per (texture id, generation), and the
// changed textures it drops: a texture that changes or goes is noted here, and the next frame
// that needs levels forgets its list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "render/rasteriser/rasteriser.hpp"

namespace zelk::render::textures {

using TextureKey = std::pair<std::uint32_t, std::uint32_t>;  // texture id, generation

// Lists a changed or removed texture for the next frame that uses levels, once some frame has
// used them (render::textures::note_changed is the texture store's one call).
void note_mip_change(std::uint32_t texture_id, std::uint32_t generation);

inline constexpr std::size_t kept_levels = 8;

struct MipCache {
    std::mutex lock;
    std::map<TextureKey, std::shared_ptr<const rasteriser::LevelList>> map;
};
MipCache& mip_cache();
// Sets the used flag, then takes the changed list (leaving it empty).
std::vector<TextureKey> take_changed_textures();
bool mip_cache_used();

}  // namespace zelk::render::textures
