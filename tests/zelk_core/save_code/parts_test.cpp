// Long save codes cut into part texts, part texts recognised, and parts joined back and checked.
#include "zelk/core/saves/code/parts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "zelk/core/saves/code/mod.hpp"

namespace zelk::saves::code {
namespace {

// A code-like text of n characters from the QR alphanumeric set.
std::string code_of_length(std::size_t n, std::uint32_t seed = 1) {
    // The 45 characters of QR's alphanumeric mode, which are also Base45's digits, so the text
    // keeps to what a real code may hold.
    constexpr std::string_view set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::mt19937 random(seed);
    std::string text = "ZELK:";
    while (text.size() + 1 < n) text.push_back(set[random() % set.size()]);
    text.push_back(':');
    // Shortens the text only for n below 6, where the prefix and colon alone are already too long.
    return text.substr(0, n);
}

// Eight upper-case hexadecimal digits, leading zeros kept.
std::string fmt_check(std::uint32_t check) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", check);
    return text;
}

// Meant for framed parts only: a text shorter than the frame would make the unsigned subtraction
// wrap.
std::vector<std::size_t> piece_lengths(const std::vector<std::string>& parts) {
    std::vector<std::size_t> lengths;
    for (const std::string& part : parts) lengths.push_back(part.size() - part_frame_length);
    return lengths;
}

TEST(SaveCodeParts, LongCodesAreCutIntoEvenPieces) {
    struct Cut {
        std::size_t length;
        bool small;
        std::vector<std::size_t> pieces;  // none: stays whole
    };
    // Pieces are the length divided by the count, rounded up, and the last takes what is left:
    // 3'601 in three gives 1'201, 1'201 and 1'199. Two pieces would need 1'801 characters, which
    // with the 19 of the frame is 1'820, a length that is itself cut.
    const std::vector<Cut> cuts = {
        {1'819, false, {}},
        {1'820, false, {910, 910}},
        {399, true, {}},
        {400, true, {200, 200}},
        {3'601, false, {1'201, 1'201, 1'199}},
        {423'423, false, std::vector<std::size_t>(99, 4'277)},
    };
    for (const Cut& cut : cuts) {
        const std::string code = code_of_length(cut.length);
        const auto parts = split_code_parts(code, cut.small);
        ASSERT_TRUE(parts) << cut.length;
        // A code that stays whole comes back as one text without a part frame, so piece_lengths
        // does not apply to it.
        if (cut.pieces.empty()) {
            EXPECT_EQ(*parts, std::vector<std::string>{code}) << cut.length;
            continue;
        }
        EXPECT_EQ(piece_lengths(*parts), cut.pieces) << cut.length;
    }
    // 99 pieces of 4'277 hold 423'423 characters. One more would take a longer piece or a
    // hundredth part, which a two-digit count cannot name.
    EXPECT_EQ(split_code_parts(code_of_length(423'424), false), std::nullopt);
}

TEST(SaveCodeParts, PartTextsCarryTwoDigitNumbersAndTheWholeCodesCheck) {
    const std::string code = code_of_length(3'601, 7);
    const auto parts = *split_code_parts(code, false);
    // Taken over the whole code, not over the piece, so every part of one code carries the same
    // number.
    const std::string check = fmt_check(code_crc32(code));
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "ZELP:0103" + check + ":" + code.substr(0, 1'201) + ":");
    // The head is 18 characters: five of prefix, two digits each for number and count, eight of
    // check and a colon. The closing colon makes the frame 19.
    EXPECT_EQ(parts[2].substr(0, 18), "ZELP:0303" + check + ":");
    EXPECT_EQ(parts[0].size(), 1'201u + 19);
}

TEST(SaveCodeParts, TextsAreRecognisedAsPartsOnlyByTheRules) {
    EXPECT_EQ(read_code_part("  ZELP:0203abcdef09:PIECE:\n"), (CodePart{2, 3, 0xABCDEF09, "PIECE"}));
    // An empty piece is still a part: 19 characters are the least a part text can have.
    EXPECT_EQ(read_code_part("ZELP:010200000000::"), (CodePart{1, 2, 0, ""}));
    // Each text departs from the accepted form in one place. In the last, the two bytes of one
    // accented letter stand where the count's digits would, so the colon is still at 17; its
    // literal is split because the hex escape would otherwise swallow the letters after it.
    for (const std::string_view text : {
             "ZELP:0101ABCDEF09:PIECE:",  // a count of 1
             "ZELP:0003ABCDEF09:PIECE:",  // number 0
             "ZELP:0403ABCDEF09:PIECE:",  // past the count
             "ZELP:0203ABCDEG09:PIECE:",  // not hexadecimal
             "ZELP:02 3ABCDEF09:PIECE:",  // not a digit
             "ZELP:0203ABCDEF09;PIECE:",  // no colon at 17
             "ZELP:0203ABCDEF09:PIECE",   // no closing colon
             "ZELP:0203ABCDEF09:",        // 18 characters
             "zelp:0203ABCDEF09:PIECE:",  // another prefix
             "ZELP:02\xC3\xA9"
             "ABCDEF09:PIECE:",  // a count outside ASCII
         })
        EXPECT_EQ(read_code_part(text), std::nullopt) << text;
}

TEST(SaveCodeParts, PartsJoinInAnyOrderOfArrivalAndAreChecked) {
    GatheredSaves saves;
    saves.program = "0.1.0";
    saves.saved_games.emplace();
    for (std::uint8_t slot = 0; slot < 3; ++slot) {
        SavedGameEntry game{slot, {}, CodeBytes(game_state_size)};
        std::mt19937 random(slot);
        // Random states hardly compress, which keeps the code long enough for more than ten small
        // parts.
        for (auto& b : game.state) b = static_cast<std::uint8_t>(random());
        saves.saved_games->push_back(std::move(game));
    }
    const std::string code = make_save_code(saves);
    auto texts = *split_code_parts(code, true);
    ASSERT_GT(texts.size(), 10u);
    std::mt19937 random(9);
    std::shuffle(texts.begin(), texts.end(), random);

    std::vector<std::string> pieces(texts.size());
    std::uint32_t check = 0;
    for (const std::string& text : texts) {
        const auto part = read_code_part(text);
        ASSERT_TRUE(part);
        ASSERT_EQ(part->count, texts.size());
        // Part numbers start at 1 and indexes at 0; the number alone decides the place, whatever
        // the order of arrival.
        pieces[part->number - 1] = part->piece;
        check = part->check;
    }
    const auto joined = join_code_parts(pieces, check);
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(*joined, code);
    EXPECT_EQ(*read_save_code(*joined), saves);

    // Both pieces have the same length, so the joined text keeps its size and its alphabet and
    // only the check number can tell.
    std::vector<std::string> swapped = pieces;
    std::swap(swapped[1], swapped[2]);
    EXPECT_EQ(join_code_parts(swapped, check).error().text(), "the save code's check number is wrong");
    std::vector<std::string> changed = pieces;
    // The replacement always differs from what stood there and stays within the alphabet.
    changed[4][17] = changed[4][17] == 'A' ? 'B' : 'A';
    EXPECT_EQ(join_code_parts(changed, check).error().text(), "the save code's check number is wrong");
}

}  // namespace
}  // namespace zelk::saves::code
