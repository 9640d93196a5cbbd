// The camera scanning page with a fake camera system and a worker of the test's own that answers
// each job at the next turn: its ends (a code, a failure text, nothing), the parts collected in
// any order, the picture box, the front camera's mirrored picture and turned frames, and the
// camera switch.
#include "save_code/scan_page.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "page_fixture.hpp"
#include "save_code/page_draw.hpp"
#include "zelk/core/saves/code/parts.hpp"
#include "zelk/test/fake_cameras.hpp"

namespace zelk::save_code {
namespace {

namespace code = saves::code;
using camera::CameraPosition;
using Kind = ScanResult::Kind;

constexpr std::uint8_t escape_key = 1, enter_key = 28, tab_key = 15, left_key = 104, right_key = 105;

// A text of `length` code letters, and its parts of the small size.
std::string scan_code_text(std::size_t length, char salt = 'A') {
    std::string text = "ZELK:";
    for (std::size_t k = 0; text.size() < length; ++k) text.push_back(static_cast<char>(salt + k % 20));
    return text;
}
std::vector<std::string> small_parts_of(const std::string& text) {
    return code::split_code_parts(text, true).value();
}

class ScanPage : public PageScreen {
protected:
    test::FakeCameraSystem cameras;
    // The turn's key (by turn from 1); past the script, Escape.
    std::vector<std::uint8_t> keys;
    std::size_t keys_after = SIZE_MAX;  // turns after which keys run out (Escape)
    // The test's worker: the n-th job's reply. Past the list, no text.
    std::vector<QrReply> answers;
    std::vector<code::QrJob> jobs_seen;
    std::optional<sync::Receiver<code::QrJob>> jobs;
    std::optional<sync::Sender<QrReply>> replies;
    int turn = 0, frames_shown = 0;
    bool quit_at_first = false, lock_fails = false;
    std::function<void(int)> at_show;  // the screen just drawn, with the turn

    void SetUp() override {
        PageScreen::SetUp();
        screen(640, 480);
    }

    ScanContext context() {
        ScanContext c;
        c.screen = owner.get();
        c.cameras = &cameras;
        c.start_worker = [this] {
            auto [job_sender, job_receiver] = sync::channel<code::QrJob>(1);
            auto [reply_sender, reply_receiver] = sync::channel<QrReply>(SIZE_MAX);
            jobs.emplace(std::move(job_receiver));
            replies.emplace(std::move(reply_sender));
            return QrWorkerEnds{std::move(job_sender), std::move(reply_receiver)};
        };
        ScanPorts& p = c.ports;
        p.follow_window = [this] {
            ++turn;
            if (!jobs) return;
            if (std::optional<code::QrJob> job = jobs->try_receive()) {
                const std::size_t n = jobs_seen.size();
                jobs_seen.push_back(std::move(*job));
                (void)replies->send(n < answers.size() ? answers[n] : std::nullopt);
            }
        };
        p.quit = [this] { return quit_at_first; };
        p.lock_screen = [this] {
            owner->surface.locked = 1;
            return !lock_fails;
        };
        p.unlock_screen = [this] { owner->surface.locked = 0; };
        p.show_frame = [this] {
            ++frames_shown;
            if (at_show) at_show(turn);
            return true;
        };
        p.take_key = [this]() -> std::uint8_t {
            if (static_cast<std::size_t>(turn) > keys_after) return escape_key;
            return static_cast<std::size_t>(turn) <= keys.size() ? keys[turn - 1] : 0;
        };
        p.clear_keys = [] {};
        p.clear_menu_signal = [] {};
        p.screen_size = [this] { return std::pair(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)); };
        return c;
    }
    ScanResult run() {
        ScanContext c = context();
        return scan_save_code(c);
    }
    void one_camera_with_frames(std::int32_t frames = 1) {
        test::FakeCamera camera{.id = 1, .position = CameraPosition::back_facing};
        for (std::int32_t k = 0; k < frames; ++k) camera.frames.push_back(test::plain_rgb_frame(8, 6, 200, 200, 200));
        cameras.cameras_there = {camera};
    }
};

TEST_F(ScanPage, PartsReadOutOfOrderEndThePageWithTheJoinedCode) {
    const std::string text = scan_code_text(1'000);
    const std::vector<std::string> parts = small_parts_of(text);
    ASSERT_EQ(parts.size(), 3u);
    one_camera_with_frames();
    answers = {parts[2], std::nullopt, parts[0], parts[0], parts[1]};
    keys_after = 40;
    EXPECT_EQ(run(), (ScanResult{Kind::code, text, 0}));
    EXPECT_EQ(jobs_seen.size(), 5u);
}

TEST_F(ScanPage, AWholeCodeEndsThePageTrimmedEvenWhilePartsAreCollected) {
    const std::vector<std::string> parts = small_parts_of(scan_code_text(1'000));
    one_camera_with_frames();
    answers = {parts[0], " \tZELK:WHOLE: \n"};
    keys_after = 40;
    EXPECT_EQ(run(), (ScanResult{Kind::code, "ZELK:WHOLE:", 0}));
}

TEST_F(ScanPage, EscapeReturnTheQuitFlagAndAnUnlockableScreenEndWithNothing) {
    one_camera_with_frames();
    for (std::uint8_t key : {escape_key, enter_key}) {
        keys = {0, key};
        EXPECT_EQ(run(), ScanResult{});
        EXPECT_EQ(turn, 2);
        turn = 0;
    }
    quit_at_first = true;
    EXPECT_EQ(run(), ScanResult{});
    quit_at_first = false;
    lock_fails = true;
    EXPECT_EQ(run(), ScanResult{});
}

TEST_F(ScanPage, WhyScanningCannotGoOnIsAFailureText) {
    EXPECT_EQ(run(), (ScanResult{Kind::failure, {}, text_id::no_camera}));
    cameras.cameras_there = {{.id = 4, .opens = false}};
    EXPECT_EQ(run(), (ScanResult{Kind::failure, {}, text_id::no_camera}));
    cameras.cameras_there = {{.id = 4, .permission = 0}};
    keys = {0, 0, escape_key};
    EXPECT_EQ(run(), ScanResult{});  // a permission not answered yet lets the page go on
    cameras.cameras_there = {{.id = 4, .permission = -1}};
    EXPECT_EQ(run(), (ScanResult{Kind::failure, {}, text_id::camera_denied}));
}

TEST_F(ScanPage, TheBoxIsFourByThreeBeforeAFrameAndTakesThePicturesShape) {
    EXPECT_EQ(picture_box(640, 480, nullptr), (PictureBox{171, 76, 298, 223}));
    const CameraPicture wide{1280, 720, {}};
    EXPECT_EQ(picture_box(640, 480, &wide), (PictureBox{121, 76, 398, 223}));
    EXPECT_EQ(picture_box(20, 100, nullptr), (PictureBox{9, 76, 1, 0}));

    cameras.cameras_there = {{.id = 1}};  // gives no frames
    keys = {escape_key};
    at_show = [this](int) {
        EXPECT_EQ(pixel(171, 76), empty_box_colour);
        EXPECT_EQ(pixel(171 + 297, 76 + 222), empty_box_colour);
        EXPECT_EQ(pixel(170, 76), scan_background);
        EXPECT_EQ(pixel(171, 76 + 223), scan_background);
    };
    EXPECT_EQ(run(), ScanResult{});
    EXPECT_EQ(frames_shown, 1);
}

TEST_F(ScanPage, AFrontCameraIsShownMirroredButReadAsItIs) {
    test::FakeFrame frame = test::plain_rgb_frame(4, 3, 255, 0, 0);
    for (int y = 0; y < 3; ++y) frame.bytes[y * 12 + 9] = 0, frame.bytes[y * 12 + 11] = 255;  // the right column blue
    for (const bool front : {false, true}) {
        SCOPED_TRACE(front);
        cameras.cameras_there = {{.id = 1, .position = front ? CameraPosition::front_facing : CameraPosition::back_facing,
                                  .frames = {frame}}};
        jobs_seen.clear();
        turn = 0;
        keys = {0, escape_key};
        std::uint32_t left_pixel = 0;
        at_show = [&](int) { left_pixel = pixel(171, 76); };
        EXPECT_EQ(run(), ScanResult{});
        EXPECT_EQ(left_pixel, front ? 0x0000FFu : 0xFF0000u);
        ASSERT_FALSE(jobs_seen.empty());
        EXPECT_EQ(jobs_seen[0].pixels.front(), (77 * 255) / 256);  // red at the left, as the camera saw it
    }
}

TEST_F(ScanPage, AFrontCamerasRotationTurnsThePictureAndItsJob) {
    test::FakeFrame frame = test::plain_rgb_frame(4, 2, 0, 0, 0);
    frame.bytes[0] = 255;  // the top-left pixel red
    struct Case {
        float rotation;
        CameraPosition position;
        std::uint64_t width, height;
        std::size_t red_at;
    };
    for (const Case& c : {Case{90, CameraPosition::front_facing, 2, 4, 1}, Case{-90, CameraPosition::front_facing, 2, 4, 6},
                          Case{90, CameraPosition::back_facing, 4, 2, 0}}) {
        SCOPED_TRACE(c.rotation);
        frame.rotation = c.rotation;
        cameras.cameras_there = {{.id = 1, .position = c.position, .frames = {frame}}};
        jobs_seen.clear();
        turn = 0;
        keys = {0, escape_key};  // the job sent at the first turn is taken at the second
        EXPECT_EQ(run(), ScanResult{});
        ASSERT_EQ(jobs_seen.size(), 1u);
        EXPECT_EQ(jobs_seen[0].width, c.width);
        EXPECT_EQ(jobs_seen[0].height, c.height);
        EXPECT_NE(jobs_seen[0].pixels[c.red_at], 0);
    }
}

TEST_F(ScanPage, RightSkipsACameraThatFailsAndComesBackToTheOpenOne) {
    cameras.cameras_there = {{.id = 10}, {.id = 20, .opens = false}, {.id = 30}};
    keys = {right_key, escape_key};
    EXPECT_EQ(run(), ScanResult{});
    auto opened_ids = [this] {
        std::vector<camera::CameraId> ids;
        for (const auto& [id, mode] : cameras.opened) ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(opened_ids(), (std::vector<camera::CameraId>{10, 20, 30}));

    cameras.opened.clear();
    cameras.find(30)->opens = false;
    turn = 0;
    keys = {tab_key, left_key, escape_key};
    EXPECT_EQ(run(), ScanResult{});
    EXPECT_EQ(opened_ids(), (std::vector<camera::CameraId>{10, 20, 30, 10, 30, 20, 10}));

    // A stops opening once the page runs: with B and C failing too, nothing is left.
    int switched_at = 0;
    at_show = [&](int t) { switched_at = t; };
    turn = 0;
    ScanContext c = context();
    c.ports.take_key = [&]() -> std::uint8_t {
        cameras.find(10)->opens = false;
        return right_key;
    };
    EXPECT_EQ(scan_save_code(c), (ScanResult{Kind::failure, {}, text_id::no_camera}));
    EXPECT_EQ(switched_at, 1);
}

TEST_F(ScanPage, OneCameraIgnoresTheSwitchKeys) {
    cameras.cameras_there = {{.id = 10}};
    keys = {right_key, left_key, tab_key, escape_key};
    EXPECT_EQ(run(), ScanResult{});
    EXPECT_EQ(cameras.opened.size(), 1u);
    EXPECT_EQ(frames_shown, 4);
}

TEST(ScanReplies, PartsAreCollectedWithTheirProgress) {
    const std::string text = scan_code_text(1'000);
    const std::vector<std::string> parts = small_parts_of(text);
    const std::vector<std::string> others = small_parts_of(scan_code_text(1'000, 'a'));
    ScanContext context;
    ScanState state;
    state.worker_busy = true;
    EXPECT_EQ(take_reply(state, std::nullopt), std::nullopt);
    EXPECT_FALSE(state.worker_busy);
    EXPECT_EQ(take_reply(state, parts[2]), std::nullopt);
    EXPECT_EQ(take_reply(state, parts[0]), std::nullopt);
    EXPECT_EQ(progress_line(context, state), "2 of 3 read.  Read: 1, 3");
    // The same part again, and text that is neither a code nor a part, change nothing.
    EXPECT_EQ(take_reply(state, parts[0]), std::nullopt);
    EXPECT_EQ(take_reply(state, "hello"), std::nullopt);
    EXPECT_EQ(progress_line(context, state), "2 of 3 read.  Read: 1, 3");
    EXPECT_FALSE(state.part_of_other_code);
    // A part of another code is refused and told of until the next good part.
    EXPECT_EQ(take_reply(state, others[1]), std::nullopt);
    EXPECT_TRUE(state.part_of_other_code);
    EXPECT_EQ(progress_line(context, state), "2 of 3 read.  Read: 1, 3");
    EXPECT_EQ(take_reply(state, "  " + parts[1] + " "), text);
}

TEST(ScanReplies, ACompletedSetWithAWrongCheckIsDropped) {
    const std::vector<std::string> parts = small_parts_of(scan_code_text(1'000));
    std::optional<code::CodePart> first = code::read_code_part(parts[0]);
    ASSERT_TRUE(first);
    ScanState state;
    state.collection = PartCollection{first->check, {std::nullopt, std::string("WRONG"), std::string("PIECES")}};
    state.part_of_other_code = true;
    EXPECT_EQ(take_reply(state, parts[0]), std::nullopt);
    EXPECT_FALSE(state.collection);
    EXPECT_TRUE(state.part_of_other_code);
}

}  // namespace
}  // namespace zelk::save_code
