#include "audio/built_in_sounds.hpp"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <vector>

#include "audio/commands.hpp"
#include "zelk/base/error.hpp"

namespace zelk::audio {
namespace {

constexpr std::uint32_t end_of_list = 0xFFFFFFFFu;

// The samples of the sample table, by the records they are made of. Set s's engine samples are
// 4s .. 4s + 3: the idle layer for players 1 and 2, then the load layer for both.
constexpr std::uint32_t speed_layer = 136;     // the gearbox's whine: players 1 and 2
constexpr std::uint32_t other_engine = 138;    // the engine heard through a shared voice (two)
constexpr std::uint32_t first_surface = 140;   // seven surface groups of ten
constexpr std::uint32_t surface_groups = 7;
// The car's sounds that a race plays: ignition, gears, switches and wipers, the impacts and the
// gravel scrape, the blow-out and the glass, the bang, the pops and the one turbo sound of the
// timed slots (the other impact, scrapes and turbos are played by nothing).
constexpr std::array<std::uint32_t, 22> car_sounds = {210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220,
                                                      221, 222, 223, 224, 225, 227, 228, 229, 232, 233, 235};
constexpr std::uint32_t first_speech = 237;  // player 1's speech i is 237 + 2i, player 2's 238 + 2i
constexpr std::uint32_t speeches = 95;
// The speeches each player's own section holds with its list end; the last ones go with the
// race's common sounds.
constexpr std::uint32_t first_player_speeches = 93, second_player_speeches = 94;
constexpr std::uint32_t first_stage_sound = 427, last_stage_sound = 431;  // the start's and the random ones
constexpr std::uint32_t first_spot_sound = 432, last_spot_sound = 451;    // the course's spots
constexpr std::uint32_t first_late_sound = 452, last_late_sound = 454;    // the delayed stage sound, the duel's
// The front end's sounds: the menus' moves and choices, and the glass and the two speeches its
// screens play.
constexpr std::array<std::uint32_t, 10> menu_list = {455, 456, 457, 458, 459, 460, 228, 355, 407, end_of_list};

// One engine layer: its play rate (Hz) and volume (0..64) at the low and the high end of the revs
// range (or of the speed, for the speed layer).
struct Layer {
    float rate_low, rate_high, volume_low, volume_high;
};
constexpr Layer idle_layer{11025.0f, 44100.0f, 24.0f, 64.0f};
constexpr Layer load_layer{11025.0f, 44100.0f, 8.0f, 48.0f};
constexpr Layer speed_layer_figures{16000.0f, 33000.0f, 8.0f, 32.0f};
constexpr Layer other_layer{11025.0f, 44100.0f, 16.0f, 48.0f};
constexpr float revs_low = 1000.0f, revs_high = 9000.0f;

std::uint32_t word(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

sound::EngineLayer layer(std::uint32_t base, const Layer& figures) {
    sound::EngineLayer words{};
    words[0] = base;
    words[4] = word(figures.rate_low);
    words[5] = word(figures.rate_high);
    words[7] = word(figures.volume_low);
    words[8] = word(figures.volume_high);
    return words;
}

std::vector<std::uint32_t> run(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> samples;
    for (std::uint32_t s = first; s <= last; ++s) samples.push_back(s);
    return samples;
}

// The surfaces a voice plays: of each group the sample of its first pass, of its first pass at
// full volume and of its second pass (voices 2 and 3 share the group's other four).
std::vector<std::uint32_t> surfaces(std::initializer_list<std::uint32_t> offsets) {
    std::vector<std::uint32_t> samples;
    for (std::uint32_t g = 0; g < surface_groups; ++g)
        for (const std::uint32_t offset : offsets) samples.push_back(first_surface + 10 * g + offset);
    return samples;
}

std::vector<std::uint32_t> joined(std::initializer_list<std::vector<std::uint32_t>> parts) {
    std::vector<std::uint32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Writes a list at an entry of a section, ended by -1, its words placed as the audio thread walks
// them. A list that runs past its section is a fault of this table, but for the shared set's,
// which runs on into the section after it.
void put(std::array<std::uint32_t, 619>& store, std::uint32_t section, std::uint32_t entry,
         std::vector<std::uint32_t> samples) {
    samples.push_back(end_of_list);
    std::uint32_t s = section, at = entry;
    for (const std::uint32_t sample : samples) {
        if (at >= set_section_sizes[s]) {
            if (s != sets::shared_set) panic("a built-in sound list past its section");
            at -= set_section_sizes[s++];
        }
        store[set_section_words[s] + at++] = sample;
    }
}

BuiltInSounds built() {
    BuiltInSounds data;
    data.sets_store.fill(end_of_list);
    data.ten_list = menu_list;
    // Kinds 0..33 each have their own set; kinds 34 and 35 sound as kind 17.
    for (std::uint32_t kind = 0; kind < race::car_kind_count; ++kind)
        data.kind_to_set[kind] = kind < race::sound_kind_count ? kind : 17;
    for (std::uint32_t s = 0; s < race::sound_kind_count; ++s) {
        auto& record = data.car_sound_sets[s];
        const std::array<sound::EngineLayer, 3> layers = {layer(4 * s, idle_layer), layer(4 * s + 2, load_layer),
                                                          layer(speed_layer, speed_layer_figures)};
        for (std::size_t l = 0; l < layers.size(); ++l) std::copy(layers[l].begin(), layers[l].end(), record.begin() + 10 * l);
        record[31] = word(revs_low);
        record[32] = word(revs_high);
    }
    data.shared_engine_layer = layer(other_engine, other_layer);

    auto& store = data.sets_store;
    for (std::uint32_t kind = 0; kind < race::sound_kind_count; ++kind) {
        const std::uint32_t engines = 4 * data.kind_to_set[kind];
        put(store, sets::first_engines, 3 * kind, {engines, engines + 2});
        put(store, sets::second_engines, 3 * kind, {engines + 1, engines + 3});
    }
    put(store, sets::first_car, 0, joined({{speed_layer}, surfaces({0, 2, 6})}));
    put(store, sets::second_car, 0, joined({{speed_layer + 1}, surfaces({1, 3, 7})}));
    const std::vector<std::uint32_t> others = surfaces({4, 5, 8, 9});
    put(store, sets::other_cars, 0, others);
    const std::vector<std::uint32_t> common =
        joined({{car_sounds.begin(), car_sounds.end()}, run(first_stage_sound, last_stage_sound),
                run(first_late_sound, last_late_sound), run(first_spot_sound, last_spot_sound)});
    // Speeches from..to - 1 of a player (0 or 1).
    const auto speech = [](std::uint32_t player, std::uint32_t from, std::uint32_t to) {
        std::vector<std::uint32_t> samples;
        for (std::uint32_t i = from; i < to; ++i) samples.push_back(first_speech + player + 2 * i);
        return samples;
    };
    put(store, sets::first_speech, 0, speech(0, 0, first_player_speeches));
    put(store, sets::second_speech, 0, speech(1, 0, second_player_speeches));
    put(store, sets::race_common, 0,
        joined({common, speech(0, first_player_speeches, speeches), speech(1, second_player_speeches, speeches)}));
    put(store, sets::shared_set, 0, joined({{other_engine, other_engine + 1}, others, common}));
    return data;
}

}  // namespace

const BuiltInSounds& built_in_sounds() {
    static const BuiltInSounds data = built();
    return data;
}

}  // namespace zelk::audio
