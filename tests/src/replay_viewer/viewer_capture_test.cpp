// The viewer's capture of the marked part: the period from the key or the kept rate (moved into
// 1..100 and written back), the capture folder made, the picture series on with the record's
// pattern while the part plays and off after it, also when the play fails.
#include "menu/replay_viewer/viewer_capture.hpp"
#include "race/viewer/play_runs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelk::menu::replay_viewer {
namespace {

namespace vs = race::viewer_screen_store;

// Stands in for the viewer around a capture and notes what it is asked to do, in order. The calls
// hold a pointer to this object, so it has to stay in place for as long as they are used.
struct Capture {
    vs::ScreenRecord record = vs::initial_screen_record();
    std::uint32_t rate = 25;
    std::optional<std::uint32_t> kept;
    std::vector<std::string> folders, events;
    Status play = ok();
    CaptureCalls calls() {
        CaptureCalls c;
        c.rate = [this] { return rate; };
        c.keep_rate = [this](std::uint32_t r) { kept = r; };
        c.make_folder = [this](const std::string& folder) { folders.push_back(folder); };
        c.pictures = [this](bool on, std::string_view name, std::uint32_t period) -> Status {
            events.push_back(on ? "on " + std::string(name) + " " + std::to_string(period) : "off");
            return ok();
        };
        c.play_marked = [this]() -> Status {
            // The flag is read while the play runs, so the event shows that it was raised
            // beforehand and not just at some point.
            events.push_back("play, flag " + std::to_string(record.u32(vs::capture_flag)));
            return play;
        };
        // Besides noting the event, this runs the race viewer's own ending on the record, so the
        // flag checked afterwards is the real one.
        c.end_capture = [this] {
            events.push_back("end");
            race::viewer::end_picture_capture(record);
        };
        return c;
    }
};

TEST(ViewerCapture, TheMarkedPartPlaysWithThePictureSeriesOnAtThePeriod) {
    struct Case {
        std::uint32_t kind, rate;
        std::string period;
        std::optional<std::uint32_t> kept;
    };
    // A kind other than 0 is the period itself. With kind 0 the rate decides: 25 gives 1000 / 25 =
    // 40, 0 is raised to 1 and gives 1000, and 250 is lowered to 100 and gives 10. The last two
    // are also the cases where a rate is written back.
    const Case cases[] = {
        {160, 25, "160", std::nullopt}, {80, 0, "80", std::nullopt},  // the key's own period keeps the rate
        {40, 25, "40", std::nullopt},   {0, 25, "40", std::nullopt},   // F8: 1000 / the rate
        {0, 0, "1000", 1u},             {0, 250, "10", 100u},          // kept within 1..100, written back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " rate " << c.rate);
        Capture capture;
        capture.rate = c.rate;
        ASSERT_TRUE(capture_marked_part(capture.record, c.kind, capture.calls()).ok());
        EXPECT_EQ(capture.events, (std::vector<std::string>{"on rpl\\000000.png " + c.period, "play, flag 1", "end", "off"}));
        EXPECT_EQ(capture.record.u32(vs::capture_flag), 0u);
        EXPECT_EQ(capture.folders, std::vector<std::string>{"rpl"});
        EXPECT_EQ(capture.kept, c.kept);
    }
}

TEST(ViewerCapture, AFailedPlayEndsTheCaptureAndAFolderNameWithoutItsEndIsRefused) {
    Capture failing;
    // The error has to come back unchanged, yet the pictures must still be switched off and the
    // flag cleared, or the viewer would go on capturing after the failure.
    failing.play = Error::bad_input("a cars' count of 0 or past 8");
    const Status failed = capture_marked_part(failing.record, 40, failing.calls());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text, "a cars' count of 0 or past 8");
    EXPECT_EQ(failing.events.back(), "off");
    EXPECT_EQ(failing.record.u32(vs::capture_flag), 0u);

    Capture endless;
    // The x lands where the closing zero stood after rpl, so the folder's text has no end.
    endless.record.put_bytes(vs::capture_folder, std::vector<std::uint8_t>{'r', 'p', 'l', 'x'});
    const Status refused = capture_marked_part(endless.record, 40, endless.calls());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, text_without_end);
    EXPECT_TRUE(endless.events.empty()) << "nothing captured";
    EXPECT_TRUE(endless.folders.empty());
}

}  // namespace
}  // namespace zelk::menu::replay_viewer
