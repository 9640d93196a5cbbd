/*
 * Checks that an options model survives the trip to a TOML document and back, and that a faulty
 * document is refused with the expected text. The path runs from write_options_document to a
 * table, through write_text and parse to a second table, then read_document and apply_document, in
 * that order. Both of these return results that must be tested before they are dereferenced. Bad
 * cases are built by changing the default document. GUIDs, number lists, table operations and the
 * text writer are also checked on their own.
 */
#include "zelk/core/options/model_document.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "zelk/core/toml/text_writer.hpp"
#include "zelk/test/option_models.hpp"
#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

std::vector<std::string> document_keys(const Table& table) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    return keys;
}

// A text that does not parse marks the test as failed but does not stop it: the caller gets an
// empty table and goes on to its own comparisons.
Table parsed(const std::string& text) {
    auto value = toml_doc::parse(text, "written");
    EXPECT_TRUE(value.ok()) << (value.ok() ? "" : value.error().text) << "\n" << text;
    return value.ok() ? value->as_table() : Table{};
}

TEST(OptionsDocument, DefaultModelsDocument) {
    const Table table = write_options_document(model::default_options());
    EXPECT_EQ(document_keys(table), (std::vector<std::string>{"version", "display", "sound", "network", "pages", "cars",
                                                         "players", "records", "kept"}));
    EXPECT_EQ(table.at("version").as_integer(), 2);
    const Table& network = table.at("network").as_table();
    EXPECT_EQ(network.at("saved_connection").as_string().str, "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(network.at("machine_name").as_string().str, "");
    EXPECT_EQ(network.size(), 7u);  // with the host password's key and salt, empty
    // The default list is 40 zeros and all of them are written. A tail of 0xFFFFFFFF end marks
    // would have been dropped by number_list_of and left a shorter array.
    EXPECT_EQ(table.at("cars").as_table().at("first_numbers").as_array().size(), 40u);
    EXPECT_EQ(table.at("sound").as_table().at("film_volume").as_integer(), 64);
    const Table& records = table.at("records").as_table();
    EXPECT_EQ(records.at("championship").as_array().size(), 66u);
    EXPECT_EQ(document_keys(records.at("events").as_table()).front(), "event_00");
    EXPECT_EQ(document_keys(records.at("events").as_table()).back(), "event_11");
    EXPECT_EQ(document_keys(records.at("rallies").as_table()),
              (std::vector<std::string>{"rally_0", "rally_1", "rally_2", "rally_3", "rally_4", "rally_5"}));

    // The text of the default document parses back to the same table, and applies to the defaults.
    const Table back = parsed(toml_doc::write_text(table));
    EXPECT_TRUE(Value(back) == Value(table));
    auto doc = read_document(Value(back));
    ASSERT_TRUE(doc.ok()) << to_text(doc.error());
    auto model = apply_document(*doc);
    ASSERT_TRUE(model.ok()) << model.error();
    OptionsModel defaults = model::default_options();
    // Car lists come back with their end marks: 40 zeros are kept as written.
    EXPECT_EQ(*model, defaults);
}

TEST(OptionsDocument, RandomModelsComeBack) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const OptionsModel model = test::random_options_model(seed);
        const Table table = write_options_document(model);
        const Table back = parsed(toml_doc::write_text(table));
        ASSERT_TRUE(Value(back) == Value(table)) << seed;
        auto doc = read_document(Value(back));
        ASSERT_TRUE(doc.ok()) << to_text(doc.error());
        auto again = apply_document(*doc);
        ASSERT_TRUE(again.ok()) << again.error();
        EXPECT_TRUE(*again == model) << seed;
        EXPECT_TRUE(document_is_valid(back));
    }
}

TEST(OptionsDocument, Conversions) {
    // The first three groups are stored low byte first: 1, 0, 0, 0 reads as 00000001, then 2, 0 as
    // 0002 and 3, 0 as 0003. The last eight bytes keep their order, so 4, 5 gives 0405.
    const std::array<std::uint8_t, 16> guid{1, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(guid_text(guid), "00000001-0002-0003-0405-060708090A0B");
    // Reading is looser than writing: outer spaces, doubled braces, small hex letters and a plus
    // sign in place of a group's first digit are accepted. +0000001 still has eight characters and
    // reads as 1.
    for (const char* text : {"00000001-0002-0003-0405-060708090A0B", "{00000001-0002-0003-0405-060708090a0b}",
                             "  {{+0000001-0002-+003-0405-+60708090A0B}} "}) {
        const auto bytes = guid_bytes(text);
        ASSERT_TRUE(bytes.ok()) << text;
        EXPECT_EQ(*bytes, guid) << text;
    }
    // Each group's length counts, not just the total: 04050-60708090A0B has the right number of
    // characters but its dash comes one place late. A sign without digits is no group either.
    for (const char* text : {"", "00000001-0002-0003-04050-60708090A0B", "0000000G-0002-0003-0405-060708090A0B",
                             "00000001-0002-0003-0405-060708090A0B-", "+-0002-0003-0405-060708090A0B"}) {
        EXPECT_EQ(guid_bytes(text).error(),
                  fmt::format("'{}' is not a GUID (XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)", text));
    }

    std::vector<std::uint32_t> words(40, 0xFFFFFFFF);
    words[0] = 5;
    words[2] = 7;
    words[3] = 0x80000000;
    // Each word is read as a signed 32-bit number and the run of 0xFFFFFFFF at the end is dropped,
    // here 36 words. Word 1 has the same value but stands before 7, so it stays as -1.
    EXPECT_EQ(number_list_of(words), (std::vector<std::int64_t>{5, -1, 7, -2147483648LL}));
    EXPECT_TRUE(number_list_of(std::vector<std::uint32_t>(20, 0xFFFFFFFF)).empty());

    // Both the signed and the unsigned way to write a dword are accepted, from -2147483648 to
    // 4294967295. The count is judged before the values, so 41 entries of 4294967296 are refused
    // for their number. A full list of 40 zeros passes, but 40 threes do not: such a list must
    // leave one place for the end mark.
    struct Case {
        std::vector<std::int64_t> numbers;
        std::string refusal;
    } cases[] = {
        {{}, ""},
        {{4294967295}, ""},
        {std::vector<std::int64_t>(40, 0), ""},
        {{1, 4294967296}, "first_numbers: 4294967296 does not fit a dword"},
        {{-2147483649LL}, "first_numbers: -2147483649 does not fit a dword"},
        {std::vector<std::int64_t>(41, 4294967296), "first_numbers has 41 entries, 40 at most"},
        {std::vector<std::int64_t>(40, 3), "first_numbers has 40 entries, 39 at most"},
    };
    for (const Case& c : cases) {
        auto out = words_of_number_list(c.numbers, 40, "first_numbers");
        EXPECT_EQ(out.ok() ? "" : out.error(), c.refusal);
        if (out.ok()) {
            EXPECT_EQ(out->size(), 40u);
        }
    }
    EXPECT_EQ(*words_of_number_list({}, 40, "x"), std::vector<std::uint32_t>(40, 0xFFFFFFFF));
    EXPECT_EQ((*words_of_number_list({-2147483648LL}, 20, "x"))[0], 0x80000000u);
}

TEST(OptionsDocument, TableOperations) {
    const auto table = [](const char* text) { return test::toml_text(text).as_table(); };
    Table target = table("a = 1\nt = { x = 1, y = 2 }");
    merge_table(target, table("t = { y = 3, z = 4 }\nb = [1]"));
    EXPECT_TRUE(Value(target) == Value(table("a = 1\nt = { x = 1, y = 3, z = 4 }\nb = [1]")));
    Table over_table = table("t = { x = 1 }");
    merge_table(over_table, table("t = 5"));
    EXPECT_TRUE(Value(over_table) == Value(table("t = 5")));
    Table over_value = table("t = 5");
    merge_table(over_value, table("t = { x = 1 }"));
    EXPECT_TRUE(Value(over_value) == Value(table("t = { x = 1 }")));

    const auto leaves_of = leaves(table("a = 1\nb = { c = 2, d = {} }\ne = [1, 2]"));
    // An array counts as one leaf and the empty table d yields none, which leaves a, b.c and e.
    ASSERT_EQ(leaves_of.size(), 3u);
    EXPECT_EQ(leaves_of[1].path, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(leaves_of[2].path, (std::vector<std::string>{"e"}));

    // A plain value in the way of the path gives way to a table, and missing tables are made.
    EXPECT_TRUE(Value(set_at_path(table("a = 1"), {"a", "b"}, Value(3))) == Value(table("a = { b = 3 }")));
    EXPECT_TRUE(Value(set_at_path(table("a = 1"), {"x", "y"}, Value(3))) == Value(table("a = 1\nx = { y = 3 }")));

    // Three outcomes are kept apart: an error for a version that is not an integer, a good result
    // without a value when the top level has none, and the number itself, even when it is not the
    // 2 that is written.
    EXPECT_EQ(read_version(test::toml_text("version = 2.5")).error(), "version is not a number");
    EXPECT_EQ(read_version(test::toml_text("version = \"2\"")).error(), "version is not a number");
    EXPECT_FALSE(read_version(test::toml_text("a = { version = 2 }"))->has_value());
    EXPECT_EQ(read_version(test::toml_text("version = 3"))->value(), 3);
}

// The default document's table with one value set.
Table default_with(const std::vector<std::string>& path, Value value) {
    return set_at_path(write_options_document(model::default_options()), path, std::move(value));
}

// Empty text stands for success. A refusal by read_document ends the work before apply_document is
// tried, so reading faults are reported first.
std::string applied(const Table& table) {
    auto doc = read_document(Value(table));
    if (!doc) return to_text(doc.error());
    auto model = apply_document(*doc);
    return model.ok() ? "" : model.error();
}

TEST(OptionsDocument, BadDocuments) {
    const auto many = [](std::size_t n, std::int64_t v) {
        toml_doc::Value::array_type items;
        for (std::size_t i = 0; i < n; ++i) items.emplace_back(v);
        return Value(items);
    };
    // Two faults in one document: the message must name the password, which is judged before the
    // page switches.
    Table both = default_with({"network", "password"}, Value(std::string(70, 'p')));
    both = set_at_path(both, {"pages", "switches"}, many(12, 0));
    Table no_event = write_options_document(model::default_options());
    // The nested table is changed in place, and event_12 then takes the place of event_11. There
    // are still twelve entries, so the refusal must come from the missing name and not from a
    // count.
    no_event.find("records").value().as_table().find("events").value().as_table().erase("event_11");
    no_event = set_at_path(no_event, {"records", "events", "event_12"}, Value(toml_doc::Value::array_type{}));
    Table no_sound = write_options_document(model::default_options());
    no_sound.erase("sound");
    Table long_names = default_with({"players", "player_2", "name"}, Value(std::string(40, 'n')));
    long_names = set_at_path(long_names, {"players", "player_2", "name_copy"}, Value(std::string(40, 'n')));

    // A password key needs a salt: 64 digits F pass as a key, and the salt left empty by the
    // default is then refused, though the default with both empty is accepted. For long_names the
    // message must give name_copy, not name. Refusals made while reading, such as the missing
    // sound table, end in a line break that the comparison includes.
    struct Case {
        Table table;
        std::string message;
    } cases[] = {
        {default_with({"network", "machine_name"}, Value(std::string(65, 'm'))),
         "machine_name is 65 characters, its room 64"},
        {default_with({"network", "machine_name"}, Value(std::string(64, 'm'))), ""},
        {both, "password is 70 characters, its room 64"},
        {default_with({"network", "password_key"}, Value(std::string(63, 'a'))), "password_key is not 64 hex digits"},
        {default_with({"network", "password_key"}, Value(std::string(64, 'g'))), "password_key is not 64 hex digits"},
        {default_with({"network", "password_key"}, Value(std::string(64, 'F'))), "password_salt is not 32 hex digits"},
        {set_at_path(default_with({"network", "password_key"}, Value(std::string(64, 'F'))), {"network", "password_salt"},
                     Value(std::string(32, '0'))),
         ""},
        {default_with({"pages", "switches"}, many(12, 0)), "pages.switches has 12 entries, 11 wanted"},
        {default_with({"pages", "arcade_levels_won"}, many(5, 0)), "arcade_levels_won has 5 entries, 6 wanted"},
        {default_with({"cars", "first_numbers"}, many(41, 4294967296)), "first_numbers has 41 entries, 40 at most"},
        {default_with({"cars", "second_numbers"}, many(1, 4294967296)), "second_numbers: 4294967296 does not fit a dword"},
        {default_with({"cars", "second_numbers"}, many(20, 9)), "second_numbers has 20 entries, 19 at most"},
        {no_event, "records.events.event_11 is missing"},
        {default_with({"network", "saved_connection"}, Value("")),
         "'' is not a GUID (XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)"},
        {default_with({"records", "tyre_change_holder"}, Value(std::string(33, 'h'))),
         "tyre_change_holder is 33 characters, its room 32"},
        {long_names, "name_copy is 40 characters, its room 32"},
        {default_with({"records", "championship"}, Value(toml_doc::Value::array_type{})),
         "records.championship has 0 entries, 66 wanted"},
        {no_sound, "missing field `sound`\n"},
        {default_with({"sound", "master_volume"}, Value(-1)),
         "invalid value: integer `-1`, expected u32\nin `sound.master_volume`\n"},
        {default_with({"comment"}, Value("ignored")), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(applied(c.table), c.message) << c.message;
    EXPECT_FALSE(document_is_valid(no_event));

    // A character outside Windows-1252 is stored as "?", the euro sign as 0x80.
    auto doc = read_document(Value(default_with({"network", "host_address"}, Value("\xE2\x82\xAC\xC4\x80"))));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(apply_document(*doc)->network.host_address.text(0), "\x80?");
}

TEST(TomlTextWriter, FloatsStringsAndOrder) {
    Table table;
    put(table, "f", Value(0.1));
    put(table, "g", Value(60.0));
    put(table, "n", Value(std::numeric_limits<double>::quiet_NaN()));
    put(table, "s", Value(std::string("a\x01\"\\\t\x7f\xC2\x85 z")));
    // A [t] header would claim the plain keys that follow, so t, with after behind it, is written
    // inline. u comes last and can have its own section. This keeps the keys in order.
    put(table, "t", Value(Table{{"x", Value(1)}}));
    put(table, "after", Value(true));
    put(table, "u", Value(Table{{"key with space", Value(2)}}));
    const std::string text = toml_doc::write_text(table);
    EXPECT_NE(text.find("f = 0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("g = 60.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("n = nan\n"), std::string::npos) << text;
    EXPECT_NE(text.find("s = \"a\\u0001\\\"\\\\\\t\\u007F\\u0085 z\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("t = { x = 1 }\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[u]\n\"key with space\" = 2\n"), std::string::npos) << text;
    const Table back = parsed(text);
    // NaN is not equal to itself, so the tables are not compared whole, only their key order and
    // the escaped string.
    EXPECT_EQ(document_keys(back), document_keys(table));
    EXPECT_EQ(back.at("s").as_string().str, table.at("s").as_string().str);
}

}  // namespace
}  // namespace zelk::options::document
