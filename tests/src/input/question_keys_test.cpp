// The yes/no question keys on a synthetic keyboard image: plain, shifted and composed characters,
// the dead key's life, the answer letters' fall-backs and the switch between two layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "input/layouts.hpp"
#include "zelk/core/strings/keyboard.hpp"

namespace zelk {
namespace {

using input::layouts::TablePlace;

constexpr std::uint8_t key_y = 21, key_n = 49, key_e = 18, key_a = 30, key_dead = 26;

// A keyboard image: a dead-key list at 100 (key 26 gives '^' plain, nothing shifted), a plain
// table at 200 and a shift table at 400, each 128 bytes, with the given characters.
struct KeyboardImageRig {
    language::KeyboardImage image{};
    KeyboardImageRig(std::map<std::uint8_t, std::uint8_t> plain, std::map<std::uint8_t, std::uint8_t> shifted) {
        image[100] = key_dead;
        image[101] = '^';
        image[102] = 0;
        for (auto [k, c] : plain) image[200 + k] = c;
        for (auto [k, c] : shifted) image[400 + k] = c;
    }
    input::KeyboardLayout layout() const {
        return input::layouts::layout_from_image(
            image, std::array<TablePlace, 5>{TablePlace{TablePlace::At, 100}, TablePlace{TablePlace::At, 200},
                                             TablePlace{TablePlace::At, 400}, TablePlace{}, TablePlace{}});
    }
};

struct QuestionRig {
    input::InputStore store;
    std::map<std::uint32_t, std::string> texts{{195, "yes"}, {196, "no"}, {197, "abort"}};
    input::layouts::AnswerTexts answers() {
        return {[this](std::uint32_t id) -> Result<std::string> { return texts[id]; }, 'y'};
    }
    QuestionRig() {
        const KeyboardImageRig first({{key_y, 'y'}, {key_n, 'n'}, {key_e, 'e'}, {key_a, 'a'}},
                                     {{key_y, 'Y'}, {key_n, 'N'}, {key_a, 'A'}});
        store.keyboard.kind = 1;
        store.keyboard.layouts[0] = first.layout();
        store.keyboard.composition[0] = {'^', 'e', 0xEA, 0xCA};
    }
    std::int32_t answer(std::uint8_t key) {
        Result<std::int32_t> given = input::layouts::question_answer(answers(), store, key);
        EXPECT_TRUE(given.ok()) << (given.ok() ? "" : given.error().text);
        return given.ok() ? given.value() : -99;
    }
};

TEST(QuestionKeys, KeyZeroAnswersNothingWithoutALayout) {
    QuestionRig rig;
    rig.store.keyboard.kind = 0;
    EXPECT_EQ(rig.answer(0), 0);
    const Result<std::int32_t> refused = input::layouts::question_answer(rig.answers(), rig.store, key_y);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no keyboard layout");
}

TEST(QuestionKeys, PlainKeysAnswerByTheFirstLettersAndReleasesGiveNothing) {
    QuestionRig rig;
    EXPECT_EQ(rig.answer(key_y), 1);
    EXPECT_EQ(rig.answer(key_n), -1);
    EXPECT_EQ(rig.answer(key_a), 2);
    EXPECT_EQ(rig.answer(key_e), 0);
    EXPECT_EQ(rig.answer(key_y | 0x80), 0);
    rig.store.keyboard.ignore[key_y >> 3] = static_cast<std::uint8_t>(1 << (key_y & 7));
    EXPECT_EQ(rig.answer(key_y), 0);
}

TEST(QuestionKeys, ADeadKeyThenAnUncomposedKeyGivesThatKeysCharacter) {
    QuestionRig rig;
    EXPECT_EQ(rig.answer(key_dead), 0);
    EXPECT_EQ(rig.store.keyboard.pending_dead_key, '^');
    EXPECT_EQ(rig.answer(key_a), 2);
    EXPECT_EQ(rig.store.keyboard.pending_dead_key, 0);
    // Composed: '^' then 'e' gives 0xEA, the answer letter of a third text that starts with it.
    rig.texts[197] = "\xEA";
    EXPECT_EQ(rig.answer(key_dead), 0);
    EXPECT_EQ(rig.answer(key_e), 2);
    // Shifted, the dead key's entry has no character: it is an ordinary key without one.
    rig.store.key_state[input::layouts::key_left_shift] = 0x80;
    EXPECT_EQ(rig.answer(key_dead), 0);
    EXPECT_EQ(rig.store.keyboard.pending_dead_key, 0);
}

TEST(QuestionKeys, EmptyAnswerTextsFallBackToTheLetterBefore) {
    QuestionRig rig;
    rig.texts[196] = "";
    rig.texts[197] = "";
    EXPECT_EQ(rig.answer(key_y), 1);
    EXPECT_EQ(rig.answer(key_n), 0);
    rig.texts[195] = "";
    EXPECT_EQ(rig.answer(key_y), 1);  // the language's default letter
    rig.texts[195] = std::string(1025, 'y');
    const Result<std::int32_t> refused = input::layouts::question_answer(rig.answers(), rig.store, key_y);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a string longer than the text buffer");
}

TEST(QuestionKeys, AShiftedCapitalMatchesALowerCaseLetterButACapitalLetterNever) {
    QuestionRig rig;
    rig.store.key_state[input::layouts::key_right_shift] = 0x80;
    EXPECT_EQ(rig.answer(key_y), 1);
    rig.texts[195] = "Yes";
    EXPECT_EQ(rig.answer(key_y), 0);
    rig.store.key_state[input::layouts::key_right_shift] = 0;
    EXPECT_EQ(rig.answer(key_y), 0);
}

TEST(QuestionKeys, WithTheSwitchingFlagAltAndRightShiftUseTheSecondLayout) {
    QuestionRig rig;
    const KeyboardImageRig second({{key_y, 'n'}}, {{key_y, 'N'}});
    rig.store.keyboard.layouts[1] = second.layout();
    rig.store.keyboard.switching = 1;
    rig.store.keyboard.kind = 2;
    rig.store.key_state[input::layouts::key_alt] = 0x80;
    rig.store.key_state[input::layouts::key_right_shift] = 0x80;
    EXPECT_EQ(rig.answer(key_y), -1);
    rig.store.key_state[input::layouts::key_left_shift] = 0x80;
    EXPECT_EQ(rig.answer(key_y), 1);
    rig.store.key_state[input::layouts::key_alt] = 0;
    rig.store.key_state[input::layouts::key_left_shift] = 0;
    EXPECT_EQ(rig.answer(key_y), 1);  // shift alone: the first layout
}

TEST(QuestionKeys, TablesOutsideTheFileOrCutShortAreRefused) {
    QuestionRig rig;
    rig.store.keyboard.layouts[0] = input::layouts::layout_from_image({}, std::nullopt);
    Result<std::int32_t> refused = input::layouts::question_answer(rig.answers(), rig.store, key_y);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a keyboard layout's table outside the file");
    // A plain table that starts 16 bytes before the image's end: key 21 is past it.
    rig.store.keyboard.layouts[0] = input::layouts::layout_from_image(
        {}, std::array<TablePlace, 5>{TablePlace{}, TablePlace{TablePlace::At, 1008}, TablePlace{}, TablePlace{}, TablePlace{}});
    refused = input::layouts::question_answer(rig.answers(), rig.store, key_y);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a keyboard table past its end");
}

// A keyboard file's image as the language step keeps it: the record's layouts are made from it
// by their places, group 0 and 1 the two layouts and the extra group the third. An offset of 0 is
// absent, one reaching byte 1,024 outside; an extra group past the place records is all outside.
TEST(QuestionKeys, AKeyboardFilesLayoutsAreMadeFromItsImageByTheirPlaces) {
    language::KeyboardImage file{};
    std::memcpy(file.data(), "KEYB", 4);
    const auto put_offset = [&](std::size_t group, std::size_t table, std::int32_t offset) {
        std::memcpy(file.data() + language::keyboard_groups_at + 20 * group + 4 * table, &offset, 4);
    };
    put_offset(0, 1, 100);  // plain at 148
    put_offset(0, 2, 976);  // shift at 1024: outside
    put_offset(0, 4, 300);  // key names at 348
    put_offset(1, 1, 500);  // plain at 548
    put_offset(2, 1, 600);  // the extra group's plain at 648
    file[148 + key_y] = 'n';
    file[548 + key_y] = 'n';
    file[648 + key_y] = 'y';
    const auto taken = [](const language::KeyboardImage& image) {
        language::KeyboardLayout layout;
        language::reset_keyboard(layout);
        language::store_keyboard(layout, language::parse_keyboard(image).value());
        input::KeyboardRecord record;
        input::layouts::take_keyboard(record, layout);
        return record;
    };
    const auto at = [](std::uint32_t p) { return TablePlace{TablePlace::At, p}; };
    const TablePlace absent{}, outside{TablePlace::Outside, 0};

    file[11] = 2;
    const input::KeyboardRecord three = taken(file);
    EXPECT_EQ(three.kind, 3);
    EXPECT_EQ(three.layouts[0], input::layouts::layout_from_image(
                                    file, std::array<TablePlace, 5>{absent, at(148), outside, absent, at(348)}));
    EXPECT_EQ(three.layouts[1], input::layouts::layout_from_image(
                                    file, std::array<TablePlace, 5>{absent, at(548), absent, absent, absent}));
    EXPECT_EQ(three.layouts[2], input::layouts::layout_from_image(
                                    file, std::array<TablePlace, 5>{absent, at(648), absent, absent, absent}));
    QuestionRig rig;
    rig.store.keyboard = three;
    EXPECT_EQ(rig.answer(key_y), 1) << "the third layout types its own characters";

    file[11] = 48;
    const input::KeyboardRecord past = taken(file);
    EXPECT_EQ(past.layouts[2], input::layouts::layout_from_image(file, std::nullopt));
    for (const input::KeyboardTable& table : past.layouts[2]) EXPECT_EQ(table.kind, input::KeyboardTable::Kind::Outside);

    const input::KeyboardLayout at_end = input::layouts::layout_from_image(
        file, std::array<TablePlace, 5>{absent, at(1024), at(1023), absent, absent});
    EXPECT_EQ(at_end[1].kind, input::KeyboardTable::Kind::Bytes);
    EXPECT_TRUE(at_end[1].bytes.empty()) << "a place of 1,024: an empty table";
    EXPECT_EQ(at_end[2].bytes.size(), 1u);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// A language without a keyboard file types through the default tables, which hold a US
// keyboard's characters: Y answers yes and N no, the shift keys give the capitals, and the
// tables know every letter key.
TEST(QuestionKeys, WithoutAKeyboardFileTheDefaultTablesTypeAUsKeyboard) {
    language::KeyboardLayout defaults;
    language::reset_keyboard(defaults);
    QuestionRig rig;
    input::layouts::take_keyboard(rig.store.keyboard, defaults);
    EXPECT_TRUE(input::layouts::has_keyboard_layout(rig.store));
    EXPECT_EQ(rig.answer(key_y), 1);
    EXPECT_EQ(rig.answer(key_n), -1);
    EXPECT_EQ(rig.answer(key_a), 2) << "the third answer's letter";
    rig.store.key_state[input::layouts::key_left_shift] = 0xFF;
    EXPECT_EQ(rig.answer(key_y), 1) << "a shifted Y is still yes";
    const std::array<std::uint8_t, 128> plain = language::us_plain_keys(), shifted = language::us_shift_keys();
    EXPECT_EQ(std::string(plain.begin() + 0x10, plain.begin() + 0x1A), "qwertyuiop");
    EXPECT_EQ(std::string(plain.begin() + 0x1E, plain.begin() + 0x27), "asdfghjkl");
    EXPECT_EQ(std::string(plain.begin() + 0x2C, plain.begin() + 0x33), "zxcvbnm");
    EXPECT_EQ(std::string(shifted.begin() + 0x02, shifted.begin() + 0x0E), "!@#$%^&*()_+");
    EXPECT_EQ(plain[0x39], ' ');
    EXPECT_EQ(plain[0x01], 0) << "Escape types nothing";
}

}  // namespace
}  // namespace zelk
