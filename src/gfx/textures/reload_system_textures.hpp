// Reloading the level's system textures ("system plates" in the game log): every position of the
// system texture list whose number changed is loaded from its picture and mask files, prepared,
// halved to the texture's levels and written into the texture store; then the car-model icons of
// the race's cars are pasted into the icon texture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk {
struct Session;
}

namespace zelk::scene {

inline constexpr std::size_t system_texture_room = 1024;
inline constexpr std::uint32_t no_entry = 0xFFFFFFFF;
inline constexpr std::size_t texture_texts_size = 464;
inline constexpr std::size_t icon_count = 36;
inline constexpr std::uint32_t car_kind = 256;  // the kind whose position is the first car texture's

// What this step reads besides the texture slot tables (whose slot pictures the level load fills
// and whose system places the catalogue gave): the texts of the icon sheets and the icon texture.
struct SystemTextureTables {
    // The file numbers texts (the icon sheets at 387, 406, 425, 444): the scene owner's once the
    // level load has set them, else a table of the four sheets alone.
    std::span<const std::uint8_t, texture_texts_size> texts;
    std::uint32_t icon_position = no_entry;
    std::array<std::uint32_t, icon_count> icon_x{};
    std::array<std::uint32_t, icon_count> icon_y{};

    SystemTextureTables();
};

// The race's cars as this step sees them, copied out of the race's cells at its start: the car
// count of the race view cell (at most 8), each car block's tyre switch, the race settings' car
// kinds, one-car mode byte and one car, and whether the race shows more than two views.
struct RaceCars {
    std::uint32_t car_count = 0;
    std::array<std::uint32_t, 8> tyre_switches{};  // 3 or more: gravel tyres
    std::array<std::uint32_t, 8> models{};
    bool one_car_mode = false;
    std::uint32_t one_car = 0;
    bool more_than_two_views = false;
};
RaceCars race_cars(Session& race);

// The textures' tone: the brightness and saturation of the scene work block (256: unchanged).
struct TextureTone {
    std::uint32_t brightness = 256, saturation = 256;
};

struct LoadProgress {
    std::uint32_t from = 0, to = 0, current = 0;
};

struct SystemTextureHandles {
    gfx::GfxOwner& gfx;
    const shell::WindowRecord& window;
    SystemTextureTables& tables;
    TextureSlots& slots;
    Session& race;  // the Session that holds the race's cells and car blocks
    // The progress sent to the peers (net::send_load_progress, given by the level load) and the
    // loading frame drawn; unset ones do nothing.
    std::function<void(std::uint32_t)> send_load_progress;
    std::function<Status(LoadProgress&, std::uint32_t)> draw_load_progress;
    RaceCars cars{};  // what the step read of the race at its start
    TextureTone tone{};  // the scene work block's, read by the caller as the step starts
};

Status reload_system_textures(SystemTextureHandles& handles, LoadProgress& progress);

}  // namespace zelk::scene
