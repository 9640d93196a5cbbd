// The scene's 1,024 texture slots: for each slot the reduction group it belongs to, the size
// level it asks for in system memory and on the card (0 the largest, -1 none) and the places the
// allocation gave it; beside them the picture each slot shows, the owners and pictures of the
// system places, which system place each card place should show and shows now, the card place of
// each picture, the size table, the reduction counters, the cars' keep flags and the memory
// report. The operations here touch only these tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::scene {

inline constexpr std::size_t texture_slot_count = 1024;
inline constexpr std::size_t picture_number_count = 4000;
inline constexpr std::size_t texture_size_words = 13;
inline constexpr std::size_t reduction_counter_count = 256;
inline constexpr std::int32_t no_texture = -1;

inline constexpr std::string_view no_kind_slots = "no texture slots, or past 0x400";
inline constexpr std::string_view level_past_sizes = "a texture's level past the sizes' table";
inline constexpr std::string_view card_place_past_slots = "a kind's first slot past the slots' table";
inline constexpr std::string_view bad_card_place_count = "no texture slots, or more than the table has";
inline constexpr std::string_view mud_place_past = "a slot past the texture places' slots";

using SlotInts = std::array<std::int32_t, texture_slot_count>;

constexpr SlotInts no_textures() {
    SlotInts ints{};
    ints.fill(no_texture);
    return ints;
}

// Word L of the size table is the allocation size of level L (L < 8) and the report size of
// level L + 4; words 8 .. 11 report levels 0 .. 3 and word 12 level 12. Report sizes are in
// kilobytes of 16-bit texels; an allocation size is the number of halvings the texture keeps
// below its first level.
inline constexpr std::array<std::uint32_t, texture_size_words> default_texture_sizes{8, 7, 6, 5, 4, 3, 2, 1,
                                                                                   128, 32, 8, 2, 0};

struct MemoryReport {
    std::uint32_t video_total = 0, video_count = 0;
    std::uint32_t system_total = 0, system_count = 0;
};

struct TextureSlots {
    std::array<std::uint32_t, texture_slot_count> groups{};
    SlotInts system_levels = no_textures();
    SlotInts video_levels = no_textures();
    SlotInts card_places = no_textures();
    SlotInts system_places = no_textures();
    // The picture each slot shows (-1, or 0 from an unused picture list entry: none).
    SlotInts slot_pictures = no_textures();
    // By system place: its owning slot, the picture it should hold and the one loaded into it.
    SlotInts place_slots = no_textures();
    SlotInts place_pictures = no_textures();
    SlotInts loaded_pictures = no_textures();
    // By card place: the system place it should show (g_slotWantedTextures) and the one it shows.
    SlotInts wanted = no_textures();
    SlotInts loaded = no_textures();
    std::array<std::int32_t, picture_number_count> picture_card_places = [] {
        std::array<std::int32_t, picture_number_count> places{};
        places.fill(no_texture);
        return places;
    }();
    std::uint32_t card_place_count = 0;  // card places in use, 1 .. 1,024
    std::array<std::uint32_t, texture_size_words> sizes = default_texture_sizes;
    std::array<std::uint32_t, reduction_counter_count> counters{};
    std::array<std::uint8_t, 8> car_keep{};  // a set flag keeps that car's textures' size
    MemoryReport report;
    // The one further system texture the catalogue step allocates (the scene's texture word).
    std::int32_t texture_place = no_texture;
    // Card places loaded since the tables were made (the frame statistics' uploads).
    std::uint64_t uploads = 0;
};

// A run of consecutive slots as the level data gives it, with its two level choices and group.
struct TextureKind {
    std::uint32_t first = 0, count = 0;
    std::array<std::uint32_t, 2> levels{};
    std::uint32_t group = 0;
};

// Sets the levels of the kind's slots to the chosen level and their group to the kind's;
// "no texture slots, or past 0x400" for a first slot past 1,023, a count of 0 or a run past 1,024.
Status apply_kind(TextureSlots& slots, const TextureKind& kind, std::uint32_t choice);

// The report size (kilobytes) of a level 0 .. 12; none past the table.
Result<std::uint32_t> report_size(const TextureSlots& slots, std::int32_t level);

// Counts and sums the slots that ask for a texture on the card and in system memory; the video
// count becomes the card place count.
Result<MemoryReport> memory_report(TextureSlots& slots);

// Rebuilds the wanted table from the slots' places: a lower slot wins a card place another slot
// names too. A card place past 1,023 changes nothing.
Status map_kind_slots(TextureSlots& slots);

// The card place of slot `slot` wants the system place of slot `shown` (both below 1,024):
// nothing changes where the one has no card place or the other no system place.
void show_slot_picture(TextureSlots& slots, std::size_t slot, std::size_t shown);
// The card place of each picture: the lowest card place whose wanted system place holds it.
void map_picture_card_places(TextureSlots& slots);

// Points the two animated mud slots' card places at the mud frames after slot 220's system place.
Status set_mud_frames(TextureSlots& slots, std::int32_t first_frame, std::int32_t second_frame);

// Empties the catalogue: every level and both place maps back to none.
void clear_catalogue(TextureSlots& slots);

}  // namespace zelk::scene
