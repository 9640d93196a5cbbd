// The Screens and Developers pages: the requests they leave for the menus' next frame, the launch
// choices and their ranges, the course search and the car's name.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "dev_window/pages/developers_page.hpp"
#include "dev_window/pages/owned_pages.hpp"
#include "dev_window/pages/screens_page.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/process_values.hpp"
#include "owners/owners.hpp"
#include "page_frame.hpp"
#include "zelk/test/freed_owners.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::dev_window {
namespace {

// The first of the six words a section may hold to have a table. They lie 3120 apart, so multiples
// 0 to 5 of that step are accepted and multiple 6 is already one past the end.
constexpr std::uint32_t first_table = 0x742CB0;

TEST(ScreensPage, ASectionHasATableOnlyAtOneOfTheSixTables) {
    struct Case {
        std::uint32_t word;
        bool table;
    };
    // The near misses each catch a different slip. 3121 lies between the first and last table, so
    // a range check alone would let it through. One step below the first and one past the last
    // have the right spacing, so a check of the spacing alone would let them through.
    for (const Case c : {Case{first_table, true}, Case{first_table + 3120 * 5, true}, Case{first_table + 3120 * 6, false},
                         Case{first_table + 3121, false}, Case{first_table - 3120, false}, Case{0, false}})
        EXPECT_EQ(section_has_table(c.word), c.table) << std::hex << c.word;
}

TEST(ScreensPage, APressStoresItsRequestInPlaceOfTheLast) {
    PageFrame page;
    ASSERT_TRUE(page.made());
    std::array<std::uint32_t, 6> words = menu::initial_section_tables;
    // Spoils the sixth word with the value one step past the last table. Index 5 is drawn as
    // Section 6, because the labels count from one.
    words[5] = first_table + 3120 * 6;
    std::atomic<std::uint32_t> request{0};
    const auto draw = [&] { draw_screens_page(words, request); };
    const std::string text = page.frame(draw);
    EXPECT_NE(text.find("Section 6: no table"), std::string::npos) << text;
    EXPECT_NE(text.find("Section 5"), std::string::npos) << text;
    page.press({"Section 5"}, draw);
    // The request is the number on the label, 5, and not the array index 4.
    EXPECT_EQ(request.load(), 5u);
    page.press({"Car specifications"}, draw);
    // Nothing took the 5 in between, so the second press has written over it. 100 lies clear of
    // the section numbers 1 to 6.
    EXPECT_EQ(request.load(), 100u);
}

// Draws the page without any owners. The three lambdas read the fixture's members when the page
// calls them, so a test can change a course word, the car's name or the search result between two
// frames.
class DevelopersPage : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(page.made()); }
    // Made anew for each frame, while the request word stays the fixture's own, so what a press
    // stores can be read from it afterwards.
    DevelopersInputs inputs() {
        return {choices, request, [this](std::uint32_t course) { return present[course]; },
                [this](std::uint32_t) { return car_name; }, [this] { return found; }};
    }
    std::string draw() {
        return page.frame([&] { draw_developers_page(inputs()); });
    }
    std::string press(const char* label) {
        return page.press({label}, [&] { draw_developers_page(inputs()); });
    }

    PageFrame page;
    race::dev_launch::DevLaunchChoices choices;
    std::atomic<std::uint32_t> request{0};
    // One word for each course from 0 to 99, all zero at first, so no course counts as found until
    // a test sets its word. The index is not checked, so a course above 99 would read past the
    // array.
    std::array<std::uint32_t, 100> present{};
    std::string car_name = "Sprinter";
    // What the course search answers when its button is pressed. A test puts an error here to make
    // the search fail.
    Status found = ok();
};

TEST(DeveloperChoices, AllNaughtAtTheStart) {
    const race::dev_launch::DevLaunchChoices c;
    EXPECT_EQ(c.course, 0u);
    EXPECT_EQ(c.gears, 0u);
    EXPECT_EQ(c.car, 0u);
}

TEST(DeveloperChoices, ADraggedValueIsHeldToItsRange) {
    struct Case {
        std::int32_t value;
        std::uint32_t most, stored;
    };
    // The dragged value is signed: -1 must become 0, where a plain turn to unsigned would make it
    // 4294967295 and then hold it to 99. The pair 6 and 5 with a most of 5 shows that the limit
    // itself is allowed.
    for (const Case c : {Case{-1, 99, 0}, Case{-2000000000, 99, 0}, Case{100, 99, 99}, Case{42, 99, 42},
                         Case{34, 33, 33}, Case{6, 5, 5}, Case{5, 5, 5}})
        EXPECT_EQ(clamp_choice(c.value, c.most), c.stored) << c.value << " of " << c.most;
}

TEST_F(DevelopersPage, CourseTwentyIsATestCourseAndTwentyOneHasTheButton) {
    choices.course = 20;
    std::string text = draw();
    EXPECT_NE(text.find("f1: a test course: cannot be raced"), std::string::npos) << text;
    EXPECT_NE(text.find("not found (or not looked for)"), std::string::npos) << text;
    choices.course = 21;
    // Any course other than 0 counts as present by its own word, so course 21 is set here while 20
    // was left at zero for the first frame.
    present[21] = 1;
    text = draw();
    EXPECT_EQ(text.find("cannot be raced"), std::string::npos) << text;
    EXPECT_NE(text.find("present"), std::string::npos) << text;
    press("f1: test current course");
    EXPECT_EQ(request.load(), 1u);
}

// The request is one word and not a queue. With no reader between the two presses, the 3 is lost
// and the 4 remains.
TEST_F(DevelopersPage, TheLastButtonPressedBeforeTheMenusTakeItStays) {
    press("credits race");
    EXPECT_EQ(request.load(), 3u);
    press("last replay");
    EXPECT_EQ(request.load(), 4u);
}

TEST_F(DevelopersPage, AFailedCourseSearchIsLogged) {
    test::ProgramLog log;
    // Set before the press, because the search runs while the pressed frame is drawn and its error
    // goes straight to the log.
    found = Error::bad_input("no course paths");
    press("Find the courses");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"debug: find the courses: BadInput(\"no course paths\")"}));
}

TEST(DeveloperCarNames, ANameFillsItsTwentyFourBytesAtMost) {
    // Exactly 24 letters fill the room and are kept whole, with no byte held back for an ending
    // zero. The 26 letters of the next case lose Y and Z.
    EXPECT_EQ(car_name_text("ABCDEFGHIJKLMNOPQRSTUVWX"), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(car_name_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMNOPQRSTUVWX");
    // The length is given so that the view holds the zero byte and the text after it. Made from
    // the bare literal, the view would end at Rally by itself and the cut would go untested.
    EXPECT_EQ(car_name_text(std::string_view("Rally\0car", 9)), "Rally");
    // 0xFF cannot occur in UTF-8, so it becomes the replacement character U+FFFD, three bytes
    // long. The literal is split because B would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ(car_name_text("A\xFF" "B"), "A\xEF\xBF\xBD" "B");
}

// The pages over the owners: the Developers page edits the launch's own choices and stores the
// request the menus' frame hook takes; the Screens page reads the menus' section tables.
TEST(OwnedPages, ThePagesStoreIntoTheMenusRequestWords) {
    PageFrame page;
    ASSERT_TRUE(page.made());
    const std::unique_ptr<Owners> built = test::built_owners();
    Owners& owners = *built;
    menu::DevRequests& requests = menu::dev_requests();
    // These words belong to the whole process, so a request left by an earlier test is cleared
    // before the first press.
    requests.tool.store(0);
    requests.screen.store(0);
    race::dev_launch::dev_launch_choices().course = 30;
    const std::string text = page.frame([&] { draw_owned_page(developers_page_number, owners); });
    EXPECT_NE(text.find("not found (or not looked for)"), std::string::npos) << text;
    page.press({"credits race"}, [&] { draw_owned_page(developers_page_number, owners); });
    // The exchange takes the request and leaves zero, so the next check cannot pass on an old
    // value.
    EXPECT_EQ(requests.tool.exchange(0), 3u);
    page.press({"f1: test current course"}, [&] { draw_owned_page(developers_page_number, owners); });
    // The button stores its request even though course 30 was shown as not found.
    EXPECT_EQ(requests.tool.exchange(0), 1u);
    page.press({"Section 2"}, [&] { draw_owned_page(screens_page_number, owners); });
    EXPECT_EQ(requests.screen.exchange(0), 2u);
    // The choices outlive this test, so course 30 is put back to the starting values for the tests
    // that follow.
    race::dev_launch::dev_launch_choices() = {};
}

}  // namespace
}  // namespace zelk::dev_window
