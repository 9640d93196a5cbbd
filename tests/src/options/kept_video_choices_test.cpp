/*
 * Sets the running settings' video choices and checks how they are handed out: absent texts as
 * empty optionals, numbers with a stored mark beside them, and sound as one number.
 */
#include "saves/kept_video_choices.hpp"

#include <gtest/gtest.h>

#include "settings/running_settings.hpp"

namespace zelk::saves {
namespace {

using options_state::KeptVideoChoices;

TEST(KeptVideoChoices, NothingKeptGivesNoTextsNoMarksAndSoundNotStored) {
    GuardedSlot<options::document::VideoChoices>& video = settings::running_settings().video;
    // The slot is shared by the whole process, so its value is put back at the end; the checks
    // between are EXPECTs, which don't return early and skip that.
    const options::document::VideoChoices before = video.read();

    video.write({});
    EXPECT_EQ(options_state::kept_video_choices(), KeptVideoChoices{});
    // 2 stands for no choice kept, apart from 0, which a stored false gives below.
    EXPECT_EQ(options_state::kept_video_choices().sound, 2);

    options::document::VideoChoices values;
    values.quality = "high";
    values.fps = 50;
    values.size = options::document::Size{1280, 720};
    values.sound = false;
    video.write(values);
    const KeptVideoChoices kept = options_state::kept_video_choices();
    EXPECT_EQ(kept.quality, "high");
    EXPECT_EQ(kept.encoder, std::nullopt);
    EXPECT_EQ(kept.frames_stored, 1u);
    EXPECT_EQ(kept.frames, 50u);
    EXPECT_EQ(kept.size_stored, 1u);
    EXPECT_EQ(kept.width, 1280u);
    EXPECT_EQ(kept.height, 720u);
    EXPECT_EQ(kept.sound, 0);
    video.write(before);
}

}  // namespace
}  // namespace zelk::saves
