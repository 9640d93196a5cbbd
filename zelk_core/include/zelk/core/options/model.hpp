// The options model: every option of the game in one record, in eight parts named like the
// options document's tables. 69 of its fields are the byte pieces that the game's option
// variables and the binary options file var\tov.dat hold, in a fixed order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/memory/image.hpp"
#include "zelk/core/options/display.hpp"
#include "zelk/core/options/kept.hpp"
#include "zelk/core/options/profiles.hpp"

namespace zelk::options::model {

struct SoundPart {
    std::uint32_t menu_sound_mode = 0;
    std::uint32_t race_sound_mode = 0;
    std::uint32_t master_volume = 0;
    std::uint32_t unread_option_f0 = 0;
    std::uint32_t race_music_on = 0;
    std::uint32_t tune_turn = 0;
    std::uint32_t music_volume = 0;
    std::uint32_t race_music_volume = 0;
    std::uint32_t general_volume = 0;
    std::uint32_t menu_music_volume = 0;
    std::uint32_t race_music_level = 0;
    std::uint32_t menu_effects_volume = 0;
    std::uint32_t race_effects_volume = 0;
    std::uint32_t menu_voices_volume = 0;
    std::uint32_t codriver_voice_volume = 0;
    std::uint32_t engine_volume = 0;
    std::uint32_t film_volume = 64;
    std::uint32_t sound_in_background = 0;  // a flag: 0 or 1
    friend bool operator==(const SoundPart&, const SoundPart&) = default;
};

// The sound words in the order of the document's `sound` keys.
inline constexpr std::array<std::uint32_t SoundPart::*, 18> sound_words{
    &SoundPart::menu_sound_mode,     &SoundPart::race_sound_mode,     &SoundPart::master_volume,
    &SoundPart::unread_option_f0,    &SoundPart::race_music_on,       &SoundPart::tune_turn,
    &SoundPart::music_volume,        &SoundPart::race_music_volume,   &SoundPart::general_volume,
    &SoundPart::menu_music_volume,   &SoundPart::race_music_level,    &SoundPart::menu_effects_volume,
    &SoundPart::race_effects_volume, &SoundPart::menu_voices_volume,  &SoundPart::codriver_voice_volume,
    &SoundPart::engine_volume,       &SoundPart::film_volume,         &SoundPart::sound_in_background,
};

// The host password as it is kept: a key stretched from it and the salt it was stretched with.
struct PasswordKey {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 16> salt{};
    friend bool operator==(const PasswordKey&, const PasswordKey&) = default;
};

struct NetworkPart {
    Image<64> machine_name;
    Image<64> host_address;
    Image<16> saved_connection;  // a GUID in its binary form
    Image<64> password;  // a password text of an older file, read only; written empty
    std::optional<PasswordKey> password_key;
    Image<64> last_host;
    std::uint32_t most_players = 0;
    std::uint32_t port = 0;
    friend bool operator==(const NetworkPart&, const NetworkPart&) = default;
};

inline constexpr std::size_t switch_words = 11;
inline constexpr std::size_t audio_words = 6;
inline constexpr std::size_t first_number_words = 40;
inline constexpr std::size_t second_number_words = 20;

struct PagesPart {
    std::vector<std::uint32_t> switches = std::vector<std::uint32_t>(switch_words, 0);
    std::vector<std::uint32_t> audio = std::vector<std::uint32_t>(audio_words, 0);
    Image<6> arcade_levels_won;
    std::uint32_t services = 0;
    std::uint32_t event_kept = 0;
    std::uint32_t race_settings = 0;
    friend bool operator==(const PagesPart&, const PagesPart&) = default;
};

struct CarsPart {
    std::vector<std::uint32_t> first_numbers = std::vector<std::uint32_t>(first_number_words, 0);
    std::vector<std::uint32_t> second_numbers = std::vector<std::uint32_t>(second_number_words, 0);
    friend bool operator==(const CarsPart&, const CarsPart&) = default;
};

inline constexpr std::size_t player_record_size = 652;
inline constexpr std::size_t name_size = 32;

struct PlayerPart {
    Image<player_record_size> record;
    Image<name_size> name;
    std::optional<document::DeviceId> controller_device;
    std::vector<document::Profile> profiles;
    friend bool operator==(const PlayerPart&, const PlayerPart&) = default;
};

inline constexpr std::size_t stage_record_size = 164;
inline constexpr std::size_t best_time_record_size = 156;
inline constexpr std::size_t championship_size = 66 * stage_record_size;
inline constexpr std::size_t event_size = 7 * stage_record_size;
inline constexpr std::size_t rally_size = 20 * best_time_record_size;
inline constexpr std::size_t event_count = 12;
inline constexpr std::size_t rally_count = 6;

struct RecordsPart {
    Image<name_size> tyre_change_holder;
    Image<championship_size> championship;
    std::array<Image<event_size>, event_count> events{};    // event_00 .. event_11
    std::array<Image<rally_size>, rally_count> rallies{};   // rally_0 .. rally_5
    std::uint32_t tyre_change_time = 0;
    friend bool operator==(const RecordsPart&, const RecordsPart&) = default;
};

// The eight kept words, as the document's `kept` table holds them.
using KeptPart = document::Kept;

struct OptionsModel {
    document::Display display;
    SoundPart sound;
    NetworkPart network;
    PagesPart pages;
    CarsPart cars;
    std::array<PlayerPart, 4> players{};
    RecordsPart records;
    KeptPart kept;
    friend bool operator==(const OptionsModel&, const OptionsModel&) = default;
};

// The model at its defaults: blocks zero at their lengths, word lists of 11, 6, 40 and 20 zero
// words, the display at the `Display` defaults, `film_volume` 64, no devices or profiles.
OptionsModel default_options();

inline constexpr std::size_t piece_count = 69;
inline constexpr std::size_t pieces_size = 46'678;

// The byte sizes of the 69 pieces, in order.
const std::array<std::size_t, piece_count>& piece_sizes();

// Fills the model from the 69 piece slices in order. True only when exactly 69 slices of their
// pieces' sizes were given; a word list takes as many words as it holds and keeps its length.
// After false the model is to be dropped: the pieces that fitted were written.
bool read_old_options(OptionsModel& model, std::span<const std::span<const std::uint8_t>> pieces);

// The 69 pieces' bytes in order (46,678 bytes when the lists have their lengths).
void append_pieces(const OptionsModel& model, std::vector<std::uint8_t>& out);

}  // namespace zelk::options::model

namespace zelk::options {
using model::OptionsModel;
}  // namespace zelk::options
