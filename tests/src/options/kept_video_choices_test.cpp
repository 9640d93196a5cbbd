#include "saves/kept_video_choices.hpp"

#include <gtest/gtest.h>

#include "saves/option_holders.hpp"

namespace zelk::saves {
namespace {

using options_state::KeptVideoChoices;

TEST(KeptVideoChoices, NothingKeptGivesNoTextsNoMarksAndSoundNotStored) {
    auto& display = holders::option_holders().display;
    const holders::DisplayValues before = display.read();
    holders::DisplayValues values = before;

    values.video = {};
    display.write(values);
    EXPECT_EQ(options_state::kept_video_choices(), KeptVideoChoices{});
    EXPECT_EQ(options_state::kept_video_choices().sound, 2);

    values.video.quality = "high";
    values.video.fps = 50;
    values.video.size = options::document::Size{1280, 720};
    values.video.sound = false;
    display.write(values);
    const KeptVideoChoices kept = options_state::kept_video_choices();
    EXPECT_EQ(kept.quality, "high");
    EXPECT_EQ(kept.encoder, std::nullopt);
    EXPECT_EQ(kept.frames_stored, 1u);
    EXPECT_EQ(kept.frames, 50u);
    EXPECT_EQ(kept.size_stored, 1u);
    EXPECT_EQ(kept.width, 1280u);
    EXPECT_EQ(kept.height, 720u);
    EXPECT_EQ(kept.sound, 0);
    display.write(before);
}

}  // namespace
}  // namespace zelk::saves
