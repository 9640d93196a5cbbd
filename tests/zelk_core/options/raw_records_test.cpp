/*
 * Checks that raw records survive the trip through TOML byte for byte, which keys the writers emit
 * and in what order, and the exact refusals of read_player and read_records. A layout drives each
 * trip: raw_view_of splits a record into bytes and names, write_raw and read_raw_view carry that
 * view through a table, and raw_names_into joins the names to the bytes again. Player refusals
 * start from text made by the real writer, with chosen keys taken out and bad ones added. Random
 * records come from fixed seeds, so a failure can be repeated.
 */
#include <random>

#include <gtest/gtest.h>

#include "zelk/core/options/players_document.hpp"
#include "zelk/core/options/records_document.hpp"
#include "zelk/core/toml/text_writer.hpp"
#include "zelk/test/option_models.hpp"
#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

using test::read_outcome;

// The sequence of mt19937 is set by the C++ standard, so a seed names the same record on any
// platform. Each byte takes one draw and keeps its low eight bits.
template <std::size_t N>
Image<N> random_record(std::uint32_t seed, const RawLayout& layout) {
    std::mt19937 random(seed);
    Image<N> record;
    for (std::size_t i = 0; i < N; ++i) record.set_u8(i, static_cast<std::uint8_t>(random()));
    // Random bits can form values that the text does not carry in full, such as a negative NaN,
    // which KeysAndWords shows losing its sign. The record is tidied by its layout first, and that
    // tidied record is what the trip is compared with.
    test::detail::tidy_record(layout, record.all_mut());
    return record;
}

template <std::size_t N>
Image<N> round_trip(const RawLayout& layout, const Image<N>& record) {
    Table table;
    RawView<N> view = raw_view_of<N>(layout, record.all());
    write_raw(table, layout, view.bytes.all(), view.names);
    auto back = read_raw_view<N>(Value(table), layout);
    EXPECT_TRUE(back.ok()) << (back.ok() ? "" : to_text(back.error()));
    // The bytes read are not yet the whole record: the names came back as separate strings and
    // have to be laid into the image before it can equal the one that went in.
    Image<N> out = back->bytes;
    EXPECT_TRUE(raw_names_into(layout, back->names, out.all_mut()).ok());
    return out;
}

// Tables iterate in the order their keys were put, which the checks on key order depend on.
std::vector<std::string> record_keys(const Table& table) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    return keys;
}

TEST(RawRecords, EveryByteComesBack) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const auto stage = random_record<stage_record_bytes>(seed, stage_record_layout);
        EXPECT_EQ(round_trip(stage_record_layout, stage), stage) << seed;
        const auto best = random_record<best_time_record_bytes>(seed, best_time_layout);
        EXPECT_EQ(round_trip(best_time_layout, best), best) << seed;
    }
    // The player record: its kept keys are read after the others, from the keys set aside.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        PlayerView view;
        view.record = raw_view_of<player_record_bytes>(player_layout,
                                                       random_record<player_record_bytes>(seed, player_layout).all());
        // A two-byte UTF-8 character, so the name is not plain ASCII when it goes through the text
        // form.
        view.record.names[0] = "P\xC3\xA9";
        Table players;
        write_player(players, "player_1", view);
        auto back = read_player(players.at("player_1"));
        ASSERT_TRUE(back.ok()) << to_text(back.error());
        // The views are compared instead of the images, so this also covers the absent controller
        // device and the empty list of profiles.
        EXPECT_EQ(*back, view) << seed;
    }
}

TEST(RawRecords, KeysAndWords) {
    Image<player_record_bytes> record;
    // Writes the bytes 0x78, 0x56, 0x34, 0x12 at 0x50 to 0x53, which is the little-endian word
    // 0x12345678. Below, its lowest byte comes out as the button (120), the next as the direction
    // (86) and the upper half, 0x1234, as the kept bits (4660).
    for (const std::uint8_t b : {120, 86, 52, 18}) record.set_u8(0x50 + (b == 120 ? 0 : b == 86 ? 1 : b == 52 ? 2 : 3), b);
    const float tenth = 0.1f;
    record.set_f32(0x24C, tenth);
    record.set_u32(0x250, 0x7FC00001);  // a NaN with a payload
    record.set_u32(0x254, 0xFFC00000);  // a negative NaN
    PlayerView view;
    view.record = raw_view_of<player_record_bytes>(player_layout, record.all());
    view.controller_device = DeviceId{"Pad", std::nullopt, 1};
    Table players;
    write_player(players, "player_1", view);
    const Table& player = players.at("player_1").as_table();
    EXPECT_EQ(player.at("binding_buttons").as_array()[0].as_integer(), 120);
    EXPECT_EQ(player.at("binding_directions").as_array()[0].as_integer(), 86);
    EXPECT_EQ(player.at("kept_binding_bits").as_array()[0].as_integer(), 4660);
    const auto& marks = player.at("impact_marks").as_array();
    // The float is written as the short decimal 0.1, not as its exact value widened to double,
    // 0.10000000149011612, which would not equal the literal here.
    EXPECT_EQ(marks[0].as_floating(), 0.1);
    // A NaN never equals itself, so its kind and sign are tested separately. The negative one set
    // at 0x254 must come out positive as well.
    EXPECT_TRUE(std::isnan(marks[1].as_floating()) && !std::signbit(marks[1].as_floating()));
    EXPECT_TRUE(std::isnan(marks[2].as_floating()) && !std::signbit(marks[2].as_floating()));

    const auto keys = record_keys(player);
    // A key that is not there gives keys.size(), which is how the check on profiles below
    // recognises its absence.
    const auto at = [&](std::string_view key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    // The optional device goes directly after controller and pushes gearing one place on, instead
    // of being added at the end.
    EXPECT_EQ(at("controller_device"), at("controller") + 1);
    EXPECT_EQ(at("gearing"), at("controller") + 2);
    EXPECT_EQ(at("profiles"), static_cast<std::ptrdiff_t>(keys.size()));  // none: not written
    // The kept keys close the player table, and they are written even where this test has set no
    // bytes for them.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 6, keys.end()),
              (std::vector<std::string>{"kept_binding_bits", "kept_unused_0", "kept_unused_4c", "kept_unused_7c",
                                        "kept_unread_84", "kept_unused_26c"}));

    Image<stage_record_bytes> stage;
    Table table;
    write_raw(table, stage_record_layout, stage.all(), {"", ""});
    // Unlike the player's, this record's kept key is left out here. It appears as the last key
    // once the word at 0x28 is set to 7, which makes the 21 elements named in the refusal for a
    // short array.
    EXPECT_EQ(table.size(), 20u);
    stage.set_u32(0x28, 7);
    stage.set_u32(0x00, 0xFFFFFFFF);
    Table with_kept;
    write_raw(with_kept, stage_record_layout, stage.all(), {"", ""});
    EXPECT_EQ(record_keys(with_kept).back(), "kept_unread_28");
    // The tag is signed, so 0xFFFFFFFF is written as -1. The matching refusal below shows that
    // 4294967295 is not accepted in its place.
    EXPECT_EQ(with_kept.at("tag").as_integer(), -1);

    Image<best_time_record_bytes> best;
    Table best_table;
    write_raw(best_table, best_time_layout, best.all(), {""});
    // The best time record writes its kept key although nothing was set in it.
    EXPECT_EQ(record_keys(best_table).back(), "kept_unread_48");
}

// A player table's text: every named key but those left out, then the given lines.
std::string player_text(const std::vector<std::string>& left_out, const std::string& lines) {
    PlayerView view;
    // This view is not made from a record, so its list of names is sized by hand, with two empty
    // names for the writer to use.
    view.record.names.resize(2);
    Table players;
    write_player(players, "player_1", view);
    std::string out = "[player_1]\n";
    for (const auto& [key, value] : players.at("player_1").as_table()) {
        if (std::find(left_out.begin(), left_out.end(), key) != left_out.end()) continue;
        Table one;
        put(one, key, value);
        // The writer takes a table, so each pair is wrapped in one of its own, which lets single
        // keys be skipped.
        out += toml_doc::write_text(one);
    }
    // The added lines come last, so they still belong to player_1, and a header among them, as for
    // controller_device, cannot capture the writer's keys.
    return out + lines;
}

TEST(RawRecords, ReadingRefusals) {
    // A key to be given a bad value is first left out, because TOML refuses a key defined twice
    // and the reader would never see the value.
    const auto player = [](const std::vector<std::string>& out, const std::string& lines) {
        return read_outcome(read_player, "player_1", player_text(out, lines));
    };
    // A fault in a kept key is reported at player_1 itself, without the key's name, while the
    // named keys, such as key_scan_codes, add theirs to the path.
    EXPECT_EQ(player({"kept_binding_bits"}, "kept_binding_bits = [0,0,0,0,0,0,0,0,0,0,0,0]\n"),
              "invalid length 12, expected 11 elements in sequence\nin `player_1`\n");
    EXPECT_EQ(player({"kept_unused_0"}, ""), "missing field `kept_unused_0`\nin `player_1`\n");
    // With both missing, time is reported, because the kept keys are read after the others.
    EXPECT_EQ(player({"kept_unused_0", "time"}, ""), "missing field `time`\nin `player_1`\n");
    EXPECT_EQ(player({"view", "strength"}, ""), "missing field `view`\nin `player_1`\n");
    // One item too few names the length needed, while one too many just asks for fewer elements.
    EXPECT_EQ(player({"key_scan_codes"}, "key_scan_codes = [1,2,3,4,5,6,7,8,9,10,11]\n"),
              "invalid length 11, expected an array of length 12\nin `player_1.key_scan_codes`\n");
    EXPECT_EQ(player({"key_scan_codes"}, "key_scan_codes = [1,2,3,4,5,6,7,8,9,10,11,12,13]\n"),
              "invalid length 13, expected fewer elements in array\nin `player_1.key_scan_codes`\n");
    EXPECT_EQ(player({"nationality"}, "nationality = -1\n"),
              "invalid value: integer `-1`, expected u32\nin `player_1.nationality`\n");
    EXPECT_EQ(player({"impact_marks"}, "impact_marks = [1, 2, 3, 4, 5, 6, 7, \"8\"]\n"),
              "invalid type: string \"8\", expected f64\nin `player_1.impact_marks`\n");
    EXPECT_EQ(player({"kept_unused_7c"}, "kept_unused_7c = [0, 0, 0, 0, 0, 0, 0, 256]\n"),
              "invalid value: integer `256`, expected u8\nin `player_1`\n");
    EXPECT_EQ(player({"kept_unused_26c"}, "kept_unused_26c = {}\n"),
              "invalid type: map, expected an array of length 8\nin `player_1`\n");
    EXPECT_EQ(player({}, "[player_1.controller_device]\nnth = 1\n"),
              "missing field `name`\nin `player_1.controller_device`\n");
    EXPECT_EQ(read_outcome(read_player, "player_1", "player_1 = []"),
              "invalid type: sequence, expected struct PlayerView\nin `player_1`\n");

    auto marks = read_player(test::toml_value("player_1", player_text({"impact_marks"}, "impact_marks = [3, 0.1, 0, 0, 0, 0, 0, 0]\n")));
    ASSERT_TRUE(marks.ok()) << to_text(marks.error());
    // A whole number is accepted for a float, so 3 becomes 3.0f, and 0.1 is narrowed to the
    // nearest float. The marks lie four bytes apart, which puts the second at 0x250.
    EXPECT_EQ(marks->record.bytes.f32(0x24C), 3.0f);
    EXPECT_EQ(marks->record.bytes.f32(0x250), 0.1f);
    // Neither key is in the text, and neither is required, unlike time or view.
    EXPECT_TRUE(marks->profiles.empty());
    EXPECT_FALSE(marks->controller_device.has_value());

    // The array in this case stops after 19 values, so the length reported is the count that was
    // found.
    const std::string stage_key = "invalid length 19, expected struct StageRecordView with 21 elements\n";
    struct Case {
        // Many texts lack required keys as well, yet a bad value that is present is reported
        // first: { track = -1 } names track, while { note = 1 }, with just an unknown key, gets as
        // far as the missing tag.
        std::string text, outcome;
    } records[] = {
        {"records = { tyre_change_holder = \"\", tyre_change_time = 0, championship = [], events = [], rallies = {} }",
         "invalid type: sequence, expected a map\nin `records.events`\n"},
        {"records = { tyre_change_holder = \"\", tyre_change_time = 0, championship = [], events = {}, rallies = [] }",
         "invalid type: sequence, expected a map\nin `records.rallies`\n"},
        {"records = { tyre_change_holder = \"\", tyre_change_time = 0, championship = [], events = {} }",
         "missing field `rallies`\nin `records`\n"},
        {"records = { tyre_change_holder = \"\", tyre_change_time = -1 }",
         "invalid value: integer `-1`, expected u32\nin `records.tyre_change_time`\n"},
        {"records = { championship = [[1,2,3,4,5,6,[1,2,3,4],8,9,10,11,12,13,[1,2,3,4],\"a\",16,17,\"b\",19]] }",
         stage_key + "in `records.championship`\n"},
        {"records = { championship = [{ track = -1 }] }",
         "invalid value: integer `-1`, expected u32\nin `records.championship.track`\n"},
        {"records = { championship = [{ tag = 4294967295 }] }",
         "invalid value: integer `4294967295`, expected i32\nin `records.championship.tag`\n"},
        {"records = { championship = [{ class_times = [1, 2, 3] }] }",
         "invalid length 3, expected an array of length 4\nin `records.championship.class_times`\n"},
        {"records = { championship = [{ note = 1 }] }", "missing field `tag`\nin `records.championship`\n"},
        {"records = { events = { event_03 = [{ fastest_name = 5 }] } }",
         "invalid type: integer `5`, expected a string\nin `records.events.event_03.fastest_name`\n"},
        {"records = { rallies = { rally_3 = [{ name = 5 }] } }",
         "invalid type: integer `5`, expected a string\nin `records.rallies.rally_3.name`\n"},
        {"records = { rallies = { rally_2 = 7 } }",
         "invalid type: integer `7`, expected a sequence\nin `records.rallies.rally_2`\n"},
        {"records = { rallies = { rally_0 = [[1]] } }",
         "invalid length 1, expected struct BestTimeView with 16 elements\nin `records.rallies.rally_0`\n"},
        {"records = [\"\", 0, [], {}]", "invalid length 4, expected struct RecordsView with 5 elements\nin `records`\n"},
    };
    for (const Case& c : records) EXPECT_EQ(read_outcome(read_records, "records", c.text), c.outcome) << c.text;
}

}  // namespace
}  // namespace zelk::options::document
