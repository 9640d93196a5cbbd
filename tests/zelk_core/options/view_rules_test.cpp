// The reading rules that every table of the options document shares, checked across the readers
// of the sound table, the control profiles, the player tables, the cars table and the video
// choices: what a value of each form reads as, and the text and key path of each refusal.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "zelk/core/options/cars.hpp"
#include "zelk/core/options/display_document.hpp"
#include "zelk/core/options/players_document.hpp"
#include "zelk/core/options/profiles_document.hpp"
#include "zelk/core/options/sound.hpp"
#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

using test::read_outcome;

std::string integers(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += fmt::format("{}{}", i == 0 ? "" : ", ", i);
    return out;
}

std::string sound_array(std::size_t count) { return "sound = [" + integers(count) + "]"; }

std::string profile(const std::string& lines) {
    return "[[profiles]]\ndevice = { name = \"Pad\", nth = 1 }\n" + lines;
}

// A player table as the writer gives it, with `extra` put after its first named key and, when
// given, one key's name changed.
Value player_with(std::vector<std::pair<std::string, Value>> extra, std::string_view renamed = "") {
    Table players;
    PlayerView view;
    view.record = raw_view_of<player_record_bytes>(player_layout, Image<player_record_bytes>().all());
    write_player(players, "player_1", view);
    Table out;
    bool placed = false;
    for (const auto& [key, value] : players.at("player_1").as_table()) {
        const bool drop = std::any_of(extra.begin(), extra.end(), [&](const auto& e) { return e.first == key; });
        if (!drop) out.insert({key == renamed ? std::string("X") + key.substr(1) : key, value});
        if (!placed) {
            for (const auto& [k, v] : extra) out.insert({k, v});
            placed = true;
        }
    }
    return Value(out);
}

Value list(std::size_t n) {
    toml_doc::Value::array_type items;
    for (std::size_t i = 0; i < n; ++i) items.emplace_back(0);
    return Value(items);
}

std::string player_outcome(const Value& player) {
    auto read = read_player(player);
    return read.ok() ? "" : to_text(std::move(read).error().within("player_1"));
}

TEST(ViewReadingRules, RefusalTextsAndPathsAcrossTheReaders) {
    const std::string digital = "data did not match any variant of untagged enum Digital\n";
    struct Case {
        std::string outcome;
        std::string expected;
    } cases[] = {
        // The sound table as an array: the two last fields may be left off, not more.
        {read_outcome(read_sound, "sound", sound_array(16)), ""},
        {read_outcome(read_sound, "sound", sound_array(15)),
         "invalid length 15, expected struct Sound with 18 elements\nin `sound`\n"},
        {read_outcome(read_sound, "sound", "sound = [" + integers(17) + ", false, 1]"),
         "invalid length 19, expected fewer elements in array\nin `sound`\n"},
        {read_outcome(read_sound, "sound", "[sound]\nmaster_volume = -1\n"),
         "invalid value: integer `-1`, expected u32\nin `sound.master_volume`\n"},
        // Control profiles.
        {read_outcome(read_profiles, "profiles", profile("bindings = { steering_axis = { kind = 0 } }\n")),
         "invalid type: integer `0`, expected variant identifier\nin `profiles.bindings.steering_axis.kind`\n"},
        {read_outcome(read_profiles, "profiles", profile("bindings = { steering_axis = { kind = \"Centred\" } }\n")),
         "unknown variant `Centred`, expected one of `centred`, `pedal`, `half`\n"
         "in `profiles.bindings.steering_axis.kind`\n"},
        {read_outcome(read_profiles, "profiles", profile("bindings = { gear_up = 5 }\n")),
         digital + "in `profiles.bindings.gear_up`\n"},
        {read_outcome(read_profiles, "profiles", profile("axes = [[10, 100, 50]]\n")),
         "invalid length 3, expected struct AxisSettings with 4 elements\nin `profiles.axes`\n"},
        {read_outcome(read_profiles, "profiles", profile("button_icons = 2\n")),
         "invalid type: unit variant, expected string only\nin `profiles.button_icons`\n"},
        // The kept keys of a player table are read wherever they stand among the named ones.
        {player_outcome(player_with({{"kept_binding_bits", list(11)}, {"kept_unused_0", Value(1)}})), ""},
        {player_outcome(player_with({{"kept_binding_bits", list(12)}})),
         "invalid length 12, expected 11 elements in sequence\nin `player_1`\n"},  // no key of its own
        // A key differing from a known one only in case is skipped; the known key is then absent.
        {player_outcome(player_with({}, "name")), "missing field `name`\nin `player_1`\n"},
        // The cars' lists take the whole signed 64-bit range.
        {read_outcome(read_cars, "cars",
                      "[cars]\nfirst_numbers = [9223372036854775807, -9223372036854775808]\nsecond_numbers = []\n"),
         ""},
        {read_outcome(read_cars, "cars", "[cars]\nfirst_numbers = [1, \"2\"]\nsecond_numbers = []\n"),
         "invalid type: string \"2\", expected i64\nin `cars.first_numbers`\n"},
        // A float is never an integer.
        {read_outcome(read_display, "display", "[display.video]\nfps = 60.0\n"),
         "invalid type: floating point `60.0`, expected u32\nin `display.video.fps`\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.outcome, c.expected);

    auto sound = read_sound(test::toml_value("sound", sound_array(16)));
    ASSERT_TRUE(sound.ok());
    EXPECT_EQ(sound->words[15], 15u);
    EXPECT_EQ(sound->words[16], 64u);
    EXPECT_FALSE(sound->sound_in_background);
    auto cars = read_cars(test::toml_value(
        "cars", "[cars]\nfirst_numbers = [9223372036854775807, -9223372036854775808]\nsecond_numbers = []\n"));
    ASSERT_TRUE(cars.ok());
    EXPECT_EQ(cars->first_numbers, (std::vector<std::int64_t>{INT64_MAX, INT64_MIN}));
}

}  // namespace
}  // namespace zelk::options::document
