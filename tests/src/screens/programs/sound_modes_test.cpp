// The advanced audio screen: the modes the audio side chose, taken into the options store under
// the choice's lock, and the four value texts drawn from the store on the recording sink.
#include "screens/sound_modes/sound_modes_page.hpp"

#include <gtest/gtest.h>

#include "page_drawing_rig.hpp"
#include "screens/steps/sound_mode_steps.hpp"

namespace zelk::test {
namespace sound_modes_test {

namespace sm = screens::sound_modes;

TEST(SoundModes, TakenModesLandInTheirWordsAndTheLockIsFreeAfter) {
    PageDrawingRig rig;
    Owners& owners = *rig.owners;
    ASSERT_TRUE(owners.audio);
    audio::SoundModeChoice& choice = owners.audio->device.choice;
    {
        std::lock_guard hold(choice.lock);
        choice.quality = 3;
        choice.channels = 1;  // the pair's first word
        choice.software_mix = 0;
    }
    owners.screens->options_store.write()->fill(7);
    ASSERT_TRUE(screens::steps::take_sound_modes(owners));
    ASSERT_TRUE(choice.lock.try_lock()) << "held for the copy only";
    choice.lock.unlock();
    const menu::OptionsStore words = *owners.screens->options_store.read();
    EXPECT_EQ(words[menu::audio_quality_word], 3u);
    EXPECT_EQ(words[13], 1u);
    EXPECT_EQ(words[12], 0u);
    EXPECT_EQ(words[10], 7u) << "no other word changes";
    EXPECT_EQ(words[14], 7u);
}

TEST(SoundModes, FourTextsDownTheColumn) {
    struct Case {
        sm::ChosenModes modes;
        bool background;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{{0, 0, 0}, false, {"T1355", "T1364", "T1389", "T1389"}},
                          Case{{2, 1, 1}, true, {"T1357", "T1365", "T1390", "T1390"}}}) {
        SCOPED_TRACE(c.modes.quality);
        PageDrawingRig rig;
        menu::OptionsStore words{};
        sm::store_chosen_modes(words, c.modes);
        ASSERT_TRUE(sm::draw_sound_modes(rig.context, words, c.background));
        const std::vector<TextRecord> texts = rig.sink.texts();
        ASSERT_EQ(texts.size(), 4u);
        const std::int32_t lines[] = {267, 294, 321, 348};
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(texts[k], (TextRecord{c.texts[k], 465, lines[k], 41})) << k;
    }
}

}  // namespace sound_modes_test
}  // namespace zelk::test
