// The audio set-up page on the recording sink: the nine sliders, their backgrounds, marks and
// labels, the sound switch's text, the wrapped volume that ends the page, and the volumes read in
// the volume kinds' order from where the options file keeps them.
#include "screens/sound_modes/volume_sliders.hpp"

#include <gtest/gtest.h>

#include "page_drawing_rig.hpp"
#include "owners/access.hpp"
#include "screens/service_area/service_texts.hpp"
#include "screens/steps/sound_mode_steps.hpp"

namespace zelk::test {
namespace volume_sliders_test {

namespace sm = screens::sound_modes;

std::int32_t row_y(std::size_t k) { return 218 + 28 * static_cast<std::int32_t>(k); }

// The sprites of glyph `glyph`, with the clip each was drawn with.
std::vector<std::pair<GlyphRecord, std::int32_t>> drawn(const DrawingSink& sink, std::uint32_t glyph) {
    std::vector<std::pair<GlyphRecord, std::int32_t>> out;
    for (std::size_t i = 0; i < sink.glyphs.size(); ++i)
        if (sink.glyphs[i].typeface == sprite_face && sink.glyphs[i].glyph == glyph)
            out.emplace_back(sink.glyphs[i], sink.clips[i]);
    return out;
}

TEST(VolumeSliders, FillsMarksBackgroundsAndLabelsRowByRow) {
    PageDrawingRig rig;
    const sm::Volumes volumes{32, 64, 0, 1, 16, 48, 63, 0, 64};
    ASSERT_TRUE(sm::draw_volume_sliders(rig.context, volumes, 1));

    const auto backgrounds = drawn(rig.sink, 25);
    ASSERT_EQ(backgrounds.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_EQ(backgrounds[k].first, (GlyphRecord{546, row_y(k), 25, page_rig_glyph_table, sprite_face})) << k;

    // Each non-zero volume: the bar clipped at its fill end, the marker standing there unclipped.
    const auto bars = drawn(rig.sink, 24), markers = drawn(rig.sink, 135);
    std::vector<std::size_t> filled_rows;
    for (std::size_t k = 0; k < 9; ++k)
        if (volumes[k] != 0) filled_rows.push_back(k);
    ASSERT_EQ(bars.size(), filled_rows.size());
    ASSERT_EQ(markers.size(), filled_rows.size());
    for (std::size_t i = 0; i < filled_rows.size(); ++i) {
        const std::size_t k = filled_rows[i];
        const std::int32_t end = 545 + 118 * static_cast<std::int32_t>(volumes[k] * 100 / 64) / 100;
        SCOPED_TRACE(k);
        EXPECT_EQ(bars[i].first, (GlyphRecord{545, row_y(k), 24, page_rig_glyph_table, sprite_face}));
        EXPECT_EQ(bars[i].second, end);
        EXPECT_EQ(markers[i].first, (GlyphRecord{end, row_y(k), 135, page_rig_glyph_table, sprite_face}));
        EXPECT_EQ(markers[i].second, rig.sink.clip_right());
    }
    EXPECT_EQ(bars[0].second, 604) << "32 fills half";
    EXPECT_EQ(markers[1].first.x, 663) << "64 fills the whole slider and still shows its marker";

    const auto marks = drawn(rig.sink, 27);
    ASSERT_EQ(marks.size(), 9u);
    for (std::size_t r = 0; r < 9; ++r)
        EXPECT_EQ(marks[r].first, (GlyphRecord{486, row_y(r) - 1, 27, page_rig_glyph_table, sprite_face})) << r;

    std::vector<TextRecord> expected{{"T1390", 490, 463, 41}};
    for (std::size_t r = 0; r < 9; ++r) {
        expected.push_back({"T1351", 515, row_y(r) + 3, 1});
        expected.push_back({"T1352", 695, row_y(r) + 3, 1});
    }
    EXPECT_EQ(rig.sink.texts(), expected);
}

TEST(VolumeSliders, TheSwitchChoosesItsTextAndAWrappedVolumeEndsThePage) {
    PageDrawingRig off;
    ASSERT_TRUE(sm::draw_volume_sliders(off.context, sm::Volumes{}, 0));
    EXPECT_EQ(off.sink.texts().front(), (TextRecord{"T1389", 490, 463, 41}));
    EXPECT_TRUE(drawn(off.sink, 24).empty()) << "all volumes 0: backgrounds only";
    EXPECT_TRUE(drawn(off.sink, 135).empty());

    PageDrawingRig rig;
    sm::Volumes volumes{10, 20, 30, 1u << 30, 40, 0, 0, 0, 0};  // x 100 wraps to 0
    const Status wrapped = sm::draw_volume_sliders(rig.context, volumes, 0);
    ASSERT_FALSE(wrapped);
    EXPECT_EQ(wrapped.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(wrapped.error().code, screens::zero_width_bar);
    EXPECT_EQ(wrapped.error().text, "");
    EXPECT_EQ(drawn(rig.sink, 24).size(), 3u) << "the sliders before it stay drawn";
    EXPECT_TRUE(drawn(rig.sink, 27).empty()) << "nothing after it";

    // A large volume whose product does not wrap fills past the slider rather than failing.
    EXPECT_EQ(*sm::volume_percent((1u << 30) + 1), static_cast<std::int32_t>((((1u << 30) + 1) * 100u) / 64u));
}

// The general slider is the front end's master volume; the others are the sound settings' own.
// Each row shows the volume its row's item steps: the menu effects (the kinds' eighth) on the
// fourth row, under the race music, where the page's item for them stands.
TEST(VolumeSliders, VolumesAreReadInThePageRowsOrderFromTheSoundSettings) {
    PageDrawingRig rig;
    ASSERT_TRUE(rig.owners->audio);
    rig.owners->audio->front_end_master_volume.store(1);
    system::owner::write(rig.owners->sounds->settings, [](SoundSettings& s) {
        s.general_volume = 50;  // kept as stored, never shown
        s.race_effects_volume = 4, s.codriver_voice_volume = 6, s.engine_volume = 7;
        s.film_volume = 9;
        s.menu_music_level = 2, s.race_music_level = 3, s.menu_voices_volume = 5, s.menu_effects_volume = 8;
        s.music_volume = 60;  // the menu tune's own volume is not the page's level
    });
    EXPECT_EQ(screens::steps::held_volumes(*rig.owners), (sm::Volumes{1, 2, 3, 8, 4, 5, 6, 7, 9}));
}

}  // namespace volume_sliders_test
}  // namespace zelk::test
