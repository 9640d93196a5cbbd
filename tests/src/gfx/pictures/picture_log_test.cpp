/*
 * Checks the two lines that log_picture_extraction adds to the game log, one with the header
 * values and one with the picture description, both taken from the owner.
 */
#include <gtest/gtest.h>

#include "gfx/pictures/picture_log.hpp"
#include "logfile/game_log.hpp"
#include "picture_fixture.hpp"

namespace zelk::gfx::test_support {
namespace {

using PictureLogTest = PictureTest;

TEST_F(PictureLogTest, ExtractionLinesGoToTheGameLog) {
    std::filesystem::create_directories("var");
    logfile::set_log_enabled(true);
    logfile::set_log_level(1);
    logfile::start_log();
    owner.header_width = 320;
    owner.header_height = 0xFFFFFFFFu;
    owner.planes = 1;
    owner.picture = {320, 200, 8, 320, 1, 0};
    // The name ends at the zero byte, so junk is not logged. The height 0xFFFFFFFF is printed as
    // the signed -1, and colours are padded to eight digits.
    log_picture_extraction(std::string_view("font.pcx\0junk", 13), owner, false, 0xFF00FF, 0xABCDEF01);
    const Bytes text = dir.read("var/logfile.txt");
    const std::string got(text.begin(), text.end());
    EXPECT_NE(got.find("Extracting: PCX font.pcx 320 -1 8\r\n"), std::string::npos) << got;
    EXPECT_NE(got.find("Extracting: ALPHA 320 200 8 backdrop= 00FF00FF transparent= ABCDEF01\r\n"), std::string::npos)
        << got;
    logfile::set_log_enabled(false);
}

}  // namespace
}  // namespace zelk::gfx::test_support
