/*
 * Checks that expected texts stand at given places of a grabbed screen, by stamping each text in
 * its typeface and searching the grab for that stamp within a few pixels. The checks for one of
 * several texts, for a driver's name and for the stage card all go through the same search, and
 * stamps are kept for the whole run. A failed check reports which stretches of the pixel row there
 * are drawn, so that a shifted or different text can be told from an empty line. The row helpers
 * take coordinates within the game's picture and add the picture's corner in the grab themselves.
 */
#include "zelk/test/screen_checks.hpp"

#include <fmt/format.h>

#include <map>
#include <utility>
#include <vector>

#include "records/stages_store.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace {

// Stamps are drawn once a test program: the fonts are the same every time.
const TextStamp* stamp_of(const std::string& text, std::uint32_t face, std::string& why) {
    static std::map<std::pair<std::string, std::uint32_t>, std::optional<TextStamp>> stamps;
    // A new key starts with an empty optional. A text that cannot be stamped keeps it, so the
    // stamping is not tried again.
    auto [at, fresh] = stamps.try_emplace({text, face});
    if (fresh) at->second = stamp_text(text, face, &why);
    // The pointer stays good for the rest of the run: a std::map does not move its elements when
    // others are added.
    return at->second ? &*at->second : nullptr;
}

}  // namespace

::testing::AssertionResult texts_shown(const ScreenGrab& shot, std::initializer_list<ExpectedText> texts) {
    // Stops at the first text that is missing, so the failure names that one alone.
    for (const ExpectedText& expected : texts) {
        std::string why;
        const TextStamp* stamp = stamp_of(expected.text, expected.face, why);
        if (!stamp) return ::testing::AssertionFailure() << "\"" << expected.text << "\" cannot be stamped: " << why;
        const auto width = static_cast<std::int32_t>(stamp->width);
        // x is where the ink should begin. A right-aligned text 40 wide at 529 begins at 489; a
        // centred one 41 wide at 614 begins at 594, as the half is rounded down. Otherwise the
        // stamp's own left offset is added to the given place.
        const std::int32_t x = expected.align == TextAlign::right    ? expected.x - width
                               : expected.align == TextAlign::centre ? expected.x - width / 2
                                                                     : expected.x + stamp->left;
        // A centred text of an odd width may fall a pixel either way.
        const std::int32_t slack = expected.slack + (expected.align == TextAlign::centre ? 1 : 0);
        const std::int32_t y = expected.y + stamp->top;
        // With no slack the bounds are x to x + 1 and y to y + 1. The extra pixel of a centred
        // text widens the search sideways, not up or down.
        if (!find_stamp(shot, *stamp, x - slack, x + slack + 1, y - expected.slack, y + expected.slack + 1, expected.followed,
                        expected.preceded))
            return ::testing::AssertionFailure()
                   << fmt::format("\"{}\" (typeface {}) is not at ({}, {}) ({} x {} inked from ({}, {})); the line there: {}",
                                  expected.text, expected.face, expected.x, expected.y, stamp->width, stamp->height, x, y,
                                  line_runs(shot, static_cast<std::uint32_t>(std::max(y, 0) + 1)));
    }
    return ::testing::AssertionSuccess();
}

// Returns the first text, in the order of k, that is found at the place. The text that `place`
// comes with is overwritten, so callers may leave it empty. A text that cannot be stamped counts
// as not shown.
std::optional<std::string> shown_one_of(const ScreenGrab& shot, std::size_t count,
                                        const std::function<std::string(std::size_t)>& text_of, ExpectedText place) {
    for (std::size_t k = 0; k < count; ++k) {
        place.text = text_of(k);
        if (texts_shown(shot, {place})) return place.text;
    }
    return std::nullopt;
}

std::string driver_name(std::size_t k) { return demo_message_shown(static_cast<std::uint32_t>(first_driver_name + k)); }

::testing::AssertionResult driver_name_shown(const ScreenGrab& shot, ExpectedText place) {
    if (shown_one_of(shot, driver_name_count, driver_name, place)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("no computer driver's name (typeface {}) at ({}, {}); the line there: {}",
                                                        place.face, place.x, place.y,
                                                        line_runs(shot, static_cast<std::uint32_t>(std::max(place.y, 0) + 1)));
}

// Lists the drawn stretches of a row as half-open ranges: pixels 10 to 14 and 20 give "[10, 15)
// [20, 21) ". The row's leftmost pixel is taken as the backdrop, so the result means little where
// something is drawn over that pixel.
std::string line_runs(const ScreenGrab& shot, std::uint32_t y) {
    const PictureRect picture = picture_of(shot);
    const std::uint32_t backdrop = shot.at(picture.x0, picture.y0 + y);
    std::string runs;
    std::uint32_t start = 0;
    bool in = false;
    // Goes one step past the last column, where `drawn` is false without reading a pixel, so that
    // a run reaching the right edge is closed and listed too.
    for (std::uint32_t x = 0; x <= played_picture_width; ++x) {
        const bool drawn = x < played_picture_width && shot.at(picture.x0 + x, picture.y0 + y) != backdrop;
        if (drawn && !in) start = x;
        if (!drawn && in) runs += fmt::format("[{}, {}) ", start, x);
        in = drawn;
    }
    return runs;
}

bool line_drawn(const ScreenGrab& shot, std::uint32_t y, std::uint32_t x0, std::uint32_t x1) {
    const PictureRect picture = picture_of(shot);
    // The backdrop is taken from the picture's first column, not from x0, so a range lying wholly
    // inside a drawn bar still counts as drawn.
    const std::uint32_t backdrop = shot.at(picture.x0, picture.y0 + y);
    for (std::uint32_t x = x0; x < x1; ++x)
        if (shot.at(picture.x0 + x, picture.y0 + y) != backdrop) return true;
    return false;
}

::testing::AssertionResult stage_card_texts_shown(const ScreenGrab& shot) {
    constexpr auto right = TextAlign::right;
    // The card's two texts, which the built-in stage tables name: the first rally's one-line text
    // (typeface 15) and one of the stage numbers' long texts (typeface 2).
    namespace texts = records::built_in_texts;
    const auto long_text = [](std::size_t k) { return demo_message_shown(texts::first_long_text + static_cast<std::uint32_t>(k)); };
    // Any of the six long texts will do, so the check does not depend on which stage the card is
    // for.
    if (!shown_one_of(shot, 6, long_text, {"", 2, 408, 445}))
        return ::testing::AssertionFailure() << "no stage's long text at (408, 445); the line there: " << line_runs(shot, 446);
    // The stage's start, the time of day of one of a rally's six stages: the built-in tables start
    // the first at 9:00 and each next one 40 minutes later.
    const auto start = [](std::size_t k) {
        // For k = 3 this is 540 + 120 = 660 minutes, shown as "11:00"; k = 0 gives "9:00", its
        // hour without a leading zero.
        const std::size_t minutes = 9 * 60 + 40 * k;
        return fmt::format("{}:{:02}", minutes / 60, minutes % 60);
    };
    if (!shown_one_of(shot, 6, start, {"", 15, 533, 209}))
        return ::testing::AssertionFailure() << "no stage's start at (533, 209); the line there: " << line_runs(shot, 210);
    // These texts must all be there whichever stage is shown. Those aligned right end at x 529 or
    // 696; the start time checked above begins at 533, just after the one that ends at 529 in the
    // same row.
    return texts_shown(shot, {{demo_message_shown(texts::first_line_text), 15, 408, 390},
                              {demo_message_shown(845), 16, 529, 209, right},
                              {demo_message_shown(846), 16, 696, 209, right},
                              {demo_message_shown(854), 16, 529, 232, right},
                              {demo_message_shown(847), 16, 696, 232, right},
                              {demo_message_shown(837), 16, 614, 263, TextAlign::centre},
                              {demo_message_shown(838), 16, 529, 288, right},
                              {demo_message_shown(839), 16, 696, 288, right},
                              {demo_message_shown(840), 16, 529, 311, right},
                              {demo_message_shown(841), 16, 696, 311, right},
                              {demo_message_shown(852), 16, 614, 342, TextAlign::centre},
                              {demo_message_shown(853), 16, 529, 367, right},
                              {demo_message_shown(850), 16, 696, 367, right}});
}

}  // namespace zelk::test
