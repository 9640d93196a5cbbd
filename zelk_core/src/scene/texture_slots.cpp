/*
 * Keeps the per-slot tables of TextureSlots: the size level of each slot in system and video
 * memory, and what each card place should hold. apply_kind writes the levels that memory_report
 * later adds up through report_size. map_kind_slots rebuilds wanted, show_slot_picture and
 * set_mud_frames then overwrite single entries, and map_picture_card_places inverts the result, so
 * it has to run after them to see their changes.
 */
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::scene {

// All checks come before the first write, so a rejected kind leaves the slots as they were. choice
// picks one of two levels, and that level goes to both memories.
Status apply_kind(TextureSlots& slots, const TextureKind& kind, std::uint32_t choice) {
    // Added in 64 bits so that a large first plus count cannot wrap round and pass the range
    // check.
    const std::uint64_t end = std::uint64_t{kind.first} + kind.count;
    if (kind.first >= texture_slot_count || kind.count == 0 || end > texture_slot_count || choice > 1)
        return Error::bad_input(std::string(no_kind_slots));
    const auto level = static_cast<std::int32_t>(kind.levels[choice]);
    for (std::uint32_t s = kind.first; s < end; ++s) {
        slots.system_levels[s] = level;
        slots.video_levels[s] = level;
        slots.groups[s] = kind.group;
    }
    return ok();
}

// Levels 0 to 3 read sizes[8] to sizes[11] and levels 4 to 11 read sizes[0] to sizes[7], so level
// 5 gives sizes[1].
Result<std::uint32_t> report_size(const TextureSlots& slots, std::int32_t level) {
    if (level < 0 || level > 12) return Error::bad_input(std::string(level_past_sizes));
    if (level < 4) return slots.sizes[8 + static_cast<std::size_t>(level)];
    if (level < 12) return slots.sizes[static_cast<std::size_t>(level) - 4];
    return slots.sizes[12];
}

Result<MemoryReport> memory_report(TextureSlots& slots) {
    MemoryReport report;
    for (std::size_t s = 0; s < texture_slot_count; ++s) {
        if (slots.video_levels[s] != no_texture) {
            report.video_total += ZELK_TRY(report_size(slots, slots.video_levels[s]));
            ++report.video_count;
        }
        if (slots.system_levels[s] != no_texture) {
            report.system_total += ZELK_TRY(report_size(slots, slots.system_levels[s]));
            ++report.system_count;
        }
    }
    // Stored only once all slots are added up, so a bad level leaves the earlier report and count
    // in place.
    slots.report = report;
    slots.card_place_count = report.video_count;
    return report;
}

Status map_kind_slots(TextureSlots& slots) {
    for (const std::int32_t place : slots.card_places)
        if (place != no_texture && (place < 0 || place >= static_cast<std::int32_t>(texture_slot_count)))
            return Error::bad_input(std::string(card_place_past_slots));
    slots.wanted.fill(no_texture);
    // Runs downwards so that the lowest slot wins a shared card place: if slots 3 and 7 both name
    // place 2, slot 3 writes last.
    for (std::size_t s = texture_slot_count; s-- > 0;)
        if (slots.card_places[s] != no_texture)
            slots.wanted[static_cast<std::size_t>(slots.card_places[s])] = slots.system_places[s];
    return ok();
}

void show_slot_picture(TextureSlots& slots, std::size_t slot, std::size_t shown) {
    const std::int32_t card = slots.card_places[slot];
    const std::int32_t place = slots.system_places[shown];
    if (card < 0 || card >= static_cast<std::int32_t>(texture_slot_count) || place == no_texture) return;
    slots.wanted[static_cast<std::size_t>(card)] = place;
}

void map_picture_card_places(TextureSlots& slots) {
    slots.picture_card_places.fill(no_texture);
    // Downwards again, so a picture wanted at several card places gets the lowest one. Entries
    // outside either table are skipped without an error.
    for (std::size_t c = texture_slot_count; c-- > 0;) {
        const std::int32_t place = slots.wanted[c];
        if (place < 0 || place >= static_cast<std::int32_t>(texture_slot_count)) continue;
        const std::int32_t picture = slots.place_pictures[static_cast<std::size_t>(place)];
        if (picture < 0 || picture >= static_cast<std::int32_t>(picture_number_count)) continue;
        slots.picture_card_places[static_cast<std::size_t>(picture)] = static_cast<std::int32_t>(c);
    }
}

Status set_mud_frames(TextureSlots& slots, std::int32_t first_frame, std::int32_t second_frame) {
    // Both frames count from slot 220's place: with 40 there, frames 0 and 3 give 40 and 43.
    const std::int32_t base = slots.system_places[220];
    const std::pair<std::size_t, std::int32_t> frames[] = {{220, first_frame}, {221, second_frame}};
    for (const auto& [slot, frame] : frames) {
        const std::int32_t card = slots.card_places[slot];
        if (card < 0 || card >= static_cast<std::int32_t>(texture_slot_count))
            return Error::bad_input(std::string(mud_place_past));
        slots.wanted[static_cast<std::size_t>(card)] = base + frame;
    }
    return ok();
}

// Afterwards memory_report counts no slot until levels are set again. wanted, the sizes and the
// groups keep their values.
void clear_catalogue(TextureSlots& slots) {
    slots.system_levels.fill(no_texture);
    slots.video_levels.fill(no_texture);
    slots.card_places.fill(no_texture);
    slots.system_places.fill(no_texture);
}

}  // namespace zelk::scene
