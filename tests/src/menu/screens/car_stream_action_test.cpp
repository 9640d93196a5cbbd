// The car figures screen's and the slide show's actions as the executor runs them: the shown car,
// the page and the picture stepped in the event store and kept there whatever fails after, the
// no-car byte cleared with a change of car, and the car's speech row started.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "menu/actions/perform_action.hpp"
#include "menu/steps/speech_steps.hpp"
#include "menu_state/menu_action.hpp"
#include "owners/access.hpp"
#include "screens/steps/carousel_steps.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "gfx/owner.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace car_stream_action_test {

using ::zelk::test::action_word;

// A carousel of five cars (its last index 4) whose shown car is car number 3, every car's speech
// key naming an entry that streams nothing (the car speech table's third column), in a game folder
// holding every car's four pages and a first slide.
class CarStreamAction : public ::testing::Test {
  protected:
    test::MenuScreenHarness harness;
    test::TempDir dir;
    std::filesystem::path before = std::filesystem::current_path();
    CarStreamAction() {
        std::filesystem::current_path(dir.path());
        const test::Bytes picture = test::pcx_8bit(16, 12, std::vector<test::Bytes>(12, test::Bytes(16, 90)));
        for (int d = 0; d < 25; ++d) {
            for (int page = 0; page < 4; ++page) dir.write(fmt::format("files/g/graphics/cars/page{}_{:02}.pcx", page, d), picture);
            dir.write(fmt::format("files/g/graphics/slides/car{:02}_00.pcx", d), picture);
        }
        EXPECT_TRUE(gfx::allocate_picture_buffer(harness.owners.picture->gfx).ok());
        harness.owners.system->window_record.screen.width = 800;
        harness.owners.system->window_record.screen.height = 600;
        harness.owners.picture->gfx.modes.screen_mode_code = 0x321201;
        std::uint32_t number = 3;
        std::memcpy(harness.owners.players->cars.at(5).data(), &number, 4);
        auto entries = harness.owners.players->car_lists->store_lists.at(saves::car_lists::kept_list).write();
        std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
        for (std::size_t at = 0; at < 5; ++at) (*entries)[at] = saves::car_lists::handle_base | 5;
        for (std::size_t h = 0; h < 24; ++h) lists::set(harness.menu.lists_store, stage_speech_list, h, 4096 + 2);
        system::owner::write(harness.menu.events, [](EventStore& e) {
            e.carousel.list_kind = 1;
            e.carousel_last_index = 4;
            e.no_car_word = 0x1FF;
        });
    }
    ~CarStreamAction() override {
        gfx::free_picture_buffer(harness.owners.picture->gfx);
        std::filesystem::current_path(before);
    }
    Status act(ActionId id) {
        return perform_action(harness.context, action_word(id));
    }

    EventStore events() {
        return system::owner::read(harness.menu.events, [](const EventStore& e) { return e; });
    }
};

TEST_F(CarStreamAction, PagesAndPicturesStepAndWrapInTheEventStore) {
    ASSERT_TRUE(act(ActionId::PreviousCarPage).ok());
    EXPECT_EQ(events().current_page, 3u);
    ASSERT_TRUE(act(ActionId::NextCarPage).ok());
    EXPECT_EQ(events().current_page, 0u);
    ASSERT_TRUE(act(ActionId::PreviousSlideshowPicture).ok());
    EXPECT_EQ(events().slideshow_picture, 99u);
    EXPECT_EQ(events().no_car_word, 0x1FFu) << "the car stayed";
    EXPECT_EQ(events().shown_car, 0u);
}

TEST_F(CarStreamAction, ACarChangeClearsTheNoCarByteAndStartsItsSpeechRow) {
    ASSERT_TRUE(act(ActionId::PreviousCar).ok());
    EventStore e = events();
    EXPECT_EQ(e.shown_car, 4u);
    EXPECT_EQ(e.no_car_word, 0x100u);
    const SpeechRowState row = system::owner::read(harness.owners.sounds->speech_row, [](const SpeechRowState& r) { return r; });
    EXPECT_EQ(row.row_key, 4096u + 2);
    EXPECT_EQ(row.row_playing, 1);

    system::owner::write(harness.menu.events, [](EventStore& s) { s.slideshow_picture = 7; });
    ASSERT_TRUE(act(ActionId::NextSlideshowCar).ok());
    e = events();
    EXPECT_EQ(e.shown_car, 0u);
    EXPECT_EQ(e.slideshow_picture, 0u) << "a car of the slide show starts at its first picture";

    // A speech key off the rows refuses the step, the car it moved to kept.
    lists::set(harness.menu.lists_store, stage_speech_list, 3, 100);
    const Status refused = act(ActionId::NextCar);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a speech row's key off the speech rows");
    EXPECT_EQ(events().shown_car, 1u);
}

// The car screen's opening speaks its car through the same speaking as the car actions: the
// row started at its first entry, or the same refusal with the row left as it was.
TEST_F(CarStreamAction, TheOpeningStepStartsTheCarsRowAsTheActionsDo) {
    system::owner::write(harness.owners.sounds->speech_row, [](SpeechRowState& r) { r = {5, 4096 + 9, 0}; });
    ASSERT_TRUE(play_car_stream(harness.context).ok());
    const auto row = [&] {
        return system::owner::read(harness.owners.sounds->speech_row, [](const SpeechRowState& r) { return r; });
    };
    EXPECT_EQ(row().row_key, 4096u + 2);
    EXPECT_EQ(row().row_position, 0u);
    EXPECT_EQ(row().row_playing, 1);

    system::owner::write(harness.owners.sounds->speech_row, [](SpeechRowState& r) { r = {5, 4096 + 9, 0}; });
    for (std::size_t h = 0; h < 24; ++h) lists::set(harness.menu.lists_store, stage_speech_list, h, 100);
    const Status refused = play_car_stream(harness.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a speech row's key off the speech rows");
    EXPECT_EQ(row().row_key, 4096u + 9);
    EXPECT_EQ(row().row_position, 5u);
}

// The car choice screens' Left and Right turn the carousel: one on during a turn on, and one back
// (the position kept while a turn on is under way, the shown car one back).
TEST_F(CarStreamAction, TheChoiceCarActionsTurnTheCarousel) {
    {
        auto carousel = harness.menu.carousel_store.write();
        carousel->record.count = 5;
        carousel->record.further[scene::carousel_position] = 2;
        carousel->state = 1;
    }
    system::owner::write(harness.menu.events, [](EventStore& e) { e.shown_car = 2; });
    const auto position = [&] {
        return harness.menu.carousel_store.read()->record.further[scene::carousel_position];
    };
    ASSERT_TRUE(act(ActionId::NextChoiceCar).ok());
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(events().shown_car, 3u);
    ASSERT_TRUE(act(ActionId::PreviousChoiceCar).ok());
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(events().shown_car, 2u);
    EXPECT_EQ(events().carousel.last_direction, 2);
}

// Whatever the presses, once the carousel's turns have run to their end its middle entry is the
// shown car, the one whose name the car screen prints (two cars wrapped round more than once; a
// press in the middle of a turn; a turn back undoing a turn on still under way).
TEST_F(CarStreamAction, TurnsRunToTheirEndLeaveTheShownCarInTheMiddle) {
    struct Case {
        std::uint32_t count;
        std::string presses;  // R and L; '|' lets the turns under way run to their end
    };
    const Case cases[] = {
        {2, "R|R|R|R|"}, {2, "L|L|L|"}, {5, "R|R|L|R|"}, {5, "RR|"}, {5, "RL|"}, {5, "LR|"}, {5, "LL|R|"}, {1, "R|L|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        std::uint32_t now = 1000;
        {
            auto carousel = harness.menu.carousel_store.write();
            carousel->record.count = c.count;
            carousel->record.further[scene::carousel_position] = 0;
            carousel->record.further[scene::carousel_motion] = 0;
            carousel->state = 0;
            carousel->last_time = now;
        }
        system::owner::write(harness.menu.events, [&](EventStore& e) {
            e.shown_car = 0;
            e.carousel_last_index = c.count - 1;
        });
        for (const char p : c.presses) {
            if (p != '|') {
                ASSERT_TRUE(act(p == 'R' ? ActionId::NextChoiceCar : ActionId::PreviousChoiceCar).ok());
                continue;
            }
            for (int frame = 0; frame < 200 && harness.menu.carousel_store.read()->state != 0; ++frame)
                screens::step_carousel(*harness.menu.carousel_store.write(), now += 20);
            const auto carousel = harness.menu.carousel_store.read();
            ASSERT_EQ(carousel->state, 0) << "a turn that never ends";
            EXPECT_EQ(static_cast<std::uint32_t>(carousel->record.further[scene::carousel_position]), events().shown_car);
        }
    }
}

}  // namespace car_stream_action_test
}  // namespace zelk::menu
