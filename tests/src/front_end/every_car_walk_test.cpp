// Every car the demo folder's car screen offers (the player's own car and the extra car the main
// menu adds, Right from one to the next), each taken as a player takes it: the car screen shows
// the car's model turning over its name and gearbox word, clear of both, which tesseract reads
// on the game's own screenshot; the car raced on stage 1-2 with the accelerator held from the
// count-down leaves the start, is drawn as a car in its paints in the lower part of the view and
// turns with Left held. (The extra car once stood at the start as a wedge from the road to the
// horizon.)
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "menu_state/static_menus.hpp"
#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/demo/car_pictures.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace every_car_walk_test {

// The cars the folder's car screen offers, in its order: car 0 (the player's, the demo car) and
// the extra car 33 (the figures car); their names are texts 546 + n.
struct OfferedCar {
    std::uint32_t number;
    demo::CarPaint paint;
};
std::array<OfferedCar, 2> offered_cars() {
    const DemoFolder& demo = demo_folder();
    return {{{0, demo.car_paint}, {33, demo.figures_car_paint}}};
}
constexpr std::uint32_t first_car_name = 546;

// Where a text of the car screen lies: the stamp's ink box at its place (item n of menu 22 as its
// definition places it: a row's text centred on its place in typeface 40, a column's ending there
// in typeface 42), and a ring of 6 pixels round it.
struct TextBox {
    std::int32_t x0, y0, x1, y1;
};
std::optional<TextBox> item_box(std::uint32_t item, const std::string& text) {
    const menu::ItemDef& def = menu::static_menu(22).items[item - 1];
    const bool row = def.look == 4;
    const std::optional<TextStamp> stamp = stamp_text(text, row ? 40 : 42);
    if (!stamp) return std::nullopt;
    const auto width = static_cast<std::int32_t>(stamp->width);
    const std::int32_t x = (row ? def.box_x - width / 2 : def.text_x - width) + stamp->left,
                       y = (row ? def.box_y - 3 : def.text_y) + stamp->top;
    return TextBox{x - 6, y - 6, x + static_cast<std::int32_t>(stamp->width) + 6, y + static_cast<std::int32_t>(stamp->height) + 6};
}

// The car screen with the car's model turning above its texts: each of its paints over some of
// the picture above the texts, and neither paint on a text's box or its ring.
::testing::AssertionResult car_screen_shown(const ScreenGrab& shot, const OfferedCar& car) {
    const std::string name = demo_message_shown(first_car_name + car.number);
    const std::string gearing = demo_message_shown(543 + demo_gearing);
    constexpr PictureRect above{100, 150, 700, 500};
    const std::uint32_t first = paint_count(shot, above, car.paint[0], 24), second = paint_count(shot, above, car.paint[1], 24);
    if (first < 200 || second < 50)
        return ::testing::AssertionFailure() << "no model of car " << car.number << " over its texts: " << first << " and "
                                             << second << " pixels of its paints";
    for (const auto& [item, text] : {std::pair{1u, name}, std::pair{2u, gearing}}) {
        const std::optional<TextBox> box = item_box(item, text);
        if (!box) return ::testing::AssertionFailure() << text << " cannot be stamped";
        const PictureRect ring{static_cast<std::uint32_t>(box->x0), static_cast<std::uint32_t>(box->y0),
                               static_cast<std::uint32_t>(box->x1), static_cast<std::uint32_t>(box->y1)};
        const std::uint32_t over = paint_count(shot, ring, car.paint[0], 24, 1) + paint_count(shot, ring, car.paint[1], 24, 1);
        if (over != 0) return ::testing::AssertionFailure() << "the model covers " << over << " pixels of \"" << text << "\"'s box";
    }
    return ::testing::AssertionSuccess();
}

// The race's view with the car in it, painted: each of its paints over some of the view between
// the HUD's top and bottom rows, the painted box in the view's lower part (its top below the
// horizon's third of the view) and no wider than half the view.
::testing::AssertionResult car_in_view(const ScreenGrab& grab, const OfferedCar& car) {
    const PictureRect at = picture_of(grab);
    std::uint32_t first = 0, second = 0;
    std::uint32_t left = played_picture_width, right = 0, top = played_picture_height, bottom = 0;
    for (std::uint32_t y = 120; y < 580; y += 2)
        for (std::uint32_t x = 100; x < 700; x += 2) {
            const std::uint32_t pixel = grab.at(at.x0 + x, at.y0 + y) & 0xFFFFFF;
            const bool a = car_paint_at(pixel, car.paint[0], 24), b = car_paint_at(pixel, car.paint[1], 24);
            first += a ? 1 : 0;
            second += b ? 1 : 0;
            if (a || b) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const auto failed = [&](std::string_view what) {
        return ::testing::AssertionFailure() << "car " << car.number << ": " << what << " (" << first << " and " << second
                                             << " pixels of its paints from (" << left << ", " << top << ") to (" << right
                                             << ", " << bottom << "))";
    };
    if (first < 400 || second < 100) return failed("not drawn in its paints");
    if (top < played_picture_height / 3 || bottom < played_picture_height / 2) return failed("not in the view's lower part");
    if (right - left > played_picture_width / 2) return failed("wider than half the view");
    return ::testing::AssertionSuccess();
}

// Car 0's facing on the recording's check line of a clock: its two words as floats.
std::optional<std::pair<float, float>> facing_at(const std::string& log, std::uint32_t clock) {
    const std::size_t at = log.find(fmt::format("replay check: recording, clock {}:", clock));
    if (at == std::string::npos) return std::nullopt;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    const std::size_t from = line.find(" car 0 ");
    if (from == std::string::npos) return std::nullopt;
    std::uint32_t a = 0, b = 0;
    if (std::sscanf(line.c_str() + from, " car 0 %*8x speed %*8x gear %*d steering %*d facing %8x %8x", &a, &b) != 2)
        return std::nullopt;
    return std::pair{std::bit_cast<float>(a), std::bit_cast<float>(b)};
}

// The newest screenshot's words as tesseract reads them; empty when it reads none.
std::string screenshot_words(WalkedGame& run) {
    const std::vector<std::filesystem::path> shots = snapshot_files(run.folder.path());
    if (shots.empty()) return {};
    return run.game->tool_output({"tesseract", shots.back().string(), "stdout"}).value_or(std::string());
}

TEST(EveryCarWalk, EachCarTheCarScreenOffersIsShownClearOfItsNameAndRacesOnStageOneTwo) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    std::size_t rights = 0;
    for (const OfferedCar& car : offered_cars()) {
        SCOPED_TRACE(fmt::format("car {}", car.number));
        WALK(run.start());
        MenuWalk& walk = *run.walk;
        WALK(car_screen_from_main_menu(walk));
        for (std::size_t k = 0; k < rights; ++k) WALK(walk.move("Right"));
        ++rights;
        SHOT_SHOWS(car_screen, [&](const ScreenGrab& g) { return car_screen_shown(g, car); });
        const std::string words = screenshot_words(run);
        EXPECT_NE(words.find(demo_message_shown(first_car_name + car.number)), std::string::npos) << words;
        EXPECT_NE(words.find(demo_message_shown(543 + demo_gearing)), std::string::npos) << words;

        WALK(run.automatic_box_to("menu::select_stage_loop"));
        WALK(run.move_to_stage_two());
        WALK(walk.press("Return", sprint_chosen));
        WALK(walk.wait("race::load_stage: loaded"));
        WALK(walk.wait("replay check: recording, clock 1:"));
        WALK(walk.hold("Up"));
        // The grid holds the car until step 800: two seconds after the go it is well under way.
        WALK(walk.wait("replay check: recording, clock 1000:"));
        const CheckedCar gone = checked_car(run.log(), 1000, 0);
        ASSERT_TRUE(gone.read) << run.log();
        EXPECT_GT(gone.speed, 10.0f) << run.log();
        std::string why;
        const ScreenGrab view = run.game->grab_until([&](const ScreenGrab& g) { return static_cast<bool>(car_in_view(g, car)); });
        ASSERT_TRUE(view.present()) << run.log();
        EXPECT_TRUE(car_in_view(view, car));
        // Left held through the next check line turns the car away from its facing.
        WALK(walk.hold("Left"));
        WALK(walk.wait("replay check: recording, clock 2000:"));
        WALK(walk.release("Left"));
        WALK(walk.release("Up"));
        const auto before = facing_at(run.log(), 1000), after = facing_at(run.log(), 2000);
        ASSERT_TRUE(before && after) << run.log();
        EXPECT_GT(std::max(std::fabs(after->first - before->first), std::fabs(after->second - before->second)), 0.05f)
            << run.log();
        EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
        run.game->stop();
    }
}

}  // namespace every_car_walk_test
}  // namespace zelk::test
