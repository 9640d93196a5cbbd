// The car screen's middle car is the car its name names, however many times Right has turned the
// carousel: walked from the main menu on the demo folder, whose car list holds two cars (the
// player's own, car 0, and the extra car 33), so that the turns wrap round it. The car raced after
// Return is that car too. (Once, from the second turn on, the middle car stayed the extra car
// whatever the name read: the highlight's turn and the car choice's turn both moved the carousel.)
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/screen_words.hpp"

namespace zelk::test {
namespace car_screen_walk_test {

// The folder's cars in the car screen's order, with their names (texts 546 + n) and paints.
struct ListedCar {
    std::uint32_t number;
    demo::CarPaint paint;
    std::string name;
};
std::array<ListedCar, 2> listed_cars() {
    const auto paints = demo_car_paints();
    const auto car = [&](std::uint32_t n) { return ListedCar{n, paints[n], demo_message_shown(546 + n)}; };
    return {car(0), car(33)};
}

// The middle of the carousel, clear of the cars either side of it (they stand from x 570 on and up
// to x 250 of the 800-wide picture, the middle car between).
constexpr PictureRect middle{280, 120, 530, 320};

std::uint32_t paint_in(const ScreenGrab& shot, const PictureRect& box, const demo::CarPaint& paint) {
    return paint_count(shot, box, paint[0], 24) + paint_count(shot, box, paint[1], 24);
}

// The middle car drawn in `car`'s two paints, and none of `other`'s there.
::testing::AssertionResult middle_car_is(const ScreenGrab& shot, const ListedCar& car, const ListedCar& other) {
    const std::uint32_t first = paint_count(shot, middle, car.paint[0], 24), second = paint_count(shot, middle, car.paint[1], 24);
    const std::uint32_t others = paint_in(shot, middle, other.paint);
    if (first < 200 || second < 50 || others > 20)
        return ::testing::AssertionFailure() << "the middle car is not car " << car.number << ": " << first << " and "
                                             << second << " pixels of its paints, " << others << " of car " << other.number
                                             << "'s";
    return ::testing::AssertionSuccess();
}

// The car screen showing `car` in the middle and its name (tesseract reads it twice as large),
// not the other car's.
::testing::AssertionResult car_screen_shows(WalkedGame& run, const ScreenGrab& shot, const ListedCar& car,
                                            const ListedCar& other) {
    if (::testing::AssertionResult drawn = middle_car_is(shot, car, other); !drawn) return drawn;
    const std::string words = screen_words(*run.game, shot, run.folder.path()).value_or(std::string());
    if (words.find(car.name) == std::string::npos || words.find(other.name) != std::string::npos)
        return ::testing::AssertionFailure() << "the name \"" << car.name << "\" not read alone in: " << words;
    return ::testing::AssertionSuccess();
}

TEST(CarScreenWalk, AfterEachRightTheMiddleCarIsTheNamedCarAndTheOneRaced) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    const std::array<ListedCar, 2> cars = listed_cars();
    // The car screen opens on the player's car: the folder's first car, then the car raced last.
    std::size_t opened_on = 0;
    for (std::size_t rights = 0; rights <= 3; ++rights) {
        SCOPED_TRACE(fmt::format("{} presses of Right from car {}", rights, cars[opened_on].number));
        const std::size_t chosen = (opened_on + rights) % cars.size();
        const ListedCar& car = cars[chosen];
        const ListedCar& other = cars[(chosen + 1) % cars.size()];
        WALK(run.start());
        MenuWalk& walk = *run.walk;
        WALK(car_screen_from_main_menu(walk));
        for (std::size_t k = 0; k < rights; ++k) WALK(walk.move("Right"));
        // Down to the gearbox word and back leave the carousel as it is, and the last turn time to end.
        WALK(walk.move("Down"));
        WALK(walk.move("Up"));
        SHOT_SHOWS(car_screen, [&](const ScreenGrab& g) { return car_screen_shows(run, g, car, other); });

        WALK(run.automatic_box_to("menu::select_stage_loop"));
        WALK(run.move_to_stage_two());
        WALK(walk.press("Return", sprint_chosen));
        WALK(walk.wait(fmt::format("race::launch: player 1 races car {}", car.number)));
        WALK(walk.wait("race::load_stage: loaded"));
        EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
        run.game->stop();
        opened_on = chosen;
    }
}

}  // namespace car_screen_walk_test
}  // namespace zelk::test
