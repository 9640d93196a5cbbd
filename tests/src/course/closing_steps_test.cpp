/*
 * Checks two late steps of a level load: laying the lights file over the light table and copying
 * it into the car models, and finding the finish object among the loaded slots. The tests set the
 * tables or slots by hand, run one step and read the bytes or the number it leaves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level_fixture.hpp"
#include "race/level/finish_level_load.hpp"
#include "race/level/lights_data.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;

class ClosingSteps : public test::LevelTest {
  protected:
    std::uint8_t light_byte(std::size_t at) { return owner_course::course::read(*session)->u8(at); }
    // A model's light record lies right behind its row inside the model's own block.
    std::uint8_t model_light_byte(std::size_t model, std::size_t at) {
        return session::read(session->car_models)
            ->u8(model * blocks::car_model_size + blocks::car_model_row_size + at);
    }
};

TEST_F(ClosingSteps, TheLightsFileLiesOverTheTableWhichIsCopiedIntoTheCarModels) {
    // The fill of 0x55 tells bytes kept from the table apart from the file's 0x07.
    owner_course::course::write(*session)->fill(0, course_cell::light_table_size, 0x55);
    ASSERT_TRUE(load_lights_data(*session).ok()) << "no file: the table as it stands";
    EXPECT_EQ(model_light_byte(33, course_cell::light_record_size - 1), 0x55);

    // The file covers record 0 and two bytes of record 1. Model 1 takes record 1, so its bytes 0
    // and 1 change and byte 2 keeps 0x55.
    dir.write("files/s/data/ldata", std::vector<std::uint8_t>(course_cell::light_record_size + 2, 0x07));
    ASSERT_TRUE(load_lights_data(*session).ok());
    EXPECT_EQ(light_byte(course_cell::light_record_size + 1), 0x07);
    EXPECT_EQ(light_byte(course_cell::light_record_size + 2), 0x55) << "past a shorter file";
    EXPECT_EQ(model_light_byte(0, 0), 0x07);
    EXPECT_EQ(model_light_byte(1, 1), 0x07);
    EXPECT_EQ(model_light_byte(1, 2), 0x55);

    auto name = session->tables.file_name(initial_data::FileNameField::stage_data);
    // Filling the whole field leaves no terminating zero, which is an error, unlike a missing
    // file.
    std::fill(name.begin(), name.end(), std::uint8_t{'x'});
    EXPECT_EQ(load_lights_data(*session).error().text, "a text with no end in its allocation");
}

TEST_F(ClosingSteps, TheFinishObjectIsFoundBy122ThenBy121) {
    struct Case {
        std::vector<std::pair<std::size_t, std::int32_t>> loaded;
        std::uint32_t want;
    };
    // The result is the slot plus one, with 0 for none. In the first case 122 in slot 9 wins over
    // 121 in slot 3 and gives 10; of two equal numbers the lower slot wins.
    const Case cases[] = {{{{3, 121}, {9, 122}}, 10}, {{{3, 121}}, 4}, {{}, 0}, {{{0, 122}, {1, 122}}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        scene->objects.slot_numbers.fill(-1);
        for (const auto& [slot, number] : c.loaded) scene->objects.slot_numbers[slot] = number;
        finish_level_load(*session, *scene);
        EXPECT_EQ(race::owner_shared::settings::read(*session)->u32(rs::finish_object), c.want);
    }
    EXPECT_NE(game_log().find("LOADLEVEL_INIT : finis\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zelk::race
