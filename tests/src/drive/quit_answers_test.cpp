// The quit question's answer letters in its text and the button pictures of the answering
// controls.
#include <gtest/gtest.h>

#include "drive/quit_answers.hpp"

namespace zelk::drive {
namespace {

using Positions = std::optional<std::vector<std::size_t>>;

TEST(QuitAnswers, TheLettersInTheLastBrackets) {
    struct Case {
        std::string_view text;
        Positions letters;
    };
    const Case cases[] = {
        {"Quit? (Y/N)", std::vector<std::size_t>{7, 9}},
        {"Quit? (Y/N/C)", std::vector<std::size_t>{7, 9, 11}},
        {"Quit (now) (J/N)", std::vector<std::size_t>{12, 14}},  // the last "(" counts
        {"(Y/N", std::vector<std::size_t>{1, 3}},
        {"(Y/N/)", std::vector<std::size_t>{1, 3}},  // no third letter after the second "/"
        {"()", std::nullopt},
        {"(Y)", std::nullopt},
        {"Quit? (", std::nullopt},
        {"Quit?", std::nullopt},
        {"(/N)", std::nullopt},
        {"(YN)", std::nullopt},
        {"(Y//)", std::nullopt},
        {"(Y/)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_letters(c.text), c.letters) << c.text;
}

TEST(QuitAnswers, BindingPictures) {
    struct Case {
        std::uint32_t kind, style, control, binding;
        std::uint8_t picture;
    };
    const Case cases[] = {
        // The default binding, by style and control.
        {1, 0, 0, 254, 0}, {1, 0, 1, 254, 1}, {1, 0, 6, 254, 2}, {1, 0, 7, 254, 8}, {1, 0, 2, 254, 255},
        {1, 1, 0, 254, 0}, {1, 1, 1, 254, 1}, {2, 1, 0, 254, 1}, {2, 1, 1, 254, 2}, {2, 1, 6, 254, 255},
        // Buttons: device kind 1 with a style, else the plain table; past either table none.
        {1, 1, 0, 0x00FF, 2}, {1, 1, 0, 0x0DFF, 17}, {1, 1, 0, 0x0EFF, 255},
        {1, 0, 0, 0x00FF, 0}, {2, 1, 0, 0x06FF, 15}, {2, 1, 0, 0x09FF, 13}, {2, 1, 0, 0x0AFF, 255},
        // Axis directions by the two low bits.
        {1, 0, 0, 0x10, 4}, {1, 0, 0, 0x11, 7}, {1, 0, 0, 0x12, 5}, {1, 0, 0, 0x13, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(binding_picture(c.kind, c.style, c.control, c.binding), c.picture)
            << c.kind << " " << c.style << " " << c.control << " " << std::hex << c.binding;
}

}  // namespace
}  // namespace zelk::drive
