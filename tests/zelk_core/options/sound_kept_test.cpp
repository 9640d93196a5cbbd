/*
 * Reads the sound and kept tables from text, checks which keys may be missing and how wrong shapes
 * are refused, then writes both values into one document and reads them back.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "zelk/core/options/kept_document.hpp"
#include "zelk/core/options/sound.hpp"
#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

using test::read_outcome;

// Gives each of the first count keys its own index as value, so a word read into the wrong place
// shows.
std::string sound_keys(std::size_t count) {
    std::string out = "[sound]\n";
    for (std::size_t i = 0; i < count; ++i) out += fmt::format("{} = {}\n", sound_word_keys[i], i);
    return out;
}

TEST(SoundAndKept, ReadingRulesAndDefaults) {
    auto sound = read_sound(test::toml_value("sound", sound_keys(16)));
    ASSERT_TRUE(sound.ok());
    // Just the last two of the 18 settings may be missing: word 16 falls back to 64 and
    // sound_in_background to false. With 15 keys, the one at index 15, engine_volume, is refused
    // as missing.
    EXPECT_EQ(sound->words[16], 64u);
    EXPECT_FALSE(sound->sound_in_background);
    EXPECT_EQ(sound->words[2], 2u);
    EXPECT_EQ(read_outcome(read_sound, "sound", sound_keys(15)), "missing field `engine_volume`\nin `sound`\n");
    EXPECT_EQ(read_outcome(read_sound, "sound", "sound = [1, 2]"),
              "invalid length 2, expected struct Sound with 18 elements\nin `sound`\n");

    const auto kept = [](const char* text) { return read_outcome(read_kept, "kept", text); };
    EXPECT_EQ(kept("kept = [1, 2, 3, 4]"), "invalid length 4, expected struct Kept with 5 elements\nin `kept`\n");
    EXPECT_EQ(kept("kept = [1, 2, 3, 4, [0, 0, 0, 0], 6]"), "invalid length 6, expected fewer elements in array\nin `kept`\n");
    EXPECT_EQ(kept("kept = { options = [1, 2, 3] }"),
              "invalid length 3, expected an array of length 4\nin `kept.options`\n");
    EXPECT_EQ(kept("kept = { options = 7 }"),
              "invalid type: integer `7`, expected an array of length 4\nin `kept.options`\n");
    // A float is refused for an integer field even when its value is whole.
    EXPECT_EQ(kept("kept = { runs = 1.0 }"), "invalid type: floating point `1.0`, expected u32\nin `kept.runs`\n");
    EXPECT_EQ(kept("kept = { options = [0, 0, 0, 0], saved_games_a = 0 }"), "missing field `runs`\nin `kept`\n");

    auto array = read_kept(test::toml_value("kept", "kept = [4294967295, 2, 3, 4, [5, 6, 7, 8]]"));
    ASSERT_TRUE(array.ok());
    // The first value is the largest that 32 bits hold, and it must not turn negative.
    EXPECT_EQ(*array, (Kept{0xFFFFFFFF, 2, 3, 4, {5, 6, 7, 8}}));
    Table document;
    write_kept(document, *array);
    write_sound(document, *sound);
    EXPECT_EQ(*read_kept(document.at("kept")), *array);
    EXPECT_EQ(*read_sound(document.at("sound")), *sound);
    // The sound was read from 16 keys, but the writer also puts the two defaults, making 18.
    EXPECT_EQ(document.at("sound").as_table().size(), 18u);
}

}  // namespace
}  // namespace zelk::options::document
