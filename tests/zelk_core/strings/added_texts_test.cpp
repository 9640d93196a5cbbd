#include "zelk/core/strings/added_texts.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "zelk/core/strings/keyboard.hpp"

namespace zelk::language {
namespace {

TEST(AddedTexts, DocumentsMapFullKeysToIds) {
    auto texts = parse_added_texts("yes = \"Ja\"\nunknown = \"x\"\ncount = 3\n[dialog]\nerror = \"Gestoppt \xE2\x82\xAC\"\n"
                                   "[nowhere]\nerror = \"y\"\n");
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->size(), 2u);
    EXPECT_EQ(texts->at(0x2028), "Ja");
    EXPECT_EQ(texts->at(0x20E9), "Gestoppt \x80");  // converted to Windows-1252
    auto broken = parse_added_texts("yes = \n");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().text.find(" 1 | yes"), std::string::npos) << broken.error().text;
}

TEST(AddedTexts, EnglishHasEveryKeyAndTheQuotedTexts) {
    const auto english = english_texts();
    // Every key of the key table has its English text.
    EXPECT_EQ(english->size(), 457u);
    EXPECT_EQ(english->at(0x20E9), "Oskevar has stopped");
    EXPECT_EQ(english->at(0x205C), "screen ({})");
    EXPECT_EQ(english->at(0x2161), "{} / {}");
    EXPECT_EQ(english->at(0x2178),
              "No ffmpeg was found on the PATH, so there is no video: the frames are saved as numbered pictures in the "
              "folder {} beside it.");
    // A full key names its text's id, as the menus' looks take theirs.
    ASSERT_TRUE(added_text_id("menus.start_rally"));
    EXPECT_EQ(english->at(*added_text_id("menus.start_rally")), "Start rally");
    EXPECT_EQ(added_text_id("graphics.more"), 0x21DC);
    EXPECT_EQ(added_text_id("start_rally"), std::nullopt) << "a key without its table";
    EXPECT_EQ(find_builtin_texts("ENGLISH"), english);
    EXPECT_NE(find_builtin_texts("Portuges"), nullptr);
    EXPECT_EQ(find_builtin_texts("portugues"), nullptr);
}

// The lobby's, the sessions list's and the kick command's English texts, as the player reads them.
TEST(AddedTexts, EnglishLobbyNetworkAndKickTexts) {
    const auto english = english_texts();
    const struct {
        std::uint16_t id;
        std::string_view text;
    } cases[] = {
        {0x20D1, "Locked session: wrong or missing password."},
        {0x20D9, "The replay could not be saved. Press a key."},
        {0x20D2, "[locked] "},
        {0x20D3, "Locked session. Password, then Enter (Esc: back)"},
        {0x20D4, "Wrong password. Again, then Enter (Esc: back)"},
        {8352, "Only the host can put a player out."},
        {8353, "No such player."},
        {8354, "Player put out."},
        {8355, "The player could not be put out."},
        {0x2078, "bots: off"},
        {0x2079, "bots: 1"},
        {0x207C, "bots: 4"},
        {0x207F, "bots: 7"},
        {0x20F6, "start: grid"},
        {0x20F7, "start: arcade"},
        {0x20DA, "not ready"},
        {0x20D8, "settings"},
        {0x20F8, "save replay"},
        {0x20DB, "Arrow keys: choose a button   Return: press it   Tab: time gaps   Esc: leave"},
        {0x20C2, "port"},
        {0x20D0, "host password"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(english->contains(c.id)) << std::hex << c.id;
        EXPECT_EQ(english->at(c.id), c.text) << std::hex << c.id;
    }
    for (std::uint16_t n = 1; n <= 7; ++n)
        EXPECT_EQ(english->at(static_cast<std::uint16_t>(0x2078 + n)), "bots: " + std::to_string(n));
}

KeyboardImage keyboard(std::uint8_t kind, std::uint8_t extra) {
    KeyboardImage image{};
    std::memcpy(image.data(), "KEYB", 4);
    image[8] = kind;
    image[10] = 2;
    image[11] = extra;
    return image;
}

void set_offset(KeyboardImage& image, std::size_t group, std::size_t table, std::int32_t offset) {
    std::memcpy(image.data() + 48 + 20 * group + 4 * table, &offset, 4);
}

TEST(Keyboard, GroupsAreReadAt48Plus20G) {
    KeyboardImage image = keyboard(1, 3);
    set_offset(image, 0, 0, 952);   // byte 1,000
    set_offset(image, 1, 4, 976);   // byte 1,024: outside
    set_offset(image, 3, 2, 5);     // the extra group: presence only
    auto tables = parse_keyboard(image);
    ASSERT_TRUE(tables);
    EXPECT_TRUE(tables->flag);
    EXPECT_EQ(tables->group0[0].bytes.size(), 24u);
    EXPECT_EQ(tables->group0[1].kind, KeyboardTable::Kind::Absent);
    EXPECT_EQ(tables->group1[4].kind, KeyboardTable::Kind::Outside);
    ASSERT_TRUE(tables->has_extra);
    EXPECT_EQ(tables->extra[2].kind, KeyboardTable::Kind::Present);
    EXPECT_EQ(tables->extra[1].kind, KeyboardTable::Kind::Absent);
    KeyboardLayout layout;
    store_keyboard(layout, *tables);
    EXPECT_EQ(layout.state, 3u);
    EXPECT_EQ(layout.tables[9].kind, KeyboardTable::Kind::Outside);

    KeyboardImage far = keyboard(1, 48);
    auto outside = parse_keyboard(far);
    ASSERT_TRUE(outside);
    for (const auto& table : outside->extra) EXPECT_EQ(table.kind, KeyboardTable::Kind::Outside);
}

TEST(Keyboard, KindTwelveGetsMadeTextIds) {
    KeyboardImage image = keyboard(0x0C, 1);
    set_offset(image, 1, 4, 100);  // table at byte 148
    auto tables = parse_keyboard(image);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->image[148 + 52], 0x34);
    EXPECT_EQ(tables->image[148 + 53], 0x10);
    EXPECT_EQ(tables->image[148 + 82], 0x36);
    EXPECT_EQ(tables->group1[4].bytes[54], 0x35);

    const std::vector<std::pair<KeyboardImage, std::string_view>> refused = {
        {keyboard(0x0C, 2), "a keyboard of kind 0x0C without its fourth table"},
        {keyboard(0x0C, 0), "a keyboard of kind 0x0C without its fourth table"},
        {[] {
             auto k = keyboard(0x0C, 0);
             set_offset(k, 0, 4, 950);  // entry 41 would pass byte 1,023
             return k;
         }(),
         "a keyboard table"},
    };
    for (const auto& [bad, why] : refused) {
        auto parsed = parse_keyboard(bad);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().text, why);
    }
}

}  // namespace
}  // namespace zelk::language
