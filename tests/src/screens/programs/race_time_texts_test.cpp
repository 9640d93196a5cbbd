// Race times put into the screens' text buffers and the tyre change's texts.
#include <gtest/gtest.h>

#include "hud/tyre/tyre_change_screen.hpp"
#include "strings/text_entries.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

// Checks how times in hundredths of a second become text: written into a buffer, shown as a gap to
// a reference time, and appended to a tyre change text. The setting that forces hours is tried in
// the buffer and tyre texts.
TEST(RaceTimeTexts, ATimeGoesIntoTheBufferWithItsEnd) {
    strings::LanguageOwner language;
    PlainBuffer<1024> buffer;
    // Old characters lie beyond the eight that are written, so without an ending zero the text
    // read back would run on into them.
    ASSERT_TRUE(buffer.write_at(0, std::string(20, 'z'), "a test's text").ok());
    ASSERT_TRUE(strings::race_time_into_buffer(language, buffer, 6'543).ok());
    EXPECT_EQ(*buffer.read_text(), "01:05.43");
    language.always_show_hours = 1;
    ASSERT_TRUE(strings::race_time_into_buffer(language, buffer, 6'543).ok());
    EXPECT_EQ(*buffer.read_text(), "00:01:05.43");
}

TEST(RaceTimeTexts, AGapShowsItsPlusUnderTenHours) {
    strings::LanguageOwner language;
    struct Case {
        std::uint32_t time;
        bool gap;
        std::uint32_t reference;
        const char* text;
    };
    // 9000 - 2457 is 6543, shown as +1:05.43, whereas a gap of zero shows the time itself. At
    // 3600000 the hours need two digits and the plus gives way.
    for (const Case c : {Case{6'543, false, 0, "01:05.43"}, Case{9'000, true, 9'000, "01:30.00"},
                         Case{9'000, true, 2'457, "+1:05.43"}, Case{3'600'000, true, 1, "+9:59:59.99"},
                         Case{3'600'001, true, 1, "10:00:00.00"}})
        EXPECT_EQ(strings::format::time_or_gap(language.always_show_hours, c.time, c.gap, c.reference), c.text) << c.time << " " << c.reference;
}

TEST(RaceTimeTexts, ATyreChangeTextWithItsTime) {
    EXPECT_EQ(race::tyre_change_text("Time ", true, 6'543, 0).value(), "Time 01:05.43");
    EXPECT_EQ(race::tyre_change_text("Time ", true, 6'543, 1).value(), "Time 00:01:05.43");
    EXPECT_EQ(race::tyre_change_text("Time ", true, 360'000, 0).value(), "Time 01:00:00.00");
    EXPECT_EQ(race::tyre_change_text("Time ", false, 6'543, 1).value(), "Time ");
    // 1015 characters and the eight of the time make 1023, which with the ending zero fills 1024
    // bytes; one more is refused.
    EXPECT_EQ(race::tyre_change_text(std::string(1015, 'x'), true, 6'543, 0).value().size(), 1023u);
    const auto refused = race::tyre_change_text(std::string(1016, 'x'), true, 6'543, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a tyre change text longer than the text buffer");
}

}  // namespace
}  // namespace zelk::screens
