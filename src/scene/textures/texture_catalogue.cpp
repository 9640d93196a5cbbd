/*
 * Fits the scene's textures into the card and system memory by running small step programs.
 * allocate_catalogue resets the counters and keep flags, then runs the main program, which tries
 * to allocate at the present levels and after each failure raises one group's level and tries
 * again. The first allocation that fits ends the program at once, through any sub-program. The
 * levels live in the shared TextureSlots, so reductions add up from one try to the next.
 */
#include "scene/textures/texture_catalogue.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <string>

#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/owner.hpp"
#include "gfx/textures/allocate_textures.hpp"
#include "logfile/game_log.hpp"

namespace zelk::scene {
namespace {

using Step = CatalogueStep;

constexpr std::string_view dashes = "---------------------------";
// Marks a reduction that counts nothing, as for the cars and the front end.
constexpr std::uint32_t no_counter = 0xFFFFFFFF;

Step text(std::string_view t, bool end_line) {
    return Step{Step::Text, end_line, t};
}
Step number(std::int32_t n, bool end_line) {
    return Step{Step::Number, end_line, {}, n};
}
Step simple(Step::Code code, std::int32_t value = 0, std::uint32_t group = 0) {
    return Step{code, false, {}, value, group};
}

// The programs, built once; their texts and sub-programs stay where they were made.
struct Programs {
    // Steps hold views of these strings and spans over these vectors. A deque leaves its elements
    // in place when it grows at the end; a vector would move them and leave the views of short
    // texts dangling.
    std::deque<std::string> texts;
    std::deque<std::vector<Step>> subs;
    std::vector<Step> main, success, failure;

    // "Reducing {name} from {from} to {to}", the group raised to the level, the counter counted,
    // then an allocation tried and the store emptied again when it does not fit.
    std::vector<Step> reduction(const std::string& name, std::int32_t level, std::uint32_t group,
                                std::uint32_t counter) {
        texts.push_back("Reducing " + name + " from");
        // Level 1 logs 256 to 128 and level 2 logs 128 to 64. The level must be at least 1, or the
        // shift count would be negative.
        std::vector<Step> steps{text(texts.back(), false), number(256 >> (level - 1), false), text("to", false),
                                number(128 >> (level - 1), true), simple(Step::Raise, level, group)};
        if (counter != no_counter) steps.push_back(simple(Step::Count, static_cast<std::int32_t>(counter)));
        steps.push_back(simple(Step::Allocate));
        // Reached only when the allocation before it did not fit, since one that fits ends the
        // whole run.
        steps.push_back(simple(Step::Release));
        return steps;
    }
    void add(const std::vector<Step>& steps) { main.insert(main.end(), steps.begin(), steps.end()); }
    void cars(std::int32_t level) {
        for (std::uint32_t car = 1; car <= 8; ++car) {
            // Cars 1 to 8 use groups 41 to 48, while the keep flag is counted from 0, so yourcar1
            // goes with flag 0.
            subs.push_back(reduction(fmt::format("yourcar{}", car), level, 40 + car, no_counter));
            Step step = simple(Step::UnlessKept, static_cast<std::int32_t>(car - 1));
            step.sub = subs.back();
            main.push_back(step);
        }
    }
    void course(std::int32_t level) {
        // Group 13 is named pribigd and group 1 pribig1; the groups are reduced from 13 down, each
        // with counter group - 1. Both levels use the same counter, so it reads 2 after a group
        // was reduced twice.
        static constexpr std::string_view digits = "0123456789abcd";
        for (std::uint32_t group = 13; group >= 1; --group)
            add(reduction(fmt::format("pribig{}", digits[group]), level, group, group - 1));
    }

    Programs() {
        // The order decides what loses detail first: nothing, then the cars to level 1, the course
        // to level 1, the course to level 2, the cars to level 2 and at last the front end.
        main = {text(dashes, true), text("Allocating texture space -", true), simple(Step::Report),
                simple(Step::Allocate)};
        cars(1);
        course(1);
        course(2);
        cars(2);
        add(reduction("frontendc", 1, 81, no_counter));
        success = {text("Allocated textures OK -", true), simple(Step::Report), text(dashes, true)};
        failure = {text("Cant allocate enough textures", true), text(dashes, true)};
    }
};

const Programs& programs() {
    static const Programs made;
    return made;
}

void log_text(std::string_view t, bool end_line) {
    logfile::write_line(t, end_line, 1);
}
void log_number(std::int64_t n, bool end_line) {
    logfile::write_line(fmt::format("{}", n), end_line, 1);
}

// Picks the format allocate asks for: 3 for these slots and 2 for the others, for card and system
// textures alike.
bool is_kind_three(std::size_t slot) {
    switch (slot) {
        case 192: case 193: case 194: case 196: case 197: case 198: case 199: case 201: case 202:
        case 211: case 212: case 599: case 1008: case 1009: case 1010:
            return true;
        default:
            return slot >= 220 && slot <= 225;
    }
}

// Slots 0 to 127 and 256 to 319 pass their level's size to the card allocation, the others pass 0;
// system allocations pass the size for every slot.
bool keeps_card_size(std::size_t slot) {
    return slot < 128 || (slot >= 256 && slot < 320);
}

// The result indexes slots.sizes, so a level outside 0 to 7 goes to the nearer end: 9 gives 7.
std::uint32_t clamp_level(std::int32_t level) {
    return static_cast<std::uint32_t>(std::clamp(level, 0, 7));
}

void raise_group(TextureSlots& slots, std::int32_t level, std::uint32_t group) {
    for (std::size_t s = 0; s < texture_slot_count; ++s) {
        if (slots.groups[s] != group) continue;
        // A slot that asks for no texture keeps asking for none.
        for (SlotInts* levels : {&slots.system_levels, &slots.video_levels})
            if ((*levels)[s] != no_texture) (*levels)[s] = std::max((*levels)[s], level);
    }
}

Status report(TextureSlots& slots) {
    // Only the last piece ends the line, so the whole report makes one log line.
    const MemoryReport r = ZELK_TRY(memory_report(slots));
    log_text("VID", false);
    log_number(r.video_total, false);
    log_text("k in", false);
    log_number(r.video_count, false);
    log_text("texs - SYS", false);
    log_number(r.system_total, false);
    log_text("k in", false);
    log_number(r.system_count, false);
    log_text("texs", true);
    return ok();
}

// Allocates every slot's places when the slots fit the room; false (nothing allocated) when not.
Result<bool> allocate(TextureSlots& slots, TextureRoom& room) {
    // The first pass only adds up what the slots ask for, so a stage that does not fit is turned
    // down before the store is touched.
    std::uint64_t video_sum = 0, system_sum = 0;
    std::uint32_t video_count = 0, system_count = 0;
    for (std::size_t s = 0; s < texture_slot_count; ++s) {
        if (slots.video_levels[s] != no_texture) {
            video_sum += ZELK_TRY(report_size(slots, slots.video_levels[s]));
            ++video_count;
        }
        if (slots.system_levels[s] != no_texture) {
            system_sum += ZELK_TRY(report_size(slots, slots.system_levels[s]));
            ++system_count;
        }
    }
    log_text("VMEMREQ", false);
    log_number(static_cast<std::int64_t>(video_sum), true);
    log_text("SMEMREQ", false);
    log_number(static_cast<std::int64_t>(system_sum), true);
    // The store's pools hold a fixed number of textures; the catalogue step takes one system
    // texture more after the slots.
    const auto& pools = room.store.textures;
    const bool fits = video_sum <= room.video_kilobytes && system_sum <= room.system_kilobytes &&
                      video_count <= gfx::texture_record_count - pools.card.count &&
                      system_count + 1 <= gfx::texture_record_count - pools.system.count;
    if (!fits) return false;
    // Cleared only once the slots are known to fit; a failed try leaves both place tables as they
    // were.
    slots.card_places.fill(no_texture);
    slots.system_places.fill(no_texture);
    for (std::size_t j = 0; j < texture_slot_count; ++j) {
        const std::uint32_t format = is_kind_three(j) ? 3 : 2;
        if (slots.video_levels[j] != no_texture) {
            const std::uint32_t level = clamp_level(slots.video_levels[j]);
            const std::uint32_t size = keeps_card_size(j) ? slots.sizes[level] : 0;
            const std::uint32_t place =
                ZELK_TRY(gfx::allocate_textures(room.store, room.mipmapping, 1, 0, level, format, size));
            slots.card_places[j] = static_cast<std::int32_t>(place);
        }
        if (slots.system_levels[j] != no_texture) {
            const std::uint32_t level = clamp_level(slots.system_levels[j]);
            const std::uint32_t place = ZELK_TRY(
                gfx::allocate_textures(room.store, room.mipmapping, 0, 1, level, format, slots.sizes[level]));
            // The system place indexes place_slots below, the table leading back from a place to
            // its slot, so it is checked first. The card place is only stored.
            if (place >= texture_slot_count) return Error::bad_input(std::string(place_past_places));
            slots.system_places[j] = static_cast<std::int32_t>(place);
            slots.place_slots[place] = static_cast<std::int32_t>(j);
        }
    }
    log_text("YES -", true);
    return true;
}

}  // namespace

const std::vector<CatalogueStep>& main_program() {
    return programs().main;
}
const std::vector<CatalogueStep>& success_program() {
    return programs().success;
}
const std::vector<CatalogueStep>& failure_program() {
    return programs().failure;
}

Result<bool> build_texture_catalogue(TextureSlots& slots, std::span<const CatalogueStep> program, TextureRoom& room) {
    // Steps run in order until an Allocate fits. False means that no allocation fitted or that the
    // program has none, as with the success and failure programs.
    for (const Step& step : program) {
        switch (step.code) {
            case Step::Text:
                log_text(step.text, step.end_line);
                break;
            case Step::Number:
                log_number(step.value, step.end_line);
                break;
            case Step::Raise:
                raise_group(slots, step.value, step.group);
                break;
            case Step::Count:
                if (step.value < 0 || step.value >= static_cast<std::int32_t>(reduction_counter_count))
                    return Error::bad_input(std::string(counter_past));
                ++slots.counters[static_cast<std::size_t>(step.value)];
                break;
            case Step::Allocate:
                if (ZELK_TRY(allocate(slots, room))) return true;
                break;
            case Step::Release:
                draw_calls::texture_store::release_all_textures(room.store);
                break;
            case Step::Report:
                ZELK_TRY(report(slots));
                break;
            case Step::UnlessKept:
                if (step.value < 0 || step.value >= 8) return Error::bad_input("a car past the eight keep flags");
                // A sub-program that allocated passes true upwards at once; otherwise the Release
                // step that follows in the main program would empty the store again.
                if (slots.car_keep[static_cast<std::size_t>(step.value)] == 0 &&
                    ZELK_TRY(build_texture_catalogue(slots, step.sub, room)))
                    return true;
                break;
        }
    }
    return false;
}

Status allocate_catalogue(TextureSlots& slots, TextureRoom& room) {
    slots.counters.fill(0);
    slots.car_keep.fill(0);
    // Flag 0 makes the main program skip both yourcar1 reductions.
    slots.car_keep[0] = 1;
    // On failure the raised levels stay in the slots and the fatal error is returned after the
    // failure text is logged.
    if (!ZELK_TRY(build_texture_catalogue(slots, main_program(), room))) {
        ZELK_TRY(build_texture_catalogue(slots, failure_program(), room));
        return Error::fatal(textures_not_allocated, "Cant allocate enough textures");
    }
    ZELK_TRY(build_texture_catalogue(slots, success_program(), room));
    // This is the extra system texture that allocate left room for in its count; it is taken after
    // the slots, and its place is kept outside the slot tables.
    const std::uint32_t place = ZELK_TRY(gfx::allocate_textures(room.store, room.mipmapping, 0, 1, 3, 4, 0));
    slots.texture_place = static_cast<std::int32_t>(place);
    return ok();
}

}  // namespace zelk::scene
