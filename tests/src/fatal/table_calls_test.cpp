#include "menu/table_calls/report_error.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

using ::testing::Contains;

// Each kind of error takes its own end, under the menu's name for the failed step.
TEST(TableCallsReport, ErrorKindsEndUnderTheStepName) {
    struct Case {
        Error error;
        int status;
        std::string line;
    };
    const Case cases[] = {
        // Outside a main menu's pick there is nowhere to go back to.
        {Error::recoverable("no work store"), 1, "standalone: ending: an error with nowhere to go back to: no work store"},
        {Error::bad_input("a wash of no rows"), 1,
         "standalone: ending: menu::table_calls: screens::service_area_frame refused: a wash of no rows"},
        {Error::fatal(0x80A19091, "no size"), 1,
         "menu::table_calls: screens::service_area_frame: raises fatal error 0x80a19091 no size"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const int status = test::run_in_child(dir.path(), [&] {
            menu::table_calls::report_error("screens::service_area_frame", c.error);
        });
        EXPECT_EQ(status, c.status) << c.line;
        EXPECT_THAT(test::read_lines(dir.path() / "zelk.log"), Contains(c.line));
    }
}

}  // namespace
}  // namespace zelk
