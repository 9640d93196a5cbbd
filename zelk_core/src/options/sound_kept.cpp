// The readers and writers of the sound and kept tables, plain words carried unchanged.
#include <utility>

#include "zelk/core/options/kept_document.hpp"
#include "zelk/core/options/record.hpp"
#include "zelk/core/options/sound.hpp"

namespace zelk::options::document {

// The position of a key here is the index of its word in Sound::words, for reading and for writing
// alike. Moving a key without moving its word would load and store values under the wrong names.
const std::array<std::string_view, sound_word_count> sound_word_keys{
    "menu_sound_mode",     "race_sound_mode",     "master_volume",         "unread_option_f0",  "race_music_on",
    "tune_turn",           "music_volume",        "race_music_volume",     "general_volume",    "menu_music_volume",
    "race_music_level",    "menu_effects_volume", "race_effects_volume",   "menu_voices_volume", "codriver_voice_volume",
    "engine_volume",       "film_volume",
};

namespace {

template <std::size_t I>
ReadStatus read_sound_word(const Value& value, Sound& sound) {
    sound.words[I] = ZELK_TRY(read_u32(value));
    return done();
}

template <std::size_t... I>
std::array<FieldRule<Sound>, sound_word_count + 1> sound_rules_of(std::index_sequence<I...>) {
    // The pack expands to one rule for each word, in key order, with the index deciding whether
    // the key is required: those below required_sound_words are. The background switch follows as
    // the extra element in the array's size.
    return {{FieldRule<Sound>{sound_word_keys[I], I < required_sound_words, read_sound_word<I>}...,
             defaulted<&Sound::sound_in_background, read_bool>("sound_in_background")}};
}

const auto sound_rules = sound_rules_of(std::make_index_sequence<sound_word_count>{});

Read<std::array<std::uint32_t, 4>> read_kept_options(const Value& value) {
    return read_fixed<std::uint32_t, 4>(value, read_u32, TooLong::FewerElements);
}

const std::array<FieldRule<Kept>, 5> kept_rules{
    required<&Kept::runs, read_u32>("runs"),
    required<&Kept::saved_games_a, read_u32>("saved_games_a"),
    required<&Kept::saved_games_b, read_u32>("saved_games_b"),
    required<&Kept::set_ups, read_u32>("set_ups"),
    required<&Kept::options, read_kept_options>("options"),
};

}  // namespace

Read<Sound> read_sound(const Value& value) {
    Sound start;
    // The last index is film_volume because that key stands last in sound_word_keys. A key added
    // after it would take over this start value.
    start.words[sound_word_count - 1] = 64;  // film_volume
    return read_record(value, "Sound", sound_rules, start);
}

void write_sound(Table& document, const Sound& sound) {
    Table table;
    // Uses the same key table as the reading rules, so a word is written under the name it is read
    // by.
    for (std::size_t i = 0; i < sound_word_count; ++i) put(table, sound_word_keys[i], integer_value(sound.words[i]));
    put(table, "sound_in_background", Value(sound.sound_in_background));
    put(document, "sound", Value(std::move(table)));
}

Read<Kept> read_kept(const Value& value) { return read_record(value, "Kept", kept_rules); }

// The keys must match those in kept_rules. All five are required there, so leaving one out here
// would make the written table unreadable to read_kept.
void write_kept(Table& document, const Kept& kept) {
    Table table;
    put(table, "runs", integer_value(kept.runs));
    put(table, "saved_games_a", integer_value(kept.saved_games_a));
    put(table, "saved_games_b", integer_value(kept.saved_games_b));
    put(table, "set_ups", integer_value(kept.set_ups));
    put(table, "options", integer_array(kept.options));
    put(document, "kept", Value(std::move(table)));
}

}  // namespace zelk::options::document
