#include "settings/read_settings.hpp"

#include <gtest/gtest.h>

#include "zelk/test/temp_dir.hpp"

namespace zelk::settings {
namespace {

// The value a text gives a key: none when the key is not found.
std::optional<std::int32_t> value_of(const std::string& text, std::string_view key) {
    auto pairs = parse_settings(text + std::string(1, '\0'));
    EXPECT_TRUE(pairs.ok()) << (pairs.ok() ? "" : pairs.error());
    if (!pairs) return std::nullopt;
    for (const auto& [index, value] : *pairs) {
        if (settings_keys[index].key == key) return value;
    }
    return std::nullopt;
}

TEST(SettingsText, KeysFoundAndRead) {
    struct Case {
        std::string text;
        std::string_view key;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"NoJoy = 1\n", "nojoy", 1},
        {"nojoy\n", "nojoy", 0},
        {"nojoy 1\n", "nojoy", 1},
        {"nojoysticks=1\n", "nojoy", std::nullopt},
        {"; nojoy=1\n", "nojoy", std::nullopt},
        {"inetport=$1F90\n", "inetport", 8080},
        {"inetport=0x1F90\n", "inetport", 8080},
        {"inetport=0X1F90\n", "inetport", 0},
        {"inetport=-1\n", "inetport", -1},
        {"framecounter=1\r\nframecounter=0\r\n", "framecounter", 1},
        {"nofmv=2\n", "nofmv", 2},
        {std::string("logfile 2\n\0nofmv=3\n", 18), "nofmv", std::nullopt},
        {"wrreplayenable 0x01020304\n", "wrreplayenable", 0x01020304},
        {"key=\n", "key", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(value_of(c.text, c.key), c.value) << c.text;
    EXPECT_EQ(parse_settings(std::string("nojoy=1\nnofmv") + '\0').error(), "the settings text ends with the key");
    EXPECT_EQ(settings_keys.size(), 77u);
    EXPECT_EQ(settings_keys[48].key, "logfile");
    EXPECT_EQ(settings_keys[76].key, "sparksmode");
}

TEST(SettingsText, WritersKeepTheirValuesAndWords) {
    test::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    dir.write("var/tov.cfg", "wrreplayenable 0x01020304\nwrreplayrate 7\nnoreplay 5\nframecounter=9\nalt2axcode=3\n");
    files::scratch::ScratchArea scratch;
    std::vector<std::string> homes;
    std::vector<std::string> damaged;
    const auto write_home = [&](std::string_view key, std::uint32_t) { homes.emplace_back(key); };
    const auto report = [&](std::string_view file, std::string_view reason) {
        damaged.push_back(std::string(file) + ": " + std::string(reason));
    };
    ASSERT_TRUE(read_settings_text(scratch, write_home, report));
    EXPECT_EQ(wrreplayenable(), 0x01020304u);
    EXPECT_EQ(wrreplayrate(), 7u);
    EXPECT_EQ(noreplay(), 1u);  // a switch
    EXPECT_EQ(framecounter(), 9u);
    EXPECT_EQ(alt2axcode(), 3u);
    EXPECT_TRUE(damaged.empty());

    // A text ending in a key is damaged: nothing of it is applied.
    dir.write("var/tov.cfg", "framecounter=1\nnofmv");
    homes.clear();
    ASSERT_TRUE(read_settings_text(scratch, write_home, report));
    EXPECT_TRUE(homes.empty());
    EXPECT_EQ(framecounter(), 9u);
    EXPECT_EQ(damaged, (std::vector<std::string>{"tov.cfg: the settings text ends with the key"}));
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace zelk::settings
