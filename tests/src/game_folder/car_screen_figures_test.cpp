// The car figures screen in a real run (the information screen's first item), walked from the
// main menu with real keys: its pages show the car's own figures as the built-in descriptions give
// them, clear of the car turning beside them, read by tesseract on the game's own screenshots: the
// power, the gearbox word, the drive word and the weight.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "game_data/cars_store.hpp"
#include "owners/owners.hpp"
#include "played_moves.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace car_screen_figures_test {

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

TEST(CarScreenFigures, EachOfferedCarsPagesShowItsPowerGearboxDriveAndWeight) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(at_options(walk));
    WALK(walk.move("Down"));
    WALK(walk.open("menu::information_loop"));
    WALK(walk.open("menu::car_specification_loop"));
    // The screen shows the car screens' extra car, car 33, whose name its first item shows. The
    // second item turns the pages: the engine's (power, gearbox), the chassis' (drive) and the
    // sizes' (weight), each figure clear of the turning car.
    constexpr std::uint32_t car = 33;
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    const std::string engine = shot_words(game, folder.path());
    EXPECT_NE(engine.find(demo_message_shown(546 + car)), std::string::npos) << engine;
    EXPECT_NE(engine.find(fmt::format("{} ", description_word(car, 5) / 10)), std::string::npos) << engine;
    EXPECT_NE(engine.find(demo_message_shown(description_word(car, 11))), std::string::npos) << engine;
    WALK(walk.move("Right"));
    const std::string chassis = shot_words(game, folder.path());
    EXPECT_NE(chassis.find(demo_message_shown(description_word(car, 12))), std::string::npos) << chassis;
    WALK(walk.move("Right"));
    const std::string sizes = shot_words(game, folder.path());
    EXPECT_NE(sizes.find(fmt::format("{} ", description_word(car, 27) / 10)), std::string::npos) << sizes;
    EXPECT_EQ(game.stop(), 0);
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
}

}  // namespace car_screen_figures_test
}  // namespace zelk::test
