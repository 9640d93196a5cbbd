// The save code's text: Base45 by RFC 9285, the CRC-32 of zlib, the code made and read back
// through every reading step, and each refusal with its text.
#include "zelk/core/saves/code/mod.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/test/save_codes.hpp"

namespace zelk::saves::code {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string refusal_of_text(std::string_view text) {
    const auto read = read_save_code(text);
    return read.ok() ? "read" : read.error().text();
}

GatheredSaves small_saves() {
    GatheredSaves saves = test::random_code_content(11, 1);
    saves.set_ups->resize(2);
    (*saves.set_ups)[1].slot = 1;
    return saves;
}

TEST(SaveCodeText, Base45FollowsTheRfc) {
    EXPECT_EQ(base45_encode(bytes_of("AB")), "BB8");
    EXPECT_EQ(base45_encode(bytes_of("Hello!!")), "%69 VD92EX0");
    EXPECT_EQ(base45_encode(bytes_of("ietf!")), "QED8WEX0");
    EXPECT_EQ(base45_decode("BB8"), CodeBytes({'A', 'B'}));
    EXPECT_EQ(base45_decode("%69 VD92EX0"), CodeBytes({'H', 'e', 'l', 'l', 'o', '!', '!'}));
    EXPECT_EQ(base45_decode(""), CodeBytes{});
    // 65,535 is the largest group of three, 255 of two; past them, a remainder of one, or a
    // character outside the alphabet is no Base45.
    EXPECT_EQ(base45_decode("FGW"), CodeBytes({0xFF, 0xFF}));
    EXPECT_EQ(base45_decode("GGW"), std::nullopt);
    EXPECT_EQ(base45_decode("U5"), CodeBytes({0xFF}));
    EXPECT_EQ(base45_decode("V5"), std::nullopt);
    EXPECT_EQ(base45_decode("BB8A"), std::nullopt);
    EXPECT_EQ(base45_decode("bB8"), std::nullopt);
    // Every byte pair survives the round trip.
    CodeBytes all;
    for (int n = 0; n < 512; ++n) all.push_back(static_cast<std::uint8_t>(n * 37 + n / 256));
    EXPECT_EQ(base45_decode(base45_encode(all)), all);
}

TEST(SaveCodeText, TheCheckNumberIsZlibsCrc32) {
    EXPECT_EQ(code_crc32(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(code_crc32(std::string_view("")), 0u);
}

TEST(SaveCodeText, AMadeCodeReadsBackItsSections) {
    const GatheredSaves saves = small_saves();
    const std::string code = make_save_code(saves);
    ASSERT_TRUE(code.starts_with("ZELK:") && code.ends_with(":"));
    for (const char c : code)
        EXPECT_NE(std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:").find(c),
                  std::string::npos);
    const auto read = read_save_code(code);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(*read, saves);

    // Tabs, line feeds and carriage returns anywhere, and white space around it, change nothing.
    std::string pasted = " \t\xC2\xA0";
    for (std::size_t at = 0; at < code.size(); at += 40) pasted += code.substr(at, 40) + "\r\n\t";
    pasted += "  \n";
    const auto again = read_save_code(pasted);
    ASSERT_TRUE(again.ok()) << again.error().text();
    EXPECT_EQ(*again, saves);
}

TEST(SaveCodeText, SpacesInsideTheBodyAreItsOwn) {
    // A Base45 body never ends in a space (its last character is worth at most 32), but it may
    // hold spaces anywhere before: the closing colon keeps them from the trimming.
    for (std::uint32_t made_at = 0; made_at < 400; ++made_at) {
        GatheredSaves saves;
        saves.program = "0.1.0";
        saves.made_at = made_at;
        const std::string code = make_save_code(saves);
        if (code.find(' ') == std::string::npos) continue;
        const auto read = read_save_code("  " + code + " \n ");
        ASSERT_TRUE(read.ok()) << read.error().text();
        EXPECT_EQ(read->made_at, made_at);
        return;
    }
    FAIL() << "no code held a space";
}

TEST(SaveCodeText, TextsThatAreNoCodeAreRefused) {
    const std::string code = make_save_code(small_saves());
    const std::string body = code.substr(5, code.size() - 6);
    std::string lower = code;
    lower[7] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[7])));
    if (lower == code) lower[7] = 'a';
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not a save code"},
        {"ZELK", "not a save code"},
        {"ZELK:", "not a save code"},
        {"ZELK::", "not a save code"},
        {"zelk:" + body + ":", "not a save code"},
        {"ZELK:" + body, "not a save code"},
        {"ZELK:0000:", "not a save code"},
        {"ZELK:0000000:", "not a save code"},
        {"ZELK:0000000000:", "not a save code"},
        {lower, "not a save code"},
        // Six bytes: a head and nothing packed.
        {"ZELK:" + base45_encode(CodeBytes{2, 0, 0, 0, 0, 0}) + ":", "not a save code"},
        {"ZELP:0102ABCDEF01:" + code.substr(0, 40) + ":", "one part of a longer code: read all its parts"},
        {"x" + code, "not a save code"},
        {std::string(code_text_limit + 1, ' '), "not a save code"},
    };
    for (const auto& [text, refusal] : cases) EXPECT_EQ(refusal_of_text(text), refusal) << text.substr(0, 40);
}

TEST(SaveCodeText, APastedTextUpTo8MiBIsRead) {
    const GatheredSaves saves = small_saves();
    const std::string code = make_save_code(saves);
    std::string pasted = code;
    pasted.resize(code_text_limit, '\n');
    const auto read = read_save_code(pasted);
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(*read, saves);
    pasted.push_back('\n');
    EXPECT_EQ(refusal_of_text(pasted), "not a save code");
}

TEST(SaveCodeText, TheHeadIsCheckedBeforeAnythingIsUnpacked) {
    const CodeBytes packed = deflate_payload(pack_code_payload(small_saves()));
    EXPECT_EQ(refusal_of_text(code_text(3, 0, packed)), "a save code of version 3");
    EXPECT_EQ(refusal_of_text(code_text(0, 0, packed)), "a save code of version 0");
    EXPECT_EQ(refusal_of_text(code_text(2, 1, packed)), "a flag this program does not know");

    // Any changed byte but the version's gives the wrong check number.
    const std::string code = code_text(2, 0, packed);
    CodeBytes bytes = *base45_decode(code.substr(5, code.size() - 6));
    for (std::size_t at = 1; at < bytes.size(); at += (at < 8 ? 1 : 53)) {
        CodeBytes changed = bytes;
        changed[at] ^= 0x10;
        EXPECT_EQ(refusal_of_text("ZELK:" + base45_encode(changed) + ":"),
                  "the save code's check number is wrong")
            << at;
    }
    CodeBytes version_one = bytes;
    version_one[0] = 1;
    EXPECT_EQ(refusal_of_text("ZELK:" + base45_encode(version_one) + ":"),
              "the save code's check number is wrong");
}

TEST(SaveCodeText, AStreamThatDoesNotUnpackIsDamage) {
    const CodeBytes zeros(5 * 1024 * 1024, 0);
    EXPECT_EQ(refusal_of_text(code_text(2, 0, deflate_payload(zeros))), "the code does not unpack");
    // Exactly 4 MiB unpacks (and is then no payload the reader takes).
    const CodeBytes most(unpacked_limit, 0);
    EXPECT_EQ(refusal_of_text(code_text(2, 0, deflate_payload(most))), "bytes left after the code's end");

    const CodeBytes packed = deflate_payload(pack_code_payload(small_saves()));
    EXPECT_EQ(refusal_of_text(code_text(2, 0, std::span(packed).first(packed.size() / 2))),
              "the code does not unpack");
    CodeBytes trailing = packed;
    trailing.push_back(0);
    EXPECT_EQ(refusal_of_text(code_text(2, 0, trailing)), "the code does not unpack");
    EXPECT_EQ(refusal_of_text(code_text(2, 0, CodeBytes{0xFF, 0xFF, 0xFF})), "the code does not unpack");
    // A payload refusal comes through as it is.
    const CodeBytes cut = pack_code_payload(small_saves());
    EXPECT_EQ(refusal_of_text(code_text(2, 0, deflate_payload(std::span(cut).first(cut.size() - 1)))),
              "the code ends too soon");
}

TEST(SaveCodeText, AVersionOneHeadReadsByTheVersionOneRules) {
    SavedGameEntry game{3, {}, CodeBytes(game_state_size, 0)};
    for (std::size_t k = 0; k < game.state.size(); ++k) game.state[k] = static_cast<std::uint8_t>(k * 13);
    GatheredSaves saves;
    saves.program = "0.1.0";
    saves.saved_games = std::vector<SavedGameEntry>{game};
    // Version 1 stores the state as it stands: read as version 2 it would come back reordered.
    CodeBytes payload{0, 0, 0, 0, 5, '0', '.', '1', '.', '0', 8, 1, 3};
    payload.insert(payload.end(), game.name.begin(), game.name.end());
    payload.insert(payload.end(), game.state.begin(), game.state.end());
    const auto read = read_save_code(code_text(1, 0, deflate_payload(payload)));
    ASSERT_TRUE(read.ok()) << read.error().text();
    EXPECT_EQ(*read, saves);
    const auto as_two = read_save_code(code_text(2, 0, deflate_payload(payload)));
    ASSERT_TRUE(as_two.ok());
    EXPECT_NE(as_two->saved_games->front().state, game.state);
}

}  // namespace
}  // namespace zelk::saves::code
