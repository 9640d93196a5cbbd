// The quit question's preparation from a synthetic pad: two pictures for a two-answer text, the
// third only when it counts and the pad has its picture, and none without a pad, a picture or
// the answer letters.
#include <gtest/gtest.h>

#include "drive/quit_preparation.hpp"

namespace zelk::drive {
namespace {

// A pad of device kind 1 with a picture style, its controls on buttons 0, 1 and 2 (pictures 2, 0
// and 1 of the styled table).
QuestionPad styled_pad(std::function<bool(std::uint8_t, std::uint8_t)> has = [](std::uint8_t, std::uint8_t) {
    return true;
}) {
    return QuestionPad{1, 1, {0x00FF, 0x01FF, 0x02FF}, std::move(has)};
}

TEST(QuitPreparation, TwoOrThreeAnswersByTheTextAndThePad) {
    struct Case {
        std::string text;
        bool third_counts;
        bool third_picture;
        std::uint32_t count;
    };
    for (const Case& k : {Case{"Quit? (Y/N)", true, true, 2}, Case{"Quit? (Y/N/C)", true, true, 3},
                          Case{"Quit? (Y/N/C)", false, true, 2}, Case{"Quit? (Y/N/C)", true, false, 2}}) {
        auto pad = styled_pad([&](std::uint8_t, std::uint8_t p) { return p != 1 || k.third_picture; });
        auto q = prepare_question(pad, k.text, k.third_counts);
        ASSERT_TRUE(q) << k.text;
        EXPECT_EQ(q->count, k.count) << k.text;
        EXPECT_EQ(q->letters.size(), k.count);
        EXPECT_EQ(q->pictures[0], 2);
        EXPECT_EQ(q->pictures[1], 0);
        if (k.count == 3) {
            EXPECT_EQ(q->pictures[2], 1);
        }
        EXPECT_EQ(q->device_kind, 1);
    }
}

TEST(QuitPreparation, NoneWithoutAPadAPictureOrTheLetters) {
    QuestionPad no_pad = styled_pad();
    no_pad.device_kind = no_device;
    EXPECT_FALSE(prepare_question(no_pad, "Quit? (Y/N)", false));
    EXPECT_FALSE(prepare_question(styled_pad([](std::uint8_t, std::uint8_t p) { return p != 0; }), "Quit? (Y/N)", false));
    QuestionPad past = styled_pad();
    past.bindings[0] = 0x20FF;  // button 32: past the picture table
    EXPECT_FALSE(prepare_question(past, "Quit? (Y/N)", false));
    EXPECT_FALSE(prepare_question(styled_pad(), "Quit? (Y)", false));
}

}  // namespace
}  // namespace zelk::drive
