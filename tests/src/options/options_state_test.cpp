// The options state over the owners: the 69 pieces reach their holders and come back, the values
// outside the pieces are converted both ways, and a short run stops the applying where it stands.
#include "net/kept_passwords.hpp"
#include "net/remembered_host.hpp"
#include "net/store.hpp"
#include "saves/options_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/screen_modes/screen_sizes.hpp"
#include "owners/access.hpp"
#include "render/display_options.hpp"
#include "render/frame_flags.hpp"
#include "render/reduced_frame.hpp"
#include "render/renderer_choice.hpp"
#include "settings/running_settings.hpp"
#include "zelk/core/options/advanced.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/option_models.hpp"

namespace zelk::saves {
namespace {

using namespace options_state;
namespace doc = options::document;

// The tests in this file share one set of owners, built on the first call and kept for the rest of
// the run. What one test stores is still there for the next, so a test must first set what it
// relies on, and put back process-wide values that later tests expect otherwise.
Owners& owners() {
    static Owners& built = build_owners();
    return built;
}

// Each value outside the pieces as its user's cell holds it, against what the model asks for.
void expect_outside_values_in_their_users(const options::OptionsModel& model, std::uint32_t seed) {
    const doc::Display& d = model.display;
    const render::DisplayOptions& shown = render::display_options();
    // An unset thread count is held as 0, while a set one is clamped from 1 up to the pool's size.
    // With a pool of 8, a wish for 12 gives 8 and a wish for 0 gives 1, so 0 in the cell can only
    // mean that nothing was set.
    const std::uint32_t threads =
        d.draw_threads ? std::clamp<std::uint32_t>(*d.draw_threads, 1, settings::pool_thread_count()) : 0;
    // Both values are widened to 64 bits so that flags, bytes and words fit one table, and the
    // name tells which cell failed.
    struct Cell {
        const char* name;
        std::uint64_t held, wanted;
    };
    // The record is copied once, so the four front-end rows below are judged on one snapshot.
    const race::StateRecord front = *owners().session->race.state.read();
    // The wanted values pass through the same conversions that ValueConversions checks with
    // literal numbers, so this table shows that a value arrived, not that its conversion is right.
    // The rows index the switches as far as word 10, so the model must carry at least eleven of
    // them.
    const Cell cells[] = {
        {"sdl::window_mode", sdl::window_mode().load(), window_mode_byte(d.window_mode)},
        {"sound_in_background", platform_sound::sound_in_background().load(), model.sound.sound_in_background},
        {"render_scale_setting", render::render_scale_setting().load(), stepped_render_scale(d.render_scale)},
        {"display options' hud box", shown.hud_box.load(), hud_box_byte(d.hud_box)},
        {"display options' split layout", shown.split_layout.load(), d.split_layout},
        {"display options' draw threads", shown.draw_threads.load(), threads},
        {"display options' quit pictures", shown.quit_pictures.load(), d.quit_pictures ? 1u : 0u},
        {"screen modes' mipmapping", owners().picture->gfx.modes.mipmapping, d.mipmapping},
        {"race state store's race settings", race::state_store::race_settings(*owners().session),
         model.pages.race_settings},
        // The graphics page's detail switches reach the front end's words the race takes.
        {"front end's lens flare", front.u32(race::state_cell::lens_flare), model.pages.switches[4]},
        {"front end's reflections", front.u32(race::state_cell::reflections), model.pages.switches[7]},
        {"front end's car shadows", front.u32(race::state_cell::car_shadow), model.pages.switches[8]},
        {"front end's headlights", front.u32(race::state_cell::headlights), model.pages.switches[10]},
    };
    for (const Cell& cell : cells) EXPECT_EQ(cell.held, cell.wanted) << cell.name << ", seed " << seed;
    // The renderer is held in two places, and both are compared as optionals, so a model without a
    // renderer must leave both of them empty too.
    EXPECT_EQ(render::renderer_setting(), d.renderer) << seed;
    EXPECT_EQ(settings::kept_renderer(), d.renderer) << "the advanced page's renderer, seed " << seed;
}

// Flattens a model's pieces into one run of bytes, so a single comparison covers them without
// naming fields. The first test compares the password key, the video value and the profiles
// separately.
std::vector<std::uint8_t> piece_bytes(const options::OptionsModel& model) {
    std::vector<std::uint8_t> bytes;
    options::model::append_pieces(model, bytes);
    return bytes;
}

// For each seed the model is applied, the holders are looked at directly, and the options are
// gathered back. Then two holders are written behind the model's back and gathered again, and last
// the first gathered model is applied once more and must come back equal in full.
TEST(OptionsState, GatheringAppliedOptionsGivesThemBack) {
    // Pieces are known by their position, and other tests here use fixed indices such as 37, 47
    // and 52. A piece added, removed or resized changes the count or the total, and those indices
    // then need checking too.
    const std::vector<OptionPiece> pieces = option_pieces(owners());
    ASSERT_EQ(pieces.size(), 69u);
    std::size_t total = 0;
    for (const OptionPiece& piece : pieces) total += piece.length;
    EXPECT_EQ(total, 46'678u);
    EXPECT_EQ(pieces[26].kind, OptionPiece::Kind::PlayerRecord);

    // The seed also indexes the two name arrays as seed - 1, so more rounds need longer arrays.
    // Seed 1 asks for "fullscreen", "4:3" and "gl", seed 2 for "borderless", "21:9" and
    // "software", and seed 3 for "window", "full" and no renderer.
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        options::OptionsModel model = test::random_options_model(seed);
        // A race size chooses the race mode again (a test of its own below).
        model.display.race_size.reset();
        const char* const windows[] = {"fullscreen", "borderless", "window"};
        const char* const boxes[] = {"4:3", "21:9", "full"};
        model.display.window_mode = windows[seed - 1];
        model.display.hud_box = boxes[seed - 1];
        model.display.mipmapping = seed & 1;
        model.display.quit_pictures = seed != 2;
        model.display.renderer = seed == 3 ? std::nullopt : std::optional<std::string>(seed == 1 ? "gl" : "software");
        // Gives 7, 14 and 21, so a value left over from the round before cannot pass for the new
        // one.
        model.pages.race_settings = seed * 7;
        // The audio page's image holds no word in its eight zero bytes and zero word.
        for (std::size_t k = 1; k <= 3; ++k) model.pages.audio[k] = 0;
        ASSERT_TRUE(read_option_bytes(owners(), model));
        expect_outside_values_in_their_users(model, seed);
        auto first = options_from_pieces(owners());
        ASSERT_TRUE(first.ok()) << first.error().text;
        // Every piece's bytes reach their holder and come back as they were.
        EXPECT_EQ(piece_bytes(*first), piece_bytes(model)) << seed;
        // The profiles and the controller are checked twice: in the gathered model and directly in
        // the input store, which shows that the store really is their holder.
        EXPECT_EQ(first->players[1].profiles, model.players[1].profiles);
        EXPECT_EQ(owners().input->profiles.read()[1], model.players[1].profiles) << "the input store's profiles";
        EXPECT_EQ(first->players[1].controller_device, model.players[1].controller_device);
        EXPECT_EQ(owners().input->identities.read()[1], model.players[1].controller_device)
            << "the input store's remembered controllers";
        EXPECT_EQ(first->network.password_key, model.network.password_key) << "the kept key and salt as they were";
        EXPECT_EQ(first->display.video, model.display.video);
        // What the users hold now, changed by the game, is what the next gathering finds.
        sdl::window_mode().store(seed % 3);
        render::display_options().hud_box.store(seed);
        auto changed = options_from_pieces(owners());
        ASSERT_TRUE(changed.ok());
        // The gathered names are turned back into bytes before comparing, so the check is on the
        // mode and not on how its name is spelled.
        EXPECT_EQ(window_mode_byte(changed->display.window_mode), seed % 3) << "a hot-key toggle is saved";
        EXPECT_EQ(hud_box_byte(changed->display.hud_box), seed);
        // The gathered model is applied here, not the random one, because applying may change a
        // value: a render scale of 130 is held as 125. Once gathered, values are already in their
        // held form, so a second round trip must give an equal model.
        ASSERT_TRUE(read_option_bytes(owners(), *first));
        auto second = options_from_pieces(owners());
        ASSERT_TRUE(second.ok());
        EXPECT_TRUE(*second == *first) << seed;
    }
}

TEST(OptionsState, StageTablesTravelInTheirOwnOrder) {
    options::OptionsModel model = options::model::default_options();
    // Table k is marked k + 1 in its first byte, so the marks run from 1 to 12. The championship's
    // 99 lies outside that range and cannot be mistaken for an event table.
    for (std::uint8_t k = 0; k < 12; ++k) model.records.events[k].set_u8(0, static_cast<std::uint8_t>(k + 1));
    model.records.championship.set_u8(0, 99);
    ASSERT_TRUE(read_option_bytes(owners(), model));
    const records::StagesStore& store = owners().system->stage_tables.value;
    // The event tables are found under group 1 by their number, and the championship table alone
    // under group 0.
    for (std::uint32_t k = 0; k < 12; ++k) EXPECT_EQ(records::stages_store::table_bytes(store, 1, k)[0], k + 1) << k;
    EXPECT_EQ(records::stages_store::table_bytes(store, 0, 0)[0], 99);
    // Piece 47 is table 5, piece 52 table 0.
    const std::vector<OptionPiece> pieces = option_pieces(owners());
    // The mark less one is the table: 6 means table 5, 1 means table 0 and 7 means table 6. The
    // pieces therefore do not follow the table numbers, and table 5 comes before table 0.
    EXPECT_EQ(pieces[47].read()[0], 6);
    EXPECT_EQ(pieces[52].read()[0], 1);
    EXPECT_EQ(pieces[53].read()[0], 7);
}

TEST(OptionsState, TheLevelsWonAreTheArcadeStoresSixFlags) {
    options::OptionsModel model = options::model::default_options();
    // The pattern differs from its own reverse, so flags stored in the wrong order would show.
    const std::uint8_t won[6] = {1, 0, 1, 0, 0, 1};
    for (std::size_t k = 0; k < 6; ++k) model.pages.arcade_levels_won.set_u8(k, won[k]);
    // A mark is put just past the six flags, and it must survive the applying. The object that
    // write() returns is gone at the end of the statement, so it is not held while the options are
    // applied.
    owners().screens->arcade_store.write()->levels_won[6] = 7;
    ASSERT_TRUE(read_option_bytes(owners(), model));
    const auto levels = owners().screens->arcade_store.read()->levels_won;
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(levels[k], won[k]) << k;
    EXPECT_EQ(levels[6], 7) << "only the six levels travel";
    // Level 1 was applied as 0 and is now switched on in the store, so the 1 gathered below can
    // only come from the store. Level 5 still has its applied value.
    owners().screens->arcade_store.write()->levels_won[1] = 1;
    auto gathered = options_from_pieces(owners());
    ASSERT_TRUE(gathered.ok());
    EXPECT_EQ(gathered->pages.arcade_levels_won.u8(1), 1);
    EXPECT_EQ(gathered->pages.arcade_levels_won.u8(5), 1);
}

TEST(OptionsState, AShortRunStopsTheApplyingWhereItStands) {
    // Applying the defaults first gives the options store a known start, since the checks below
    // expect its words to be 0 still.
    ASSERT_TRUE(read_option_bytes(owners(), options::model::default_options()));
    // A stored 0 means the display rate, while the model's "off" would be stored as 1. Finding 0
    // at the end shows that the frame limit was not applied after the failure.
    pacing::inputs().frame_limit.store(0);
    options::OptionsModel model = options::model::default_options();
    model.sound.engine_volume = 37;                  // piece 37
    model.pages.switches = {1, 2, 3};                // piece 38: 12 of its 44 bytes
    model.pages.audio = {5, 5, 5, 5, 5, 5};          // piece 39
    model.display.frame_limit = doc::FrameLimit::off();
    const Status applied = read_option_bytes(owners(), model);
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error(), Error::bad_input("too few bytes for an option"));
    // Nothing is rolled back: piece 37 came before the short piece and keeps its new value. A
    // caller that gets this error holds a mixture of new and old options.
    EXPECT_EQ(system::owner::read(owners().sounds->settings, [](const SoundSettings& s) { return s.engine_volume; }), 37);
    // The short piece is refused whole. Its 12 bytes would have filled three words, yet word 0 is
    // not the 1 they carried, and piece 39 behind it was not reached, so the audio quality is not
    // 5.
    EXPECT_EQ((*owners().screens->options_store.read())[0], 0u);
    EXPECT_EQ((*owners().screens->options_store.read())[menu::audio_quality_word], 0u);
    EXPECT_EQ(pacing::inputs().frame_limit.load(), 0u);
}

// The option pages' switches and the sound quality with its modes are the options store's words.
TEST(OptionsState, ThePagesWordsAreTheOptionsStoresWords) {
    options::OptionsModel model = options::model::default_options();
    model.pages.switches = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Image words 0, 4 and 5 have places in the options store. Words 1 to 3 have none and are
    // gathered as zero, so they must be zero here for the whole-image comparison at the end to
    // hold.
    model.pages.audio = {21, 0, 0, 0, 22, 23};
    // Read before the applying, because this word sits in the same store but belongs to neither
    // image and must come through unchanged.
    const std::uint32_t speech = (*owners().screens->options_store.read())[menu::speech_volume_word];
    ASSERT_TRUE(read_option_bytes(owners(), model));
    const menu::OptionsStore words = *owners().screens->options_store.read();
    for (std::size_t w = 0; w <= 10; ++w) EXPECT_EQ(words[w], w + 1) << w;
    EXPECT_EQ(words[menu::audio_quality_word], 21u);
    EXPECT_EQ(words[12], 22u);
    EXPECT_EQ(words[13], 23u);
    EXPECT_EQ(words[menu::speech_volume_word], speech) << "not a word of the images";
    (*owners().screens->options_store.write())[4] = 0;  // the lens flare switched off on its page
    const auto gathered = options_from_pieces(owners());
    ASSERT_TRUE(gathered.ok());
    EXPECT_EQ(gathered->pages.switches, (std::vector<std::uint32_t>{1, 2, 3, 4, 0, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(gathered->pages.audio, model.pages.audio);
    // The defaults are put back because the owners, with these odd switch values, outlive the
    // test.
    ASSERT_TRUE(read_option_bytes(owners(), options::model::default_options()));
}

TEST(OptionsState, TheSoundWordsReachTheAudioThreadAndTheSoundStore) {
    options::OptionsModel model = options::model::default_options();
    // Neighbouring pieces go to different holders: 4, 5, 6 and 9 to the audio thread, and 7, 8, 10
    // and 11 to the sound store. The eight values all differ, so two swapped words would be
    // noticed.
    model.sound.menu_sound_mode = 0x1000;  // pieces 4, 5, 6 and 9: the audio thread's device words
    model.sound.race_sound_mode = 0x1001;
    model.sound.master_volume = 40;
    model.sound.tune_turn = 3;
    model.sound.unread_option_f0 = 7;  // pieces 7, 8, 10 and 11: the sound store's
    model.sound.race_music_on = 1;
    model.sound.music_volume = 50;
    model.sound.race_music_volume = 20;
    ASSERT_TRUE(read_option_bytes(owners(), model));
    const audio::SoundDeviceState& device = owners().audio->device;
    EXPECT_EQ(device.menu_sound_mode.load(), 0x1000u);
    EXPECT_EQ(device.race_sound_mode.load(), 0x1001u);
    EXPECT_EQ(device.master_volume.load(), 40u);
    EXPECT_EQ(device.tune_turn.load(), 3u);
    // The lambda returns the settings by value, so the four checks use one copy taken under a
    // single read.
    const SoundSettings store = system::owner::read(owners().sounds->settings, [](const SoundSettings& s) { return s; });
    EXPECT_EQ(store.unread_option_f0, 7);
    EXPECT_EQ(store.race_music_on, 1);
    EXPECT_EQ(store.music_volume, 50);
    EXPECT_EQ(store.race_music_volume, 20);
    // And the tune's volume the store plays at is gathered back.
    system::owner::write(owners().sounds->settings, [](SoundSettings& s) { s.music_volume = 12; });
    EXPECT_EQ(options_from_pieces(owners())->sound.music_volume, 12u);
}

TEST(OptionsState, TheModeWordsAreTheKeysTheScreenModeChoiceKeepsOrReplaces) {
    options::OptionsModel model = options::model::default_options();
    model.display.menu_mode = 0x100002;
    model.display.race_mode = 0x321802;
    ASSERT_TRUE(read_option_bytes(owners(), model));
    EXPECT_EQ(owners().picture->gfx.modes.menu_key, 0x100002u);
    EXPECT_EQ(owners().picture->gfx.modes.race_key, 0x321802u);
    // The key is changed in its holder after the applying, so the gathered word shows that the
    // holder is read afresh and the applied model is not remembered.
    owners().picture->gfx.modes.menu_key = 0x100008;
    EXPECT_EQ(options_from_pieces(owners())->display.menu_mode, 0x100008u);
}

TEST(OptionsState, PlainWordsLiveWithTheirOwners) {
    options::OptionsModel model = options::model::default_options();
    // The four counts differ, so the two saved-game counts, for one, cannot trade places
    // unnoticed.
    model.kept.runs = 11;
    model.kept.saved_games_a = 12;
    model.kept.saved_games_b = 13;
    model.kept.set_ups = 14;
    model.network.most_players = 3;
    ASSERT_TRUE(read_option_bytes(owners(), model));
    EXPECT_EQ(owners().system->runs, 11u);
    EXPECT_EQ(owners().saves->saved_games_a, 12u);
    EXPECT_EQ(owners().saves->saved_games_b, 13u);
    EXPECT_EQ(owners().players->set_ups, 14u);
    EXPECT_EQ(net::store::most_players(*owners().network), 3u);
    net::store::set_most_players(*owners().network, 4);  // as the network set-up clamps it
    EXPECT_EQ(options_from_pieces(owners())->network.most_players, 4u);
}

TEST(OptionsState, ARenderedReplayPacesItsFramesSmoothly) {
    options::OptionsModel model = options::model::default_options();
    for (const bool rendering : {false, true}) {
        // The rendering state is set before the options are applied, and the pacing cell is read
        // after. Of the four combinations only "not rendering, not smooth" leaves the cell off, as
        // rendering overrides the option.
        run_entry::set_rendering(rendering);
        for (const bool smooth : {false, true}) {
            model.display.smooth_frames = smooth;
            ASSERT_TRUE(read_option_bytes(owners(), model));
            EXPECT_EQ(pacing::inputs().smooth_frames.load(), smooth || rendering) << rendering << smooth;
        }
    }
    // This state belongs to the process. Left on, it would make OutsideValuesReachTheirHolders
    // fail, which expects smooth frames to be off.
    run_entry::set_rendering(false);
}

TEST(OptionsState, RaceModeNamingAListedSize) {
    gfx::with_screen_sizes([](gfx::ScreenSizes& s) {
        s.registered = {{640, 480}, {800, 600}, {1280, 720}};
    });
    // The word is written straight into the key, past the applying, so this tests the gathering
    // alone. The display is returned by value, as the result it is read from is gone when the
    // lambda ends.
    const auto gathered = [&](std::uint32_t word) {
        owners().picture->gfx.modes.race_key = word;
        return options_from_pieces(owners())->display;
    };
    // The top byte counts the registered sizes from 1, so 3 names the third, 1280 by 720. That
    // size is given separately and the top byte is cleared, while the low byte 07 becomes 02.
    const doc::Display listed = gathered(0x03123407);
    EXPECT_EQ(listed.race_mode, 0x00123402u);
    EXPECT_EQ(listed.race_size, (doc::Size{1280, 720}));
    // With three sizes registered, a top byte of 4 names none. The word is then kept bit for bit
    // and no size is given, just as with the top byte of 0 below.
    const doc::Display past = gathered(0x04123407);
    EXPECT_EQ(past.race_mode, 0x04123407u);
    EXPECT_FALSE(past.race_size);
    const doc::Display plain = gathered(0x00123407);
    EXPECT_EQ(plain.race_mode, 0x00123407u);
    EXPECT_FALSE(plain.race_size);
}

TEST(OptionsState, ValueConversions) {
    EXPECT_EQ(frame_limit_of(0), doc::FrameLimit::display_rate());
    EXPECT_EQ(frame_limit_of(1), doc::FrameLimit::off());
    // Stored values 0 and 1 are taken by the display rate and "off", so a limit of N frames is
    // stored as N + 2.
    EXPECT_EQ(frame_limit_of(62), doc::FrameLimit::of_frames(60));
    EXPECT_EQ(stored_frame_limit(doc::FrameLimit::of_frames(60)), 62u);
    // Adding 2 here would wrap to 0, which means the display rate, so the stored value stops at
    // the largest word instead.
    EXPECT_EQ(stored_frame_limit(doc::FrameLimit::of_frames(0xFFFFFFFE)), 0xFFFFFFFFu);
    struct Step {
        std::uint32_t (*step)(std::uint32_t);
        // Values are brought to a supported step and never refused. The render scale is held
        // between 50 and 200. Multisampling goes down, not to the nearest step: 7 becomes 4
        // although 8 is closer. Anisotropy 3 likewise becomes 2, and 0 is lifted to 1.
        std::uint32_t in, out;
    } steps[] = {
        {stepped_render_scale, 130, 125}, {stepped_render_scale, 40, 50},  {stepped_render_scale, 250, 200},
        {stepped_render_scale, 175, 175}, {stepped_anisotropy, 3, 2},      {stepped_anisotropy, 0, 1},
        {stepped_anisotropy, 99, 16},     {stepped_multisampling, 9, 8},   {stepped_multisampling, 7, 4},
    };
    for (const Step& s : steps) EXPECT_EQ(s.step(s.in), s.out) << s.in;
    // Names are matched without regard to case or to spaces around them. An unknown or missing
    // name gives 0 and no error, so a misspelled option does not stop the applying.
    EXPECT_EQ(window_mode_byte(" FullScreen "), 1);
    EXPECT_EQ(window_mode_byte("borderless"), 2);
    EXPECT_EQ(window_mode_byte("tiled"), 0);
    EXPECT_EQ(window_mode_byte(std::nullopt), 0);
    EXPECT_EQ(hud_box_byte("16:9 "), 2);
    EXPECT_EQ(hud_box_byte("16/9"), 0);
    EXPECT_EQ(hud_box_byte("21:9"), 3);
    // Both ends of the range are accepted, 320 by 240 and 16384 by 16384. One pixel less or more
    // in width fails, and so does a size with one side missing.
    EXPECT_TRUE(custom_size_valid(320, 240));
    EXPECT_TRUE(custom_size_valid(16384, 16384));
    EXPECT_FALSE(custom_size_valid(319, 240));
    EXPECT_FALSE(custom_size_valid(320, std::nullopt));
    EXPECT_FALSE(custom_size_valid(16385, 240));

    std::vector<doc::Profile> profiles(20);
    // The devices are numbered 1 to 20, so the numbers left afterwards tell which profiles were
    // kept.
    for (std::uint32_t i = 0; i < 20; ++i) profiles[i].device = {"Pad", std::nullopt, i + 1};
    profiles[19].device.name = "Touch screen";
    profiles[19].bindings.digital[0] = doc::Digital{doc::Digital::Button, 0xFE, doc::HatDirection::up};
    profiles[18].bindings.digital[0] = doc::Digital{doc::Digital::Button, 0xFE, doc::HatDirection::up};
    // At most 16 profiles are kept and the earliest are dropped: of 20 the first four go, so the
    // front one is number 5 and old entries 18 and 19 land at 14 and 15. Both carry button 0xFE,
    // but only the one on the "Touch screen" device is changed to 0xFF.
    const auto kept = applied_profiles(profiles);
    ASSERT_EQ(kept.size(), 16u);
    EXPECT_EQ(kept.front().device.nth, 5u);
    EXPECT_EQ(kept[15].bindings.digital[0]->number, 0xFF);
    EXPECT_EQ(kept[14].bindings.digital[0]->number, 0xFE);  // not a touch screen
}

TEST(OptionsState, SharpScalingIsTheRenderersOwnSwitch) {
    options::OptionsModel model = options::model::default_options();
    for (const bool on : {true, false}) {
        model.display.sharp_scaling = on;
        ASSERT_TRUE(read_option_bytes(owners(), model));
        EXPECT_EQ(render::sharp_scaling_setting().load(), on ? 1 : 0) << on;
    }
    // What the renderer holds is what a save gathers.
    render::sharp_scaling_setting().store(1);
    auto back = options_from_pieces(owners());
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back->display.sharp_scaling);
    render::sharp_scaling_setting().store(0);
}

TEST(OptionsState, OutsideValuesReachTheirHolders) {
    options::OptionsModel model = options::model::default_options();
    model.display.frame_limit = doc::FrameLimit::of_frames(60);
    model.display.render_scale = 130;
    model.display.custom_width = 1024;
    model.display.custom_height = 700;
    model.display.smooth_frames = false;
    model.display.pointer = std::nullopt;
    // The copied text is shorter than the 64-byte field, so the field starts from a fresh image
    // and nothing of an earlier host can follow it. The spaces around the name are there to be
    // trimmed.
    model.network.last_host = Image<64>();
    const std::string host = " host.example ";
    std::copy(host.begin(), host.end(), model.network.last_host.all_mut().begin());
    ASSERT_TRUE(read_option_bytes(owners(), model));
    EXPECT_EQ(pacing::inputs().frame_limit.load(), 62u);
    EXPECT_FALSE(pacing::inputs().smooth_frames.load());
    // The stored last host is the host a LAN search remembers.
    EXPECT_EQ(net::remembered_host(), "host.example");
    EXPECT_EQ(settings::running_settings().pointer.load(), 0);
    EXPECT_EQ(render::render_scale_setting().load(), 125u) << "the renderer's render scale";
    const auto custom = gfx::with_screen_sizes([](gfx::ScreenSizes& s) { return s.custom_size; });
    EXPECT_EQ(custom, (gfx::SizeFlagged{1, 1024, 700}));
    // The race mode is chosen again for the custom size: a size of no listed mode is registered
    // and named by the mode word's top byte.
    const std::uint32_t race_mode = owners().picture->gfx.modes.race_key;
    // The size is looked up through the mode word and not by a fixed position, because that
    // position depends on what earlier tests registered.
    EXPECT_EQ(gfx::registered_mode_entry(race_mode), (gfx::FrameSize{1024, 700}));
    auto back = options_from_pieces(owners());
    ASSERT_TRUE(back.ok());
    // The scale comes back as the 125 in use and not the 130 asked for, so the rounding is what
    // gets saved.
    EXPECT_EQ(back->display.render_scale, 125u);
    EXPECT_EQ(back->display.frame_limit, doc::FrameLimit::of_frames(60));
    EXPECT_EQ(back->display.custom_width, 1024u);
    EXPECT_FALSE(back->display.pointer);
    EXPECT_EQ(back->network.last_host.text(0), "host.example");
    // A host joined since is the one the options keep.
    const std::string joined = "192.0.2.8";
    // The span carries the length, so no ending zero is passed along.
    net::remember_host(std::span(reinterpret_cast<const std::uint8_t*>(joined.data()), joined.size()));
    EXPECT_EQ(options_from_pieces(owners())->network.last_host.text(0), joined);
}

}  // namespace
TEST(OptionsState, TheHostPasswordIsKeptAndWrittenOnlyAsItsKey) {
    // A password text of an older file is stretched on reading and not given back.
    options::OptionsModel model = options::model::default_options();
    const std::string old = "hunter2";
    std::copy(old.begin(), old.end(), model.network.password.all_mut().begin());
    ASSERT_TRUE(read_option_bytes(owners(), model));
    const auto kept = net::host_password_key();
    ASSERT_TRUE(kept);
    // The salt is not known beforehand, so the key is worked out again with the salt that was
    // kept. Just the text's own bytes go in, not the whole 64-byte field; the padding would give a
    // different key.
    EXPECT_EQ(kept->key, net::password::stretch_key(kept->salt, model.network.password.bytes(0, old.size())));
    auto back = options_from_pieces(owners());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->network.password, Image<64>());
    ASSERT_TRUE(back->network.password_key);
    EXPECT_EQ(back->network.password_key->key, kept->key);
    EXPECT_EQ(back->network.password_key->salt, kept->salt);

    // A kept key is taken as it is (no new salt), and none clears it.
    ASSERT_TRUE(read_option_bytes(owners(), *back));
    EXPECT_EQ(net::host_password_key(), kept);
    // With the text already blank, taking the key away leaves the model with no password in either
    // form, and applying that must forget the kept one. This comes last, so no host password is
    // left for tests that follow.
    back->network.password_key.reset();
    ASSERT_TRUE(read_option_bytes(owners(), *back));
    EXPECT_FALSE(net::host_password_key());
    EXPECT_FALSE(options_from_pieces(owners())->network.password_key);
}

}  // namespace zelk::saves
