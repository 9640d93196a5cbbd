/*
 * Runs a race's frame step against a fixture whose clock, texts, drawing and picture writing the
 * tests control, and checks the step's small helpers directly. A test sets the race's cells,
 * fields or hooks, moves the clock if time matters, calls frame_step, then reads what the hooks
 * collected or what the step left in the race. Time comes from the fixture's clock, which starts
 * at 100000 ms and stands still until a test or the step moves it, so expected values are exact.
 * Two things outlive a fixture and need care: the list of race notices and the thread's draw
 * recorder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/states/states.hpp"
#include "drive/frame_step.hpp"
#include "race_fixture.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk {
namespace {

namespace car = drive::car;

// The counter is the six digits before the extension, or the last six characters when there is
// none. It wraps within those digits: 999999 becomes 000000 and the text before it is untouched.
TEST(FrameStep, PictureCounterCountsUpAndWraps) {
    struct Case {
        const char* before;
        const char* after;
    };
    for (const auto& c : {Case{"rpl\\000009.png", "rpl\\000010.png"}, Case{"rpl\\999999.png", "rpl\\000000.png"},
                          Case{"shot123456", "shot123457"}}) {
        // The zero fill supplies the end of the text, since the copy below leaves out the
        // terminator.
        drive::PictureName name{};
        std::memcpy(name.data(), c.before, std::strlen(c.before));
        drive::advance_picture_counter(name);
        EXPECT_STREQ(name.data(), c.after);
    }
}

// Halves round to the even number, so 59.5 and 60.5 both give 60. The sign is dropped, and a rate
// that rounds to zero gives no text at all. A NaN converts to the lowest 32-bit integer, whose
// magnitude is 2147483648.
TEST(FrameStep, FrameRateText) {
    EXPECT_EQ(drive::frame_rate_text(59.5f), "fps: 60");
    EXPECT_EQ(drive::frame_rate_text(60.5f), "fps: 60");
    EXPECT_EQ(drive::frame_rate_text(-75.2f), "fps: 75");
    EXPECT_EQ(drive::frame_rate_text(0.4f), std::nullopt);
    EXPECT_EQ(drive::frame_rate_text(std::nanf("")), "fps: 2147483648");
}

// The arguments are the layout, the view's index, the number of views and the screen's size; the
// box is x, y, width, height. Layout 2 is a two by two grid, 3 stacks rows (600 / 3 = 200, so view
// 2 starts at 400), 4 sets columns side by side (801 / 3 = 267), and 5 puts view 0 across the top
// half with the others below. A view the layout has no place for gets no box.
TEST(FrameStep, ViewRectangles) {
    using Box = std::optional<drive::ViewBox>;
    EXPECT_EQ(drive::view_box(2, 3, 4, 800, 600), (Box{{400, 300, 400, 300}}));
    EXPECT_EQ(drive::view_box(3, 2, 3, 800, 600), (Box{{0, 400, 800, 200}}));
    EXPECT_EQ(drive::view_box(4, 1, 3, 801, 600), (Box{{267, 0, 267, 600}}));
    EXPECT_EQ(drive::view_box(5, 0, 3, 800, 600), (Box{{0, 0, 800, 300}}));
    EXPECT_EQ(drive::view_box(5, 2, 3, 800, 600), (Box{{400, 300, 400, 300}}));
    EXPECT_EQ(drive::view_box(5, 3, 4, 800, 600), std::nullopt);
    EXPECT_EQ(drive::view_box(1, 2, 3, 800, 600), std::nullopt);
}

TEST(FrameStep, CarNoticeBlinksByItsPeriod) {
    Image<blocks::car_size> block;
    block.set_u8(car::msgvalid, 1);
    block.set_u32(car::msgprepp, 12);
    EXPECT_TRUE(drive::car_notice_on(block));  // no blink period: always on
    // With a period of 10 the notice is lit for the first half of each period: 14 is 4 into its
    // period and lit, 15 is 5 into it and dark.
    block.set_i32(car::msgflash, 10);
    block.set_u32(car::msgtimer, 14);
    EXPECT_TRUE(drive::car_notice_on(block));
    block.set_u32(car::msgtimer, 15);
    EXPECT_FALSE(drive::car_notice_on(block));
    // Back to a lit moment, so that only the hidden byte can turn the notice off.
    block.set_u32(car::msgtimer, 14);
    block.set_u8(car::notice_hidden, 1);
    EXPECT_FALSE(drive::car_notice_on(block));
}

// A frame step that keeps the scaled texts it draws.
struct DrawnTexts {
    // The draw hook captures this object's address, so it must stay in place for as long as frame
    // steps run.
    explicit DrawnTexts(test::RaceFixture& race) {
        race.hooks.text_of = [](std::uint32_t id) { return id == drive_left ? std::string("{} left") : "text"; };
        race.hooks.draw_scaled_text = [this](drive::RaceContext&, std::string_view text, drive::ViewBox,
                                             std::int32_t y) { texts.emplace_back(std::string(text), y); };
    }
    static constexpr std::uint32_t drive_left = 0x20FC;
    std::vector<std::pair<std::string, std::int32_t>> texts;
};

TEST(FrameStep, RaceNoticesBlinkForFiveSeconds) {
    test::RaceFixture race;
    DrawnTexts drawn(race);
    {
        // The list belongs to no fixture, so notices left from elsewhere would be shown ahead of
        // these two.
        std::lock_guard hold(drive::race_notices().lock);
        drive::race_notices().list.clear();
    }
    drive::add_race_notice({"anna", -1, DrawnTexts::drive_left});
    drive::add_race_notice({"bo", -1, DrawnTexts::drive_left});
    std::vector<std::string> seen;
    // Sample i is taken i * 200 ms after the first, so each lit or dark stretch of 400 ms covers
    // two samples.
    for (std::uint32_t t = 0; t <= 10000; t += 200) {
        race.set_clock(100000 + t);
        drawn.texts.clear();
        ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
        seen.push_back(drawn.texts.empty() ? "" : drawn.texts.front().first);
    }
    // Lit 0-399 ms, dark 400-799, ... for 5 s; then the next notice starts its own 5 s.
    EXPECT_EQ(seen[0], "ANNA LEFT");
    EXPECT_EQ(seen[1], "ANNA LEFT");
    EXPECT_EQ(seen[2], "");
    // 4800 ms is six full blinks of 800 ms, so the notice is lit again just before its time ends.
    EXPECT_EQ(seen[24], "ANNA LEFT");
    EXPECT_EQ(seen[25], "BO LEFT");
    // At 10000 ms the second notice, begun at 5000, has had its five seconds and nothing follows
    // it.
    EXPECT_EQ(seen[50], "");
    EXPECT_TRUE(drive::race_notices().list.empty());
}

TEST(FrameStep, CarNoticesOnlyWithThreeOrFourViews) {
    test::RaceFixture race(4);
    DrawnTexts drawn(race);
    for (std::uint32_t c = 0; c < 4; ++c) {
        race.set_car_u8(c, car::msgvalid, 1);
        race.set_car_i32(c, car::msgprepp, 7);
    }
    // All four cars already have a notice that is on, so the number of views alone decides whether
    // they are drawn.
    race::owner_shared::views.set(race.session(), 2);
    ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
    EXPECT_TRUE(drawn.texts.empty());
    race::owner_shared::views.set(race.session(), 4);
    ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
    EXPECT_EQ(drawn.texts.size(), 4u);
}

// A view's notice is its car's: views 0 and 1 show the cars their players' handles name, views
// 2 and 3 the cars from the car base on.
TEST(FrameStep, EachViewShowsTheNoticeOfItsCar) {
    test::RaceFixture race(6);
    std::vector<std::string> texts;
    race.hooks.text_of = [](std::uint32_t id) { return std::to_string(id); };
    race.hooks.draw_scaled_text = [&](drive::RaceContext&, std::string_view text, drive::ViewBox, std::int32_t) {
        texts.emplace_back(text);
    };
    for (std::uint32_t c = 0; c < 6; ++c) {
        race.set_car_u8(c, car::msgvalid, 1);
        // Each car's text is its own number plus 10, so a drawn text tells which car it came from.
        race.set_car_i32(c, car::msgprepp, static_cast<std::int32_t>(10 + c));
    }
    {
        namespace vc = race::view_cell;
        auto view = race::owner_shared::race_view::write(race.session());
        view->set_u32(vc::views, 4);
        view->set_u32(vc::view1_car, race::blocks_store::car_handle(1));
        view->set_u32(vc::view2_car, race::blocks_store::car_handle(0));
        view->set_u32(vc::car_base, 2);
    }
    ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
    // From view 2 on, the car is the base plus the view's index: 2 + 2 is car 4 and 2 + 3 is car
    // 5, hence 14 and 15.
    EXPECT_EQ(texts, (std::vector<std::string>{"11", "10", "14", "15"}));
}

TEST(FrameStep, PictureSeriesWritesNumberedPicturesInsideTheGameFolder) {
    test::RaceFixture race;
    std::vector<std::string> written;
    race.hooks.write_picture = [&](drive::RaceContext&, std::string_view path) {
        written.emplace_back(path);
        return ok();
    };
    race.race.pictures.on = 1;
    race.race.pictures.interval_ms = 40;
    std::memcpy(race.race.pictures.name.data(), "pict000009", 10);
    ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
    ASSERT_EQ(written.size(), 1u);
    // The counter moves on before the picture is written, so 000009 itself is not used.
    EXPECT_NE(written[0].find("pict000010"), std::string::npos);
    // A picture moves the clock on by the interval, 100000 + 40, so the series is evenly spaced in
    // game time.
    EXPECT_EQ(race.clock.frozen_value, 100040u);

    std::memcpy(race.race.pictures.name.data(), "..\\x000009", 10);
    EXPECT_FALSE(drive::frame_step(race.context, drive::no_overlay).ok());
    // Filling the whole buffer leaves no terminator, which must come back as an error and not as a
    // read past the end.
    race.race.pictures.name.fill('a');
    const Status refused = drive::frame_step(race.context, drive::no_overlay);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a text with no end in its allocation");
    EXPECT_EQ(written.size(), 1u);
}

TEST(FrameStep, AShownFrameReadsTheClock) {
    test::RaceFixture race;
    bool shown = false;
    // The hook reads the flag by reference, so one hook answers for both the frame not shown and
    // the shown one.
    race.hooks.show_frame = [&](drive::RaceContext&) { return shown; };
    race.race.race_start = 99000;
    ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
    EXPECT_EQ(race.race.race_elapsed, 0u);
    shown = true;
    ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
    EXPECT_EQ(race.race.race_time, 100000u);
    EXPECT_EQ(race.race.race_elapsed, 1000u);
}

// The credits scroll over the credits race by the game clock, a pixel each 18 ms with the
// remainder kept; an ordinary race leaves them where they stand.
TEST(FrameStep, TheCreditsScrollByTheClockInTheCreditsRace) {
    for (const bool credits : {true, false}) {
        test::RaceFixture race;
        race::blocks_store::borrow_blocks_store_mut(race.session())
            ->set_u32(race::blocks_store::word_at(race::blocks_store::credits_race_word), credits ? 1 : 0);
        *race.session().race.credits.write() = race::CreditsState{900, 100000, 0};
        race.set_clock(100040);
        ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
        race.set_clock(100050);
        ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
        // At 100040, 40 ms give two pixels and use up 36 ms, so the time kept is 100036. At 100050
        // only 14 ms have passed since then, too few for another pixel, and nothing changes.
        const race::CreditsState after = *race.session().race.credits.read();
        EXPECT_EQ(after.y, credits ? 898 : 900) << credits;
        EXPECT_EQ(after.t, credits ? 100036u : 100000u) << credits;
        EXPECT_EQ(after.done, 0);
    }
}

// Credits that have rolled off the screen end the credits race, unless bit 0 of the frame's hold
// byte holds them.
TEST(FrameStep, RolledOffCreditsAreDoneUnlessTheFramesHoldByteHoldsThem) {
    // The value 2 shows that other bits of the byte do not hold the credits.
    for (const std::uint8_t hold : {0, 1, 2}) {
        SCOPED_TRACE(int{hold});
        test::RaceFixture race;
        race::blocks_store::borrow_blocks_store_mut(race.session())
            ->set_u32(race::blocks_store::word_at(race::blocks_store::credits_race_word), 1);
        *race.session().race.frame_hold.write() = hold;
        *race.session().race.credits.write() = race::CreditsState{-100000, 100000, 0};
        race.set_clock(100040);
        ASSERT_TRUE(drive::frame_step(race.context, drive::no_overlay).ok());
        EXPECT_EQ(race.session().race.credits.read()->done, (hold & 1) != 0 ? 0 : 1);
    }
}

TEST(FrameStep, TheFramesThreeDBeginsFromTheThreeDStatesInTheMainRecorder) {
    test::RaceFixture race;
    auto recorder = std::make_unique<draw_calls::DrawRecorder>();
    draw_calls::DrawRecorder* kept = draw_calls::fans::thread_recorder();
    draw_calls::fans::set_thread_recorder(recorder.get());
    race::owner_shared::settings::write(race.session())->set_u32(race::settings_cell::mipmapping, 1);
    race.race.display.dithering = 1;
    // Something of the last frame left behind: the HUD's overlay states.
    draw_calls::states::set_overlay_states(*recorder);
    std::optional<draw_calls::StateValues> at_first_view;
    race.hooks.draw_race_frame = [&](drive::RaceContext&) {
        // The states are copied while the view is being drawn, because later drawing in the same
        // step may change them.
        at_first_view = recorder->states.values;
        return ok();
    };
    const Status stepped = drive::frame_step(race.context, drive::no_overlay);
    // The old recorder is put back before the first ASSERT: a failed one leaves the test at once,
    // and the thread would keep a pointer to a destroyed recorder.
    draw_calls::fans::set_thread_recorder(kept);
    ASSERT_TRUE(stepped.ok());
    ASSERT_TRUE(at_first_view);
    const struct {
        std::uint32_t state;
        std::int32_t value;
    } wanted[] = {
        {7, 1}, {14, 1}, {23, 4}, {9, 2},  {15, 1},  {25, 5}, {26, 1},   // the default states
        {17, 2}, {18, 6}, {49, 1},                                         // the filters, mipmapped
        {21, 4}, {28, 1}, {19, 5}, {20, 6}, {27, 1},                       // the 3D blend, fog on
    };
    for (const auto& w : wanted) EXPECT_EQ((*at_first_view)[w.state], w.value) << "state " << w.state;
    EXPECT_EQ(race.race.display.states_set, 1);
    EXPECT_EQ(recorder->states.texture, draw_calls::no_texture);
}

}  // namespace
}  // namespace zelk
