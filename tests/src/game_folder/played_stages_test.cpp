// The stage screens in a real run: the built game on a virtual X display in the demo folder, real
// keys from the main menu through the options to the information screen's course viewer (the
// stage choice's card and the stage's best time beside its record holder over the stage's map),
// its best times view (the stage's rows from the folder's best-times file, each with its driver's
// flag and car's badge), the best scores view, the car figures screen's turning car, its pages and
// its slideshow (the folder's slide of the car).
// The card's texts, the best times' and best scores' rows and the figures' labels are found on the
// game's own screenshots; the car figures pages' figures are read there by tesseract.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "game_data/cars_store.hpp"
#include "owners/owners.hpp"
#include "played_moves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace played_stages_test {

// The folder's slide of the figures car, its sides side by side: each of the car's two paint
// colours over a twentieth of the picture and more (every tenth pixel each way).
bool slide_shown(const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    const auto& paint = demo_folder().figures_car_paint;
    std::uint32_t first = 0, second = 0;
    for (std::uint32_t y = at.y0; y < at.y1; y += 10)
        for (std::uint32_t x = at.x0; x < at.x1; x += 10) {
            const std::uint32_t pixel = grab.at(x, y) & 0xFFFFFF;
            first += car_paint_at(pixel, paint[0], 3) ? 1 : 0;
            second += car_paint_at(pixel, paint[1], 3) ? 1 : 0;
        }
    const std::uint32_t twentieth = (played_picture_width / 10) * (played_picture_height / 10) / 20;
    return first > twentieth && second > twentieth;
}

// The car figures screen's car, painted with its pictures: each of its two paint colours (its
// pictures' squares, a step or so off through the frame's colours) over some 40 points of the
// picture's right half above the figures' footer (x 400 to 800, y 100 to 480, every fifth
// pixel), however far the carousel had turned when the main menu was left.
bool car_drawn(const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    const auto& paint = demo_folder().figures_car_paint;
    std::uint32_t first = 0, second = 0;
    for (std::uint32_t y = at.y0 + 100; y < at.y0 + 480; y += 5)
        for (std::uint32_t x = at.x0 + 400; x < at.x0 + 800; x += 5) {
            const std::uint32_t pixel = grab.at(x, y) & 0xFFFFFF;
            first += car_paint_at(pixel, paint[0], 3) ? 1 : 0;
            second += car_paint_at(pixel, paint[1], 3) ? 1 : 0;
        }
    return first > 40 && second > 20;
}

// A driver's flag and a car's badge where a table's row puts them (glyphs drawn at x and y of the
// picture): the flag's box mostly inked (a sprite without its picture inks its key pixel alone),
// the badge's plate (a third of its box or more) in the first paint of one of the folder's car models.
::testing::AssertionResult emblems_shown(const ScreenGrab& shot, std::uint32_t flag_x, std::uint32_t badge_x,
                                         std::uint32_t y) {
    const PictureRect at = picture_of(shot);
    std::uint32_t flag = 0;
    for (std::uint32_t row = y - 3; row < y + demo::flag_height + 7; ++row)
        for (std::uint32_t x = flag_x - 2; x < flag_x + demo::flag_width + 4; ++x)
            flag += any_ink(shot.at(at.x0 + x, at.y0 + row)) ? 1 : 0;
    if (flag * 5 < demo::flag_width * demo::flag_height * 4)
        return ::testing::AssertionFailure() << "no flag at x " << flag_x << ", y " << y << ": " << flag
                                             << " pixels inked";
    const PictureRect badge{badge_x - 2, y - 3, badge_x + demo::badge_width + 4, y + demo::badge_height + 7};
    std::uint32_t painted = 0;
    for (const demo::CarPaint& paint : demo_car_paints())
        painted = std::max(painted, paint_count(shot, badge, paint[0], 3, 1));
    if (painted * 3 < demo::badge_width * demo::badge_height)
        return ::testing::AssertionFailure() << "no badge at x " << badge_x << ", y " << y << ": " << painted
                                             << " pixels in a car's paint";
    return ::testing::AssertionSuccess();
}

// The ten ranked rows of the best times and best scores views of the folder's defaults: from y
// 240, 25 apart, each its place ending at x 200 and a computer driver's name from x 240 (one of
// texts 1445 to 1624 of the demo language), and, on the scores' view, its score from x 540.
::testing::AssertionResult ranked_rows_shown(const ScreenGrab& shot, bool scores) {
    for (std::int32_t row = 0; row < 10; ++row) {
        const std::int32_t y = 240 + 25 * row;
        if (auto shown = texts_shown(shot, {{std::to_string(row + 1), 16, 200, y, TextAlign::right}}); !shown)
            return shown << " (row " << row << ")";
        if (auto named = driver_name_shown(shot, {"", 15, 240, y}); !named) return named << " (row " << row << ")";
        if (scores && !line_drawn(shot, static_cast<std::uint32_t>(y) + 1, 540, 560))
            return ::testing::AssertionFailure() << "no score on row " << row << ": " << line_runs(shot, static_cast<std::uint32_t>(y) + 1);
    }
    return ::testing::AssertionSuccess();
}

// The best times view: its rows, each with its driver's flag at x 210 and car's badge at x 460,
// and the record line at y 497: its label (text 418) ending at x 322, the holder's flag at x 335,
// name from x 370 and badge at x 549.
::testing::AssertionResult best_times_shown(const ScreenGrab& shot) {
    if (auto rows = ranked_rows_shown(shot, false); !rows) return rows;
    for (std::uint32_t row = 0; row < 10; ++row)
        if (auto emblems = emblems_shown(shot, 210, 460, 240 + 25 * row); !emblems)
            return emblems << " (row " << row << ")";
    if (auto emblems = emblems_shown(shot, 335, 549, 497); !emblems) return emblems << " (the record line)";
    if (auto label = texts_shown(shot, {{demo_message_shown(418), 26, 322, 497, TextAlign::right}}); !label) return label;
    return driver_name_shown(shot, {"", 15, 370, 497});
}

// The best scores view: its rows with their scores.
::testing::AssertionResult best_scores_shown(const ScreenGrab& shot) { return ranked_rows_shown(shot, true); }

// Whether the turning car (either of its paint colours, which no text colour of the folder's
// fonts comes near) reaches a label's box or the ring round it, from x0 to x 620: its stamp's rows
// drawn at y, and a row above and below.
bool car_on_line(const ScreenGrab& shot, const TextStamp& stamp, std::int32_t x0, std::int32_t y) {
    const PictureRect at = picture_of(shot);
    const auto& paint = demo_folder().figures_car_paint;
    const std::int32_t top = y + stamp.top - 1, bottom = y + stamp.top + static_cast<std::int32_t>(stamp.height) + 1;
    for (std::int32_t row = top; row < bottom; ++row)
        for (std::int32_t x = x0; x < 620; ++x) {
            const std::uint32_t pixel =
                shot.at(at.x0 + static_cast<std::uint32_t>(x), at.y0 + static_cast<std::uint32_t>(row)) & 0xFFFFFF;
            if (car_paint_at(pixel, paint[0], 24) || car_paint_at(pixel, paint[1], 24)) return true;
        }
    return false;
}

// How far a blank moves the pen in typeface `face`: the width it adds between two letters.
std::int32_t blank_advance(std::uint32_t face) {
    const std::optional<TextStamp> spaced = stamp_text("H H", face), close = stamp_text("HH", face);
    return spaced && close ? static_cast<std::int32_t>(spaced->width) - static_cast<std::int32_t>(close->width) : 0;
}

// The car figures' second page: its seven labels (texts 591 to 597) ending at x 580 (the demo
// language's end in a blank, which inks nothing), each value drawn from there on; a line the
// turning car reaches is not looked at, and at least three are.
::testing::AssertionResult figure_labels_shown(const ScreenGrab& shot) {
    constexpr std::int32_t rows[] = {266, 289, 335, 358, 381, 404, 427};
    std::size_t looked = 0;
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        std::string text = demo_message_shown(static_cast<std::uint32_t>(591 + k));
        std::int32_t end = 580;
        for (; text.ends_with(' '); text.pop_back()) end -= blank_advance(16);
        ExpectedText label{text, 16, end, rows[k], TextAlign::right};
        label.followed = true;
        std::string why;
        const std::optional<TextStamp> stamp = stamp_text(label.text, label.face, &why);
        if (!stamp) return ::testing::AssertionFailure() << label.text << " cannot be stamped: " << why;
        if (car_on_line(shot, *stamp, label.x - static_cast<std::int32_t>(stamp->width) - 2, rows[k])) continue;
        ++looked;
        if (auto shown = texts_shown(shot, {label}); !shown) return shown;
        if (!line_drawn(shot, static_cast<std::uint32_t>(rows[k]) + 1, 581, 800))
            return ::testing::AssertionFailure() << "no value after label " << 591 + k;
    }
    if (looked < 3) return ::testing::AssertionFailure() << "the car reaches " << std::size(rows) - looked << " of the labels' lines";
    return ::testing::AssertionSuccess();
}

// Word w of car n's built-in description.
std::uint32_t description_word(std::uint32_t car, std::size_t w) {
    static const std::unique_ptr<Owners> owners = [] {
        auto made = std::make_unique<Owners>(owners::construct_owners());
        cars_store::give_cars_their_default_descriptions(*made);
        return made;
    }();
    std::uint32_t value = 0;
    std::memcpy(&value, owners->players->cars.at(car).data() + 4 * w, 4);
    return value;
}

// The newest screenshot's words as tesseract reads them (empty when it reads none), on one line.
std::string shot_words(PlayedGame& game, const std::filesystem::path& folder) {
    std::string why;
    if (!snapshot(game, folder, &why)) return "no screenshot: " + why;
    const std::vector<std::filesystem::path> shots = snapshot_files(folder);
    std::string words = game.tool_output({"tesseract", shots.back().string(), "stdout"}).value_or(std::string());
    for (char& c : words)
        if (c == '\n') c = ' ';
    return words;
}

// The words of shots taken one after another until one reads every text `wanted` (up to four):
// the small figures beside a turning car are read whole at most of its angles, a slow run's shot
// may catch one where the reader joins a line to the car's edge.
std::string shot_words_holding(PlayedGame& game, const std::filesystem::path& folder,
                               std::initializer_list<std::string> wanted) {
    std::string words;
    for (int shot = 0; shot < 4; ++shot) {
        words = shot_words(game, folder);
        if (std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return words.find(w) != std::string::npos; }))
            break;
    }
    return words;
}

// The built game in the demo folder on a virtual display, walked to the information screen; the
// test skips without a display.
#define AT_INFORMATION(display, folder, game, walk)                                                  \
    VirtualDisplay display{"1024x768x24"};                                                           \
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();               \
    TempDir folder;                                                                                  \
    write_folder(folder.path(), demo_folder());                                                      \
    PlayedGame game(display, folder.path(), {});                                                     \
    MenuWalk walk(game);                                                                             \
    WALK(at_information(walk))

TEST(PlayedStages, TheCourseViewerAndTheBestTimesViewShowTheStage) {
    AT_INFORMATION(display, folder, game, walk);
    WALK(walk.move("Down"));
    WALK(walk.open("menu::view_courses_loop"));
    const ScreenGrab courses = game.grab_until(stage_choice_shown);
    ASSERT_TRUE(courses.present()) << game.log();
    // The game's own screenshot of the viewer shows the card's texts where the screen puts them.
    const auto shot_shows = [&](const auto& check) {
        std::string why;
        const auto shot = snapshot_until(game, folder.path(), [&](const ScreenGrab& g) { return static_cast<bool>(check(g)); }, &why);
        if (!shot) return ::testing::AssertionFailure() << why << "\n" << game.log();
        return check(*shot);
    };
    EXPECT_TRUE(shot_shows(stage_card_texts_shown));

    WALK(walk.back("menu::information_loop"));
    WALK(walk.move("Down"));
    WALK(walk.open("menu::view_best_times_loop"));
    // The stage's rows from y 240, 25 apart, and the holder's line at y 497.
    const ScreenGrab times = game.grab_until([](const ScreenGrab& grab) {
        return picture_lines_inked(grab, 150, 260, {240, 265}) && picture_lines_inked(grab, 250, 400, {497});
    });
    ASSERT_TRUE(times.present()) << game.log();
    EXPECT_TRUE(shot_shows(best_times_shown));

    // The best scores view, the next item: the default scores' rows.
    WALK(walk.back("menu::information_loop"));
    WALK(walk.move("Down"));
    WALK(walk.open("menu::view_best_scores_loop"));
    EXPECT_TRUE(shot_shows(best_scores_shown));
    WALK(walk.back("menu::information_loop"));
    // The car figures screen (the information screen's first item) opens on its car's first page
    // (the description's line at y 213), draws its car, and its second item turns the pages: the
    // second page's seven rows from y 266, then the third page's first and last rows.
    for (int k = 0; k < 3; ++k) WALK(walk.move("Up"));
    WALK(walk.open("menu::car_specification_loop"));
    const auto page_shown = [&](std::uint32_t x0, std::uint32_t x1, std::initializer_list<std::uint32_t> rows) {
        return game.grab_until([&](const ScreenGrab& grab) { return picture_lines_inked(grab, x0, x1, rows); }).present();
    };
    ASSERT_TRUE(page_shown(420, 560, {213})) << game.log();
    // Right from the player's car, where the screen opens, to the folder's figures car: a box
    // painted with the car's pictures, squares of its two colours, which turns in the picture's
    // right half, over the page's backdrop.
    WALK(walk.move("Right"));
    ASSERT_TRUE(game.grab_until(car_drawn).present()) << game.log();
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    ASSERT_TRUE(page_shown(540, 640, {266, 289, 335, 358, 381, 404, 427})) << game.log();
    EXPECT_TRUE(shot_shows(figure_labels_shown));
    WALK(walk.move("Right"));
    ASSERT_TRUE(page_shown(540, 640, {243, 396})) << game.log();
    // Down past the passed-over item to the car's slideshow.
    WALK(walk.move("Down"));
    WALK(walk.open("menu::slideshow_loop"));
    const ScreenGrab slide = game.grab_until(slide_shown);
    ASSERT_TRUE(slide.present()) << game.log();
    EXPECT_EQ(game.stop(), 0);
    // No screen refused its drawing and nothing was reported fatal.
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
}

// The car figures screen (the information screen's first item) shows the car screens' extra car's
// own figures as the built-in descriptions give them, clear of the car turning beside them: the
// power, the gearbox word, the drive word and the weight.
TEST(CarScreenFigures, TheFiguresPagesShowTheCarsPowerGearboxDriveAndWeight) {
    AT_INFORMATION(display, folder, game, walk);
    WALK(walk.open("menu::car_specification_loop"));
    // The screen opens on the player's car (car 0), Right on its first item turns to the car
    // screens' extra car, car 33, whose name that item shows. The second item turns the pages: the
    // engine's (power, gearbox), the chassis' (drive) and the sizes' (weight), each figure clear of
    // the turning car.
    constexpr std::uint32_t car = 33;
    WALK(walk.move("Right"));
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    const std::string name = demo_message_shown(546 + car), power = fmt::format("{} ", description_word(car, 5) / 10),
                      gearbox = demo_message_shown(description_word(car, 11)), drive = demo_message_shown(description_word(car, 12)),
                      weight = fmt::format("{} ", description_word(car, 27) / 10);
    const std::string engine = shot_words_holding(game, folder.path(), {name, power, gearbox});
    EXPECT_NE(engine.find(name), std::string::npos) << engine;
    EXPECT_NE(engine.find(power), std::string::npos) << engine;
    EXPECT_NE(engine.find(gearbox), std::string::npos) << engine;
    WALK(walk.move("Right"));
    const std::string chassis = shot_words_holding(game, folder.path(), {drive});
    EXPECT_NE(chassis.find(drive), std::string::npos) << chassis;
    WALK(walk.move("Right"));
    const std::string sizes = shot_words_holding(game, folder.path(), {weight});
    EXPECT_NE(sizes.find(weight), std::string::npos) << sizes;
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
}

}  // namespace played_stages_test
}  // namespace zelk::test
