/*
 * Checks the readers and writers of the network, pages and cars tables, each taken alone. A reader
 * turns one table of a document into a view struct, or into an error text that ends with the path
 * of the fault; a writer puts a view back under its own key. Reading judges presence, type and
 * integer range, but accepts list lengths and car numbers that the model itself has no room for.
 */
#include <gtest/gtest.h>

#include "zelk/core/options/cars.hpp"
#include "zelk/core/options/network.hpp"
#include "zelk/core/options/pages.hpp"
#include "zelk/test/option_texts.hpp"

namespace zelk::options::document {
namespace {

using test::read_outcome;
using test::toml_value;

// The five keys that a network table cannot do without. NetworkView has nine fields; the other
// four, password, password_key, password_salt and last_host, may be missing.
constexpr const char* network_keys =
    "machine_name = \"m\"\nmost_players = 8\nhost_address = \"h\"\nport = 47624\nsaved_connection = \"x\"\n";
// Two switches and no audio are fewer than the 11 and 6 of a full document, but read_pages accepts
// them.
constexpr const char* pages_keys =
    "switches = [0, 0]\naudio = []\nservices = 1\nevent_kept = 2\nrace_settings = 3\narcade_levels_won = [255]\n";

TEST(PlainTables, RefusalTexts) {
    struct Case {
        // The readers return different view types. The lambdas below capture nothing, so they
        // convert to this one pointer type, and they drop the view because only the error text is
        // compared.
        ReadStatus (*reader)(const Value&);
        const char* key;
        std::string text;
        std::string outcome;
    };
    const auto net = [](const Value& v) -> ReadStatus {
        ZELK_TRY(read_network(v));
        return done();
    };
    const auto pages = [](const Value& v) -> ReadStatus {
        ZELK_TRY(read_pages(v));
        return done();
    };
    const auto cars = [](const Value& v) -> ReadStatus {
        ZELK_TRY(read_cars(v));
        return done();
    };
    const std::string n = std::string("[network]\n") + network_keys;
    const std::string p = std::string("[pages]\n") + pages_keys;
    // A wrong value is reported ahead of missing fields: port = -1 is refused for its value though
    // four other needed keys are absent. Without a wrong value, the first missing field is named.
    // A table may also be given as an array of fields by position; too few and too many elements
    // then have different messages, as with 5 and 7 for the 6 of PagesView. A fault inside a list
    // names the list, not the entry.
    const Case cases[] = {
        {net, "network", "[network]\nmachine_name = \"m\"\nmost_players = 8\nhost_address = \"h\"\nsaved_connection = \"x\"\n",
         "missing field `port`\nin `network`\n"},
        {net, "network", n + "port2 = -1\n", ""},
        {net, "network", "[network]\nport = -1\n", "invalid value: integer `-1`, expected u32\nin `network.port`\n"},
        {net, "network", "[network]\nport = 4294967296\n",
         "invalid value: integer `4294967296`, expected u32\nin `network.port`\n"},
        {net, "network", n + "password = 3\n", "invalid type: integer `3`, expected a string\nin `network.password`\n"},
        {net, "network", "network = [\"m\", 8]", "invalid length 2, expected struct NetworkView with 9 elements\nin `network`\n"},
        {pages, "pages", "[pages]\n", "missing field `switches`\nin `pages`\n"},
        {pages, "pages", "[pages]\nswitches = []\naudio = []\nservices = 1\nevent_kept = 2\nrace_settings = 3\n",
         "missing field `arcade_levels_won`\nin `pages`\n"},
        {pages, "pages", "[pages]\nswitches = [-1]\n", "invalid value: integer `-1`, expected u32\nin `pages.switches`\n"},
        {pages, "pages", "[pages]\nswitches = 5\n", "invalid type: integer `5`, expected a sequence\nin `pages.switches`\n"},
        {pages, "pages", "[pages]\nswitches = [true]\n", "invalid type: boolean `true`, expected u32\nin `pages.switches`\n"},
        {pages, "pages", "[pages]\narcade_levels_won = [256]\n",
         "invalid value: integer `256`, expected u8\nin `pages.arcade_levels_won`\n"},
        {pages, "pages", "pages = [[], [], 1, 2, 3]", "invalid length 5, expected struct PagesView with 6 elements\nin `pages`\n"},
        {pages, "pages", "pages = [[], [], 1, 2, 3, [], 7]", "invalid length 7, expected fewer elements in array\nin `pages`\n"},
        {pages, "pages", p + "extra = { a = 1 }\n", ""},
        {cars, "cars", "[cars]\n", "missing field `first_numbers`\nin `cars`\n"},
        {cars, "cars", "[cars]\nfirst_numbers = []\n", "missing field `second_numbers`\nin `cars`\n"},
        {cars, "cars", "[cars]\nfirst_numbers = [1.5]\n",
         "invalid type: floating point `1.5`, expected i64\nin `cars.first_numbers`\n"},
        {cars, "cars", "[cars]\nfirst_numbers = [1, \"2\"]\n",
         "invalid type: string \"2\", expected i64\nin `cars.first_numbers`\n"},
        {cars, "cars", "[cars]\nsecond_numbers = 1\n",
         "invalid type: integer `1`, expected a sequence\nin `cars.second_numbers`\n"},
        {cars, "cars", "cars = [[1]]", "invalid length 1, expected struct CarsView with 2 elements\nin `cars`\n"},
        {cars, "cars", "cars = [[], [], []]", "invalid length 3, expected fewer elements in array\nin `cars`\n"},
        {cars, "cars", "cars = \"x\"", "invalid type: string \"x\", expected struct CarsView\nin `cars`\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_outcome(c.reader, c.key, c.text), c.outcome) << c.text;
}

TEST(PlainTables, WritersAndReadBack) {
    auto network = read_network(toml_value("network", std::string("[network]\n") + network_keys + "password = \"\"\n"));
    ASSERT_TRUE(network.ok());
    EXPECT_EQ(network->password, "");
    Table document;
    write_network(document, *network);
    EXPECT_EQ(document.at("network").as_table().size(), 7u) << "the key and salt, empty, are always written";
    NetworkView locked = *network;
    locked.password_key = std::string(64, 'a');
    locked.password_salt = std::string(32, 'b');
    locked.last_host = "host";
    write_network(document, locked);
    // last_host makes the eighth key. The empty password is not written, yet the view read back is
    // equal, so a missing password and an empty one read the same.
    EXPECT_EQ(document.at("network").as_table().size(), 8u);
    EXPECT_EQ(*read_network(document.at("network")), locked);
    // A password text read from an older file is never written back.
    locked.password = "secret";
    write_network(document, locked);
    EXPECT_EQ(document.at("network").as_table().count("password"), 0u);

    PagesView pages{std::vector<std::uint32_t>(11, 0), std::vector<std::uint32_t>(6, 0), 0, 0, 0, std::vector<std::uint8_t>(6, 0)};
    write_pages(document, pages);
    EXPECT_EQ(document.at("pages").as_table().size(), 6u);
    EXPECT_EQ(document.at("pages").as_table().at("switches").as_array().size(), 11u);
    EXPECT_EQ(*read_pages(document.at("pages")), pages);

    // The view keeps 64-bit numbers, so values too large for a dword pass through unchanged here;
    // words_of_number_list is the step that refuses 4294967296.
    CarsView cars{{-1, 4294967295, 4294967296, INT64_MAX, INT64_MIN}, {}};
    write_cars(document, cars);
    EXPECT_EQ(*read_cars(document.at("cars")), cars);
    // By position, the first inner array becomes first_numbers and the second becomes
    // second_numbers.
    auto array_form = read_cars(toml_value("cars", "cars = [[1, 2], [3]]"));
    ASSERT_TRUE(array_form.ok());
    EXPECT_EQ(*array_form, (CarsView{{1, 2}, {3}}));
}

}  // namespace
}  // namespace zelk::options::document
