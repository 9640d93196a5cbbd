// The quit question's preparation and plate in the race: a prepared question with the quit
// pictures option and a pad, and the plate over the frame, the question's or the yes/no hints.
#include <gtest/gtest.h>

#include "drive/race_loop.hpp"
#include "race_fixture.hpp"
#include "recording_plate.hpp"

namespace zelk::drive {
namespace {

class QuitQuestion : public ::testing::Test {
  protected:
    QuitQuestion() {
        race_.hooks.text_of = [](std::uint32_t id) { return id == 193 ? std::string("Quit? (Y/N)") : std::string(); };
        race_.hooks.question_pad = [](RaceContext&) {
            return QuestionPad{0, 0, {0x00FF, 0x01FF, 0x02FF}, [](std::uint8_t, std::uint8_t) { return true; }};
        };
        race_.hooks.question_hints = [](RaceContext&) {
            return std::optional<shell::PlayerHints>(shell::PlayerHints{0, {{"yes", 0}, {"no", 1}}});
        };
        race_.hooks.plate_canvas = [this](RaceContext&) -> PlateCanvas* { return locked_ ? &canvas_ : nullptr; };
    }
    test::RaceFixture race_;
    plate_test::RecordingCanvas canvas_;
    bool locked_ = true;
};

TEST_F(QuitQuestion, PicturesNeedTheOptionAndAPad) {
    EXPECT_FALSE(race_.hooks.prepare_question(race_.context, 193));
    EXPECT_FALSE(race_.race.question);
    race_.race.quit_pictures = 1;
    ASSERT_TRUE(race_.hooks.prepare_question(race_.context, 193));
    ASSERT_TRUE(race_.race.question);
    EXPECT_EQ(race_.race.question->count, 2u);
    EXPECT_EQ(race_.race.question->text, "Quit? (Y/N)");
}

TEST_F(QuitQuestion, ThePlateShowsTheQuestionOrTheHints) {
    quit_question(race_.context);
    ASSERT_EQ(canvas_.texts.size(), 2u);
    EXPECT_EQ(canvas_.texts[0].text, "yes");

    canvas_ = {};
    race_.race.quit_pictures = 1;
    ASSERT_TRUE(race_.hooks.prepare_question(race_.context, 193));
    quit_question(race_.context);
    ASSERT_EQ(canvas_.texts.size(), 3u);
    EXPECT_EQ(canvas_.texts[0].text, "Quit? (");
    EXPECT_EQ(canvas_.pictures.size(), 2u);

    canvas_ = {};
    locked_ = false;
    quit_question(race_.context);
    EXPECT_TRUE(canvas_.texts.empty());
    EXPECT_TRUE(canvas_.rows.empty());
}

// A player without a pad answers with keys: the question is asked on the plate in words, each
// answer after its key, whatever the pictures option says; the cars' notices are left empty.
TEST_F(QuitQuestion, WithoutAPadThePlateAsksInWordsWithEachAnswersKey) {
    race_.hooks.text_of = [](std::uint32_t id) {
        switch (id) {
            case 193: return std::string("Leave the race? (y/n)");
            case 194: return std::string("Leave the race? (y/n/r)");
            case 195: return std::string("yes");
            case 196: return std::string("no");
            case 197: return std::string("restart");
            default: return std::string();
        }
    };
    race_.hooks.question_pad = [](RaceContext&) { return QuestionPad{}; };
    for (std::uint32_t pictures : {0u, 1u}) {
        race_.race.quit_pictures = pictures;
        ASSERT_TRUE(race_.hooks.prepare_question(race_.context, 193));
        ASSERT_TRUE(race_.race.question);
        canvas_ = {};
        quit_question(race_.context);
        ASSERT_EQ(canvas_.texts.size(), 1u);
        EXPECT_EQ(canvas_.texts[0].text, "Leave the race? (y/n)   Y: yes   N: no");
        EXPECT_TRUE(canvas_.pictures.empty());
        EXPECT_FALSE(canvas_.rows.empty()) << "on its plate";
    }
    race_.race.third_answer_offered = 1;
    ASSERT_TRUE(race_.hooks.prepare_question(race_.context, 194));
    EXPECT_EQ(race_.race.question->text, "Leave the race? (y/n/r)   Y: yes   N: no   R: restart");
}

}  // namespace
}  // namespace zelk::drive
