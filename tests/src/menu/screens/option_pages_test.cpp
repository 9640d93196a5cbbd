// The option pages' actions over the owners: the option step record's eight kinds, the stepped
// choices of the visual page, the advanced page's rows and apply over a var\tov.cfg of the test's
// own, the rain-and-snow switch, and the question that deletes all saved data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "../../install/in_folder.hpp"
#include "draw_calls/frame_record/screen_modes.hpp"
#include "error_dialog/dialog_port.hpp"
#include "error_dialog/dialog_texts.hpp"
#include "error_dialog/notices.hpp"
#include "game_data/volume_rules.hpp"
#include "menu/actions/advanced_page.hpp"
#include "menu/actions/option_actions.hpp"
#include "menu/actions/option_step.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu/actions/settings_file_actions.hpp"
#include "menu_state/process_values.hpp"
#include "owners/access.hpp"
#include "render/display_options.hpp"
#include "render/frame_flags.hpp"
#include "saves/loaded_options.hpp"
#include "saves/options_file.hpp"
#include "settings/read_settings.hpp"
#include "sound/store.hpp"
#include "standalone/end.hpp"
#include "system/start/key_homes.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/options/advanced.hpp"
#include "zelk/core/options/old_options_file.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"
#include "zelk/test/audio_queue.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/option_models.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

using test::MenuScreenHarness;

// Goes through perform_action, the same way in as a real menu choice, with both bytes packed into
// one action word. An action that takes fewer bytes leaves the rest at 0.
Status act(MenuScreenHarness& h, ActionId id, std::uint8_t first = 0, std::uint8_t second = 0) {
    return perform_action(h.context, action_word(id, first, second));
}

// Two plain words the step records reach through accessor descriptors.
struct Words {
    std::uint32_t t = 0, s = 0;
    // The descriptor's two lambdas hold this, so a Words object has to stay where it is, and stay
    // alive, for as long as a step built from it is used.
    race::settings_copy::Descriptor target() {
        return accessor_field([this] { return t; }, [this](std::uint32_t v) { t = v; });
    }
    race::settings_copy::Descriptor second() {
        return accessor_field([this] { return s; }, [this](std::uint32_t v) { s = v; });
    }
};

TEST(OptionStep, EachKindStepsItsTargetAndItsSecond) {
    struct Case {
        OptionStepKind kind;
        bool up;
        std::uint32_t t, s, low, high;
        std::uint32_t t_after, s_after;
    };
    using enum OptionStepKind;
    // Each row reads: kind, direction, start values t and s, low and high, then the expected t and
    // s. CountDown takes its count from s and leaves it alone: from 0 with a count of 5 it goes
    // round to 4. Flip must not touch s either, which is why that row starts it at 7 and expects 7
    // back.
    const Case cases[] = {
        {Flip, false, 0, 7, 0, 0, 1, 7},
        {FlipPair, true, 1, 1, 0, 0, 0, 0},   // up: the second flipped
        {FlipPair, false, 0, 0, 0, 0, 1, 1},  // down: the second takes the new value
        {FlipPair, false, 1, 1, 0, 0, 0, 0},
        {Range, true, 9, 0, 3, 9, 3, 0},      // after high comes low
        {Range, false, 3, 0, 3, 9, 9, 0},     // before low comes high
        {Range, true, 4, 0, 3, 9, 5, 0},
        {CountDown, false, 0, 5, 0, 0, 4, 5},  // from 0: the count less one
        {CountDown, false, 3, 5, 0, 0, 2, 5},
    };
    MenuScreenHarness h;
    for (const Case& c : cases) {
        // New words for each row, so no result carries over into the next. The step below points
        // into them and goes at the end of the same pass.
        Words words{c.t, c.s};
        OptionStep step;
        step.target = words.target();
        step.second = words.second();
        step.kind = c.kind;
        step.up = c.up;
        step.low = c.low;
        step.high = c.high;
        ASSERT_TRUE(apply_option_step(h.owners, step)) << static_cast<int>(c.kind);
        EXPECT_EQ(words.t, c.t_after) << static_cast<int>(c.kind) << " from " << c.t;
        EXPECT_EQ(words.s, c.s_after) << static_cast<int>(c.kind) << " from " << c.t;
    }
}

TEST(OptionStep, AVolumeAtItsTopStaysAndIsStillHeardOrSent) {
    MenuScreenHarness h;
    (void)test::taken_commands(*h.owners.audio);
    // The queue was emptied just above, so whatever is taken after the step was sent by the step
    // itself.
    Words words{64, 0};
    OptionStep step;
    step.target = words.target();
    step.second = words.second();
    step.kind = OptionStepKind::Volume;
    step.up = true;
    // The first volume word chooses how the level is made heard. With 4 the level goes to the
    // audio queue as the master volume, even though the step from 64 changed nothing.
    step.volume = {4, 0};
    ASSERT_TRUE(apply_option_step(h.owners, step));
    EXPECT_EQ(words.t, 64u);
    const auto sent = test::taken_commands(*h.owners.audio);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], audio::master_volume(64));

    // With 6 a menu sound is played instead, and the second word is its number, here 5. The
    // earlier command was already taken from the queue, so an empty queue shows that this step
    // sent none.
    step.volume = {6, 5};
    ASSERT_TRUE(apply_option_step(h.owners, step));
    EXPECT_EQ(words.t, 64u);
    EXPECT_TRUE(h.has("sound 5"));
    EXPECT_TRUE(test::taken_commands(*h.owners.audio).empty());

    // Word 2 writes the second setting too; a step down from 0 stays at 0.
    words.t = 0;
    step.up = false;
    step.volume = {2, 0};
    // 9 differs from the target's 0, so the second setting can only end at 0 if the step writes
    // it, even though the target itself did not move.
    words.s = 9;
    ASSERT_TRUE(apply_option_step(h.owners, step));
    EXPECT_EQ(words.t, 0u);
    EXPECT_EQ(words.s, 0u);
}

TEST(OptionActions, TheVolumeActionStepsEachVolumeInItsHomeAndLetsItBeHeard) {
    MenuScreenHarness h;
    const auto level = [&](VolumeKind kind) {
        // The menu's kind is cast straight to the player settings' kind, so the two enums must
        // keep the same numbers. A kind inserted into one of them alone would make this test read
        // another volume.
        return static_cast<std::int32_t>(player_settings::held_volume(h.owners, static_cast<player_settings::VolumeKind>(kind)));
    };
    const auto set_level = [&](VolumeKind kind, std::int32_t v) {
        player_settings::hold_volume(h.owners, static_cast<player_settings::VolumeKind>(kind), static_cast<std::uint32_t>(v));
    };
    (void)test::taken_commands(*h.owners.audio);
    // The action's first byte is the volume's kind and the second its direction, 1 for up and 0
    // for down.
    const auto volume = [&](VolumeKind kind, bool up) {
        return act(h, ActionId::Volume, static_cast<std::uint8_t>(kind), up ? 1 : 0);
    };
    // The general volume is the front end's master volume, whatever the options' general word holds;
    // the word then follows the step.
    set_level(VolumeKind::General, 10);
    // The two homes are set apart on purpose, 10 in the front end and 0 in the options word. A
    // step counted from the options word would give 1; the 11 expected in both shows that the
    // front end's level is the one stepped.
    system::owner::write(h.owners.sounds->settings, [](SoundSettings& s) { s.general_volume = 0; });
    ASSERT_TRUE(volume(VolumeKind::General, true));
    EXPECT_EQ(level(VolumeKind::General), 11);
    EXPECT_EQ(h.owners.audio->front_end_master_volume.load(), 11);
    EXPECT_EQ(system::owner::read(h.owners.sounds->settings, [](const SoundSettings& s) { return s.general_volume; }), 11)
        << "the options' general word follows the slider";
    EXPECT_EQ(test::taken_commands(*h.owners.audio), std::vector<audio::AudioCommand>{audio::master_volume(11)});

    // The menu tune takes the new level as its volume (sent only when it plays at another).
    set_level(VolumeKind::MenuMusic, 20);
    // The step goes from 20 down to 19, and the tune is marked as already playing at 19, so there
    // is nothing to send and the queue stays empty.
    h.owners.audio->device.tune_stream.value.volume = 19;
    ASSERT_TRUE(volume(VolumeKind::MenuMusic, false));
    EXPECT_EQ(level(VolumeKind::MenuMusic), 19);
    EXPECT_EQ(system::owner::read(h.owners.sounds->settings, [](const SoundSettings& s) { return s.music_volume; }), 19);
    EXPECT_TRUE(test::taken_commands(*h.owners.audio).empty());

    set_level(VolumeKind::RaceMusic, 64);
    ASSERT_TRUE(volume(VolumeKind::RaceMusic, true));
    EXPECT_EQ(level(VolumeKind::RaceMusic), 64) << "64 is the top";
    EXPECT_EQ(system::owner::read(h.owners.sounds->settings, [](const SoundSettings& s) { return s.race_music_volume; }), 64);

    // The menu sounds that let the new level be heard, by kind and direction.
    struct Heard {
        VolumeKind kind;
        bool up;
        std::string sound;
    };
    for (const Heard& c : {Heard{VolumeKind::Engine, false, "sound 64"}, Heard{VolumeKind::CodriverVoice, true, "sound 32"},
                           Heard{VolumeKind::CodriverVoice, false, "sound 16"}, Heard{VolumeKind::RaceEffects, true, "sound 128"},
                           Heard{VolumeKind::MenuEffects, true, "sound 1"}}) {
        // The harness keeps the sounds of earlier steps, so the count is compared before and after
        // instead of asking only whether the sound was ever heard.
        const std::size_t before = h.count(c.sound);
        ASSERT_TRUE(volume(c.kind, c.up));
        EXPECT_EQ(h.count(c.sound), before + 1) << c.sound;
    }
    EXPECT_EQ(level(VolumeKind::Engine), 0) << "a step down from 0 stays";

    // The menu voices: the speech sample at the new level, then the wait's mark (a closing window
    // ends the wait at once, as no audio thread takes the queue here).
    set_level(VolumeKind::MenuVoices, 63);
    h.owners.system->window.quit.store(1);
    ASSERT_TRUE(volume(VolumeKind::MenuVoices, true));
    // Put back at once, so that the steps below do not run with a closing window.
    h.owners.system->window.quit.store(0);
    EXPECT_EQ(level(VolumeKind::MenuVoices), 64);
    const auto spoken = test::taken_commands(*h.owners.audio);
    // One command for the sample and one for the mark that the wait looks for. The sample must
    // carry 64, the level after the step from 63, not the level before it.
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(spoken[0], audio::stream_sample(sound::store::speech_preview_key, 64, 2));

    // A step down from 0 has to stay at 0, so the step up after it ends at 1.
    set_level(VolumeKind::Film, 0);
    ASSERT_TRUE(volume(VolumeKind::Film, false));
    ASSERT_TRUE(volume(VolumeKind::Film, true));
    EXPECT_EQ(level(VolumeKind::Film), 1);
    EXPECT_TRUE(test::taken_commands(*h.owners.audio).empty()) << "the film volume is only kept";
}

TEST(OptionActions, TheSwitchActionFlipsTheSwitchesInTheirHomes) {
    MenuScreenHarness h;
    gfx::ScreenModes& modes = h.owners.picture->gfx.modes;
    // A switch action needs only the first byte, the switch's kind; it flips whatever value is
    // there, so no direction is passed.
    const auto flip = [&](OptionSwitchKind which) { return act(h, ActionId::OptionSwitch, static_cast<std::uint8_t>(which)); };
    modes.mipmapping = 0;
    modes.kind_choice = 1;
    ASSERT_TRUE(flip(OptionSwitchKind::Mipmapping));
    ASSERT_TRUE(flip(OptionSwitchKind::Buffering));
    EXPECT_EQ(std::pair(modes.mipmapping, modes.kind_choice), (std::pair{1u, 0u}));
    // Each detail switch's second switch, the front end's word the race takes, follows the
    // options store's word the page shows, whatever it held before.
    const struct {
        // word is the index in the options store and front the cell in the race state that goes
        // with it. The two numberings are separate, so each pair has to be listed by hand.
        OptionSwitchKind which;
        std::size_t word, front;
    } pairs[] = {{OptionSwitchKind::LensFlare, 4, race::state_cell::lens_flare},
                 {OptionSwitchKind::Reflections, 7, race::state_cell::reflections},
                 {OptionSwitchKind::CarShadows, 8, race::state_cell::car_shadow},
                 {OptionSwitchKind::Headlights, 10, race::state_cell::headlights}};
    for (const auto& pair : pairs) {
        (*h.owners.screens->options_store.write())[pair.word] = 1;
        // Both words start at 1. The first flip must bring both to 0 and the second both back to
        // 1, so the pair is checked in each direction.
        h.owners.session->race.state.write()->set_u32(pair.front, 1);
        ASSERT_TRUE(flip(pair.which));
        EXPECT_EQ((*h.owners.screens->options_store.read())[pair.word], 0u) << pair.word;
        EXPECT_EQ(h.owners.session->race.state.read()->u32(pair.front), 0u) << pair.word;
        h.owners.session->race.state.write()->set_u32(pair.front, 0);
        ASSERT_TRUE(flip(pair.which));
        EXPECT_EQ((*h.owners.screens->options_store.read())[pair.word], 1u) << pair.word;
        EXPECT_EQ(h.owners.session->race.state.read()->u32(pair.front), 1u) << pair.word;
    }
    // The starting value is read, not assumed, and the check expects it with its lowest bit
    // turned: 0 becomes 1 and 1 becomes 0.
    const std::int32_t music_on =
        system::owner::read(h.owners.sounds->settings, [](const SoundSettings& s) { return s.race_music_on; });
    ASSERT_TRUE(flip(OptionSwitchKind::RaceMusicOn));
    EXPECT_EQ(system::owner::read(h.owners.sounds->settings, [](const SoundSettings& s) { return s.race_music_on; }),
              music_on ^ 1);
    // This switch is reached without the owners, so it does not belong to the harness. The old
    // value is stored back at the end for the tests that run after this one.
    std::atomic<std::uint8_t>& background = platform_sound::sound_in_background();
    const std::uint8_t was = background.load();
    ASSERT_TRUE(flip(OptionSwitchKind::SoundInBackground));
    EXPECT_EQ(background.load(), was ^ 1);
    background.store(was);
}

TEST(OptionActions, TheVisualPageStepsItsChoices) {
    MenuScreenHarness h;
    std::atomic<std::uint32_t>& scale = render::render_scale_setting();
    // A scale between two steps moves to its neighbour on the side asked for: 60 goes down to 50
    // or up to 75. The ends do not go round: 200 stays at 200 and 10 goes to 50. A value above the
    // top counts as the top first, so 900 goes down to 175, the step below 200.
    const struct {
        std::uint32_t from;
        ActionId action;
        std::uint32_t to;
    } scales[] = {
        {200, ActionId::NextRenderScale, 200}, {60, ActionId::PreviousRenderScale, 50},
        {60, ActionId::NextRenderScale, 75},   {10, ActionId::PreviousRenderScale, 50},
        {900, ActionId::PreviousRenderScale, 175},
    };
    for (const auto& c : scales) {
        scale.store(c.from);
        ASSERT_TRUE(act(h, c.action));
        EXPECT_EQ(scale.load(), c.to) << c.from;
    }
    // The scale is not part of the harness either, so it is left at a plain value for later tests.
    scale.store(100);

    render::RendererLimits& limits = render::renderer_limits();
    std::atomic<std::uint32_t>& level = render::anisotropy_setting();
    // Setting and maximum are both 4, so the step up has nowhere to go and must stay.
    limits.anisotropy.store(4);
    level.store(4);
    ASSERT_TRUE(act(h, ActionId::NextAnisotropy));
    EXPECT_EQ(level.load(), 4u);
    level.store(16);  // limited to the maximum first
    // 16 is first cut to the maximum of 4 and then stepped down to 2. Stepping before the cut
    // would have given 8, or 4 once cut.
    ASSERT_TRUE(act(h, ActionId::PreviousAnisotropy));
    EXPECT_EQ(level.load(), 2u);
    limits.anisotropy.store(1);
    // 8 lies above the maximum of 1, yet it is neither stepped nor cut down: both actions succeed
    // and leave the stored choice as it was.
    level.store(8);
    ASSERT_TRUE(act(h, ActionId::NextAnisotropy));
    ASSERT_TRUE(act(h, ActionId::PreviousAnisotropy));
    EXPECT_EQ(level.load(), 8u) << "with a maximum of 1 nothing changes";
    level.store(1);

    gfx::ScreenModes& modes = h.owners.picture->gfx.modes;
    // The size choice is an index below choice_count and goes round at both ends: with 5 choices,
    // 0 steps back to 4 and 4 steps on to 0.
    modes.choice_count = 5;
    modes.size_choice = 0;
    ASSERT_TRUE(act(h, ActionId::PreviousScreenMode));
    EXPECT_EQ(modes.size_choice, 4u);
    ASSERT_TRUE(act(h, ActionId::NextScreenMode));
    EXPECT_EQ(modes.size_choice, 0u);

    std::atomic<std::uint32_t>& box = render::display_options().hud_box;
    // The box choice goes round over 0 to 3, unlike the render scale. 7 is taken as 3, so the next
    // one is 0, and the one before 0 is 3 again.
    box.store(7);  // above 3 counts as 3
    ASSERT_TRUE(act(h, ActionId::NextHudBox));
    EXPECT_EQ(box.load(), 0u);
    ASSERT_TRUE(act(h, ActionId::PreviousHudBox));
    EXPECT_EQ(box.load(), 3u);
    box.store(0);

    (*h.menu.options_store.write())[texture_setting_word] = 0;
    // Stepping back from 0 goes round to 2, the last texture setting.
    ASSERT_TRUE(act(h, ActionId::PreviousTextureSetting));
    EXPECT_EQ((*h.menu.options_store.read())[texture_setting_word], 2u);

    graphics_page().store(0);
    ASSERT_TRUE(act(h, ActionId::GraphicsTurnPage));
    // Turning the page also moves the highlight, to item 19. The page number is kept outside the
    // harness, so the reset below matters to later tests as well as to this check.
    EXPECT_EQ(graphics_page().load(), 1u);
    EXPECT_EQ(h.menu.loop_store.read()->current_value, 19u);
    pages::reset_graphics_page(h.owners);
    EXPECT_EQ(graphics_page().load(), 0u);
}

// Applying the screen mode when the chosen mode is the one in force: the choices are written
// again, the highlight goes to item 3 and menu sound 8 plays (a changed mode would take item 1
// and sound 2 after the fonts are built again).
TEST(OptionActions, ApplyingTheModeInForceHighlightsItem3WithSound8) {
    // No mode is chosen here: the test relies on a new harness having its chosen mode equal to the
    // one in force.
    MenuScreenHarness h;
    h.owners.system->window.quit.store(1);  // the menu tune's restart waits on no audio thread
    const Status applied = act(h, ActionId::ApplyScreenMode);
    h.owners.system->window.quit.store(0);
    ASSERT_TRUE(applied) << applied.error().text;
    EXPECT_EQ(h.menu.loop_store.read()->current_value, 3u);
    EXPECT_TRUE(h.has("sound 8"));
    EXPECT_FALSE(h.has("sound 2"));
}

// A game folder of the test's own with the advanced page's state discarded and the log caught.
class AdvancedPage : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        // Writing var/tov.cfg needs its folder to be there, and dir is only used once the base
        // class has set itself up.
        std::filesystem::create_directories(dir.path() / "var");
        advanced_page().store(0);
        settings::discard_advanced_values();
        // The settings keys' game variables, as the start-up keeps them.
        settings::keep_key_homes(settings::owners_key_homes(h.owners));
    }
    void TearDown() override {
        // The key homes were made from h.owners, so they are dropped here, while the harness still
        // exists; it is destroyed after TearDown.
        settings::keep_key_homes({});
        advanced_page().store(0);
        settings::discard_advanced_values();
        InFolder::TearDown();
    }
    // The row is counted on the page being shown, so the same number can mean different values:
    // row 0 steps the threads on the first page and flags[6] on the second.
    Status step(std::uint8_t row, bool up) { return act(h, ActionId::AdvancedStep, row, up ? 1 : 0); }
    // The values come back as a copy, so one taken before a step can be compared with the state
    // after it.
    settings::Values edited() { return parse_settings_text(); }
    // A missing file gives "(none)", which keeps it apart from a file that is there but empty.
    std::string settings_text() {
        return std::filesystem::exists(dir.path() / "var/tov.cfg") ? read("var/tov.cfg") : std::string("(none)");
    }

    MenuScreenHarness h;
    test::ProgramLog lines;
};

TEST_F(AdvancedPage, TheRowsStepTheEditedValues) {
    settings::change_advanced_state([](settings::AdvancedState& s) { s.edited.threads = 1; });
    (void)edited();
    settings::change_advanced_state([](settings::AdvancedState& s) {
        s.edited.threads = 1;
        s.edited.renderer = settings::RendererChoice::GpuFirst;
    });
    // One thread is the lowest count, so a step down from 1 succeeds and changes nothing.
    ASSERT_TRUE(step(0, false));
    EXPECT_EQ(edited().threads, 1u);
    ASSERT_TRUE(step(1, false));
    EXPECT_EQ(edited().renderer, settings::RendererChoice::Software);
    ASSERT_TRUE(step(1, true));
    EXPECT_EQ(edited().renderer, settings::RendererChoice::GpuFirst);
    // Once the count reaches pool_thread_count(), the remaining steps up must leave it there.
    for (std::uint32_t i = 0; i < 20; ++i) ASSERT_TRUE(step(0, true));
    EXPECT_EQ(edited().threads, settings::pool_thread_count());

    // The second page: rows 9 and on are past the table, row 8 shares the log.
    ASSERT_TRUE(act(h, ActionId::AdvancedTurnPage));
    const settings::Values before = edited();
    // A row past the table is not an error: the action succeeds, changes no value and logs
    // nothing. The empty log also means that the single line expected after row 8 must be its own.
    for (std::uint8_t row = 9; row < 12; ++row) ASSERT_TRUE(step(row, true));
    EXPECT_EQ(edited(), before);
    EXPECT_TRUE(lines.lines().empty());
    // This row acts at once instead of editing a value, so it leaves a log line while the edited
    // values stay equal to the copy.
    ASSERT_TRUE(step(8, true));
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_TRUE(lines.last().starts_with("platform: share log: ")) << lines.last();
    EXPECT_EQ(edited(), before);
    ASSERT_TRUE(step(0, true));  // row 6, the non-linear steering switch
    EXPECT_NE(edited().flags[6], before.flags[6]);
}

TEST_F(AdvancedPage, ApplyPutsOnlyTheChangedSwitchesIntoTheSettingsText) {
    // This line ends in a bare line feed and its key is not stepped, so it must come through both
    // applies byte for byte.
    dir.write("var/tov.cfg", "framecounter=0\n");
    const std::string applied_line = "advanced: applied ";
    for (const bool films : {true, false}) {
        (void)edited();
        // Only a switch whose edited value differs from its applied one is written, so the two are
        // set to opposites. The key says the reverse of the switch: films on gives nofmv=0. The
        // first pass adds the line at the end of the text, the second changes it in place, without
        // adding another.
        settings::change_advanced_state([films](settings::AdvancedState& s) {
            s.applied.flags[4] = !films;
            s.edited.flags[4] = films;
        });
        ASSERT_TRUE(act(h, ActionId::ApplyAdvanced));
        EXPECT_EQ(settings_text(), films ? "framecounter=0\nnofmv=0\r\n" : "framecounter=0\nnofmv=1\r\n");
        // The key held in memory must follow too, not only the text on disk.
        EXPECT_EQ(settings::key_value("nofmv"), films ? 0u : 1u);
    }
    // A second apply with nothing stepped only traces.
    const auto count = lines.lines().size();
    ASSERT_TRUE(act(h, ActionId::ApplyAdvanced));
    ASSERT_EQ(lines.lines().size(), count + 1);
    EXPECT_TRUE(lines.last().starts_with(applied_line + "Values { threads: ")) << lines.last();
    EXPECT_TRUE(lines.last().ends_with("(running renderer: Software)")) << lines.last();

    // A change of the renderer alone swaps (here refused: no screen) and leaves the file alone.
    std::filesystem::remove(dir.path() / "var/tov.cfg");
    // Picks a renderer other than the applied one, whichever that is, so that the apply sees a
    // change.
    settings::change_advanced_state([](settings::AdvancedState& s) {
        s.edited.renderer = s.applied.renderer == settings::RendererChoice::Software ? settings::RendererChoice::Gl
                                                                                      : settings::RendererChoice::Software;
    });
    ASSERT_TRUE(act(h, ActionId::ApplyAdvanced));
    EXPECT_EQ(settings_text(), "(none)");
    const auto all = lines.lines();
    // Stops the test before size() - 2 is used as an index; with fewer than two lines the unsigned
    // subtraction would wrap to a huge number. The renderer's line comes just before the last one.
    ASSERT_GE(all.size(), 2u);
    EXPECT_TRUE(all[all.size() - 2].starts_with("advanced: the renderer ")) << all[all.size() - 2];
}

TEST_F(AdvancedPage, AnUnreadableSettingsTextIsLeftAlone) {
    std::filesystem::create_directories(dir.path() / "var/tov.cfg");  // a folder: it opens but never reads
    (void)edited();
    // One switch is made to differ, so the apply has something to write and must read the text
    // first.
    settings::change_advanced_state([](settings::AdvancedState& s) { s.edited.flags[2] = !s.applied.flags[2]; });
    ASSERT_TRUE(act(h, ActionId::ApplyAdvanced));
    // Both actions return success although the text could not be read; the failure shows only in
    // the log, under a prefix for each page.
    ASSERT_TRUE(act(h, ActionId::ToggleRainAndSnow));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "var/tov.cfg"));
    const auto all = lines.lines();
    auto has_start = [&](std::string_view start) {
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.starts_with(start); });
    };
    EXPECT_TRUE(has_start("advanced: var\\tov.cfg could not be read: "));
    EXPECT_TRUE(has_start("graphics: var\\tov.cfg could not be read: "));
}

TEST_F(AdvancedPage, RainAndSnowMakeTheSettingsTextWhenThereIsNone) {
    // The key is the reverse of the switch: noprecipitation at 0 means rain and snow are on.
    settings::set_key("noprecipitation", 0);
    ASSERT_TRUE(rain_and_snow_on());
    ASSERT_TRUE(act(h, ActionId::ToggleRainAndSnow));
    EXPECT_EQ(settings_text(), settings::set_key_in_text("", "noprecipitation", 1));
    EXPECT_FALSE(rain_and_snow_on());
    ASSERT_TRUE(act(h, ActionId::ToggleRainAndSnow));
    // Switching back on writes the key as 0; it does not take the line out or delete the file.
    EXPECT_EQ(settings_text(), settings::set_key_in_text("", "noprecipitation", 0));
    EXPECT_TRUE(rain_and_snow_on());
}

TEST_F(AdvancedPage, TheOldOptionsFileIsReadOnlyWholeAndDamagedOnesAreToldOnce) {
    // Waiting notices are kept outside the harness, so they are cleared first for the count of one
    // below to belong to this test, and cleared again at the end.
    error_dialog::forget_notices();
    // The default model: its player records lie in the ranges the reader checks, where random
    // pieces would make the file a damaged one.
    const options::OptionsModel model = options::model::default_options();
    const std::vector<std::uint8_t> image = options::old_file::image_of(model, 0);
    ASSERT_EQ(image.size(), 46'698u);
    // Starts at 1, so the 0 expected after the damaged reads shows that they cleared it.
    h.menu.loop_store.write()->records_loaded = 1;
    // One byte short of the full 46,698, the smallest cut there is, and still enough for the whole
    // file to be refused.
    dir.write("var/tov.dat", std::vector<std::uint8_t>(image.begin(), image.end() - 1));
    for (int read = 0; read < 2; ++read) {
        // The result has two layers: the outer one says the read ran without an error, the inner
        // one is empty when there is no usable model. A damaged file gives success with nothing
        // inside.
        auto none = options::read_options_file(h.owners, options::model::default_options());
        ASSERT_TRUE(none);
        EXPECT_FALSE(*none);
    }
    EXPECT_EQ(h.menu.loop_store.read()->records_loaded, 0u);
    const auto all = lines.lines();
    EXPECT_EQ(std::count(all.begin(), all.end(), "saves: tov.dat is damaged: the file is cut short"), 2);
    const auto waiting = error_dialog::waiting_notices();
    // Two damaged reads leave two log lines but a single notice, so the user is not told the same
    // thing twice.
    EXPECT_EQ(std::count_if(waiting.begin(), waiting.end(),
                            [](const error_dialog::Notice& n) { return n.id == std::optional<std::uint16_t>(0x214D); }),
              1);

    dir.write("var/tov.dat", image);
    auto read = options::read_options_file(h.owners, options::model::default_options());
    ASSERT_TRUE(read);
    ASSERT_TRUE(*read);
    // The first star opens the result and the second the model inside it.
    EXPECT_EQ(**read, model);
    EXPECT_EQ(h.menu.loop_store.read()->records_loaded, 0u) << "not before the model is in force";
    error_dialog::forget_notices();
}

// A stop dialog's window that takes the keys given (each once), with a clock far past the
// question's countdown after the first look.
class ScriptedPort : public error_dialog::DialogPort {
  public:
    explicit ScriptedPort(std::vector<std::uint8_t> keys, bool shows = true) : keys_(std::move(keys)), shows_(shows) {}
    void follow_window() override {}
    bool quit_requested() override { return false; }
    // No key is handed out until the clock has been read once. When the list runs out Escape is
    // given each time, so a dialog that still waits is ended instead of hanging the test.
    std::uint8_t take_last_key() override {
        if (!started_) return 0;
        if (keys_.empty()) return 0x01;  // Escape
        const std::uint8_t key = keys_.front();
        keys_.erase(keys_.begin());
        return key;
    }
    void clear_pointer() override {}
    // started_ counts the clock reads: the first gives 0 and later ones 60,000 ms. The first read
    // also opens the way for the keys above.
    std::uint64_t now_ms() override { return started_++ == 0 ? 0 : 60'000; }
    int window_width() override { return 800; }
    int window_height() override { return 600; }
    // With shows_ false the screen cannot be locked, which stands for a dialog that cannot be
    // drawn.
    bool lock_screen(int) override { return shows_; }
    void fill(int, int, int, int, error_dialog::Rgb) override {}
    bool draw_text(int, std::string_view, int, int) override { return true; }
    // Eight pixels a byte: "No" is 16 wide. A letter of several UTF-8 bytes counts once for each
    // byte, which is enough for a layout that nobody looks at.
    int text_width(int, std::string_view utf8) override { return static_cast<int>(utf8.size()) * 8; }
    void unlock_screen() override {}
    bool show_frame() override { return true; }
    bool touch_mode() override { return false; }
    std::string added_text(std::uint16_t id) override { return std::string(error_dialog::english_text(id)); }

  private:
    std::vector<std::uint8_t> keys_;
    bool shows_;
    std::uint32_t started_ = 0;
};

constexpr std::uint8_t dialog_up = 0x66, dialog_enter = 0x1C;

// The question over a port; the saved file deleted only on yes.
class DeleteQuestion : public AdvancedPage {
  protected:
    void SetUp() override {
        AdvancedPage::SetUp();
        dir.write("var/tov.dat", "kept");
        dir.write("savedata/carsetup/carset00", "kept");
        // The question is asked only from the second page, so the tests start there.
        advanced_page().store(1);
    }
    // Unsets the variable that keeps dialogs away, for the length of this call, and makes the port
    // this thread's own. The earlier port is put back before returning, because the caller's port
    // is a local object and the pointer must not outlive it.
    bool asks(error_dialog::DialogPort& port) {
        error_dialog::DialogPort* kept = error_dialog::thread_port();
        test::ScopedEnv on("ZELK_NO_ERROR_DIALOG", std::nullopt);
        error_dialog::set_thread_port(&port);
        const bool done = act(h, ActionId::DeleteSavedData).ok();
        error_dialog::set_thread_port(kept);
        return done;
    }
    bool saves_kept() { return std::filesystem::exists(dir.path() / "var/tov.dat"); }
};

TEST_F(DeleteQuestion, NoAnswerButYesDeletesNothing) {
    advanced_page().store(0);
    // These keys would answer yes, so the empty log shows that the question was not asked at all,
    // not that it was refused.
    ScriptedPort yes_on_page_one({0, dialog_up, dialog_enter});
    ASSERT_TRUE(asks(yes_on_page_one));
    EXPECT_TRUE(lines.lines().empty()) << "the first page asks nothing";
    advanced_page().store(1);
    {
        test::ScopedEnv empty("ZELK_NO_ERROR_DIALOG", std::string());
        // Called without asks(), so the variable is set during the action. The question then
        // counts as answered no, the action still succeeds, and one line tells why nothing was
        // shown.
        ASSERT_TRUE(act(h, ActionId::DeleteSavedData));
        EXPECT_EQ(lines.lines(), std::vector<std::string>{"error_dialog: a question could not be shown: no"});
    }
    // The 0 is the key dropped as the dialog opens; without it Enter would be lost. Enter then
    // takes the highlighted No.
    ScriptedPort no({0, dialog_enter});  // the highlight starts on No
    ScriptedPort not_shown({}, false);       // 0xFF
    // A real No and a dialog that could not be drawn must end alike: same log line, file still
    // there, nothing marked as deleted.
    for (error_dialog::DialogPort* port : {static_cast<error_dialog::DialogPort*>(&no), static_cast<error_dialog::DialogPort*>(&not_shown)}) {
        ASSERT_TRUE(asks(*port));
        EXPECT_EQ(lines.last(), "question: answered no");
        EXPECT_TRUE(saves_kept());
        EXPECT_FALSE(standalone::saved_data_deleted());
    }
    // The game is asked to close only after a yes.
    EXPECT_EQ(h.owners.system->window.quit.load(), 0u);
}

// Yes marks everything deleted for the rest of the process: in a child of its own.
TEST_F(DeleteQuestion, YesDeletesEverythingAndCloses) {
    // In this style the child runs the test program again from the start, so it goes through SetUp
    // itself and has its own files to delete.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks that fail inside the child are not seen by the parent, so each one is a bit of the
    // exit code: 1 the action failed, 2 a log line is missing, 4 no quit, 8 the file is still
    // there, 16 the mark is not set. An exit code of 6 would mean a missing log line and no quit.
    // Leaving by _Exit skips TearDown and the destructors in the child.
    EXPECT_EXIT(
        {
            ScriptedPort yes({0, dialog_up, dialog_enter});  // the dialog drops the key waiting as it opens
            const bool done = asks(yes);
            const auto all = lines.lines();
            const bool traced = std::find(all.begin(), all.end(), "question: answered yes") != all.end() &&
                                std::find(all.begin(), all.end(),
                                          "notice: " + std::string(error_dialog::english_text(0x21A5))) != all.end();
            const bool quit = h.owners.system->window.quit.load() == 1;
            const int failed = (done ? 0 : 1) | (traced ? 0 : 2) | (quit ? 0 : 4) | (saves_kept() ? 8 : 0) |
                               (standalone::saved_data_deleted() ? 0 : 16);
            std::_Exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zelk::menu
