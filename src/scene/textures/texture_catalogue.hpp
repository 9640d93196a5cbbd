// The texture catalogue: a small allocation program that logs the texture memory the slots ask
// for, allocates a system place and a card place for every slot that asks for one, and when the
// stage does not fit shrinks the cars' and the course's textures group by group until it does.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::scene {

inline constexpr std::uint32_t textures_not_allocated = 0x80600403;
inline constexpr std::string_view counter_past = "a counter past the texture places' counters";
inline constexpr std::string_view place_past_places = "a texture's first slot past the texture places' table";

// One step of an allocation program.
struct CatalogueStep {
    enum Code : std::uint8_t { Text, Number, Raise, Count, Allocate, Release, Report, UnlessKept };
    Code code = Text;
    bool end_line = false;            // Text, Number
    std::string_view text;            // Text
    std::int32_t value = 0;           // Number: n; Raise: the level; Count: the counter; UnlessKept: the car
    std::uint32_t group = 0;          // Raise
    std::span<const CatalogueStep> sub{};  // UnlessKept: run unless the car keeps its textures' size
};

const std::vector<CatalogueStep>& main_program();
const std::vector<CatalogueStep>& success_program();
const std::vector<CatalogueStep>& failure_program();

// What the allocation works with: the texture store and its mip-mapping switch, and the memory
// (kilobytes) the card and system memory can give the slots.
struct TextureRoom {
    gfx::GfxOwner& store;
    std::uint32_t mipmapping = 0;
    std::uint32_t video_kilobytes = 32768;
    std::uint32_t system_kilobytes = 65536;
};

// Runs a program; true when it stopped at an allocation.
Result<bool> build_texture_catalogue(TextureSlots& slots, std::span<const CatalogueStep> program, TextureRoom& room);

// The catalogue step of the object loads: the counters cleared, car 0 keeping its size, the main
// program; after an allocation the success program and one further system texture (level 3,
// kind 4), else the failure program and 0x80600403 "Cant allocate enough textures".
Status allocate_catalogue(TextureSlots& slots, TextureRoom& room);

}  // namespace zelk::scene
