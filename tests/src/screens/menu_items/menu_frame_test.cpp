// The menu frame's order of steps by mode, its ways out (each with the screen unlocked), the
// program slots it runs and the joined game's notice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menu/screen/menu_frame.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::menu {
namespace {

// Stands in for the real screen: each step adds a word to the log, except take_notice, and held
// counts locks taken less locks given back. A frame that balances its locks ends with held at 0; a
// missed unlock leaves it above, an extra one below.
class LoggingPort final : public MenuFramePort {
  public:
    bool follow_window() override {
        log.push_back("follow");
        return quitting;
    }
    bool lock_screen() override {
        log.push_back("lock");
        // A failed lock is logged but not counted, so an unlock after it would show as held at -1.
        if (!locks) return false;
        ++held;
        return true;
    }
    void unlock_screen() override {
        log.push_back("unlock");
        --held;
    }
    Status wash() override {
        log.push_back("wash");
        return ok();
    }
    void set_3d_states() override { log.push_back("3d states"); }
    Status run_list(ProgramSlot slot) override {
        // The slot's number is the index here, so the three names must stay in the order of
        // ProgramSlot's values.
        static constexpr const char* names[] = {"first", "3d", "last"};
        log.push_back(names[static_cast<int>(slot)]);
        // A prepared answer comes first, then the harness's real program slots, then plain
        // success. list_answer and list_answer_slot must be set together, since the slot is read
        // without a check of its own.
        if (list_answer && *list_answer_slot == slot) return *list_answer;
        if (slots) return run_program_slot(slots->owners, slots->menu, slot);
        return ok();
    }
    void draw_noted() override { log.push_back("render"); }
    Status draw_menu_items() override {
        log.push_back("items");
        return ok();
    }
    bool take_notice() override {
        // Asking for the notice also uses it up, so one request is printed in one frame only.
        const bool due = notice;
        notice = false;
        return due;
    }
    Status print_notice() override {
        log.push_back("notice");
        return ok();
    }
    bool show_frame() override {
        log.push_back("show");
        return true;
    }

    std::vector<std::string> log;
    bool quitting = false, locks = true, notice = false;
    int held = 0;
    std::optional<Error> list_answer;
    std::optional<ProgramSlot> list_answer_slot;
    test::MenuScreenHarness* slots = nullptr;
};

using Log = std::vector<std::string>;

TEST(MenuFrame, TheOrderOfEachMode) {
    {
        LoggingPort port;
        const Result<FrameOutcome> frame = draw_menu_frame(port, 1);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->shown);
        // The screen is locked twice. The first hold covers the wash and the first list, the
        // second the items and the last list; the 3D states, list and rendering run between them
        // with the screen unlocked.
        EXPECT_EQ(port.log, (Log{"follow", "lock", "wash", "first", "unlock", "3d states", "3d", "render", "lock", "items",
                                 "last", "unlock", "show"}));
    }
    for (const std::uint8_t mode : {0, 2}) {
        SCOPED_TRACE(mode);
        LoggingPort port;
        port.notice = true;
        ASSERT_TRUE(draw_menu_frame(port, mode));
        // Modes 0 and 2 draw the items in the first hold, before the first list, where mode 1
        // draws them in the second. A due notice is printed after the last list, while the lock is
        // still held.
        EXPECT_EQ(port.log, (Log{"follow", "lock", "wash", "items", "first", "unlock", "3d states", "3d", "render", "lock",
                                 "last", "notice", "unlock", "show"}));
        port.log.clear();
        // The same port draws again without setting notice, so this frame must print none.
        ASSERT_TRUE(draw_menu_frame(port, mode));
        EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "notice"), 0);
    }
}

TEST(MenuFrame, WaysOutLeaveTheScreenUnlocked) {
    {
        SCOPED_TRACE("closing");
        LoggingPort port;
        port.quitting = true;
        const Result<FrameOutcome> frame = draw_menu_frame(port, 0);
        // Closing is a normal result with shown false, not an error, and it is settled before the
        // first lock.
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->shown);
        EXPECT_EQ(port.log, (Log{"follow"}));
    }
    {
        SCOPED_TRACE("a lock that fails");
        LoggingPort port;
        port.locks = false;
        const Result<FrameOutcome> frame = draw_menu_frame(port, 1);
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->shown);
        // No unlock follows, because there is no lock to give back.
        EXPECT_EQ(port.log, (Log{"follow", "lock"}));
    }
    // The slots are refused at different moments: the first and last lists run under a lock that
    // the frame must release on its way out, the 3D list runs with none held. In all of them held
    // must come back to 0.
    for (const ProgramSlot slot : {ProgramSlot::Screen, ProgramSlot::Scene, ProgramSlot::Overlay}) {
        for (const std::uint8_t mode : {0, 1}) {
            SCOPED_TRACE(static_cast<int>(slot) * 10 + mode);
            LoggingPort refusing;
            refusing.list_answer = Error::bad_input("a step refused");
            refusing.list_answer_slot = slot;
            const Result<FrameOutcome> refused = draw_menu_frame(refusing, mode);
            ASSERT_FALSE(refused);
            EXPECT_EQ(refused.error().text, "a step refused");
            EXPECT_EQ(refusing.held, 0);
            EXPECT_EQ(std::count(refusing.log.begin(), refusing.log.end(), "show"), 0);

            LoggingPort quiet;
            // An error with this kind, text and code ends the frame quietly: the caller gets a
            // result with shown false, where the refusal above reaches it as an error.
            quiet.list_answer = Error{ErrorKind::Recoverable, std::string(quiet_end_text), quiet_end_code};
            quiet.list_answer_slot = slot;
            const Result<FrameOutcome> ended = draw_menu_frame(quiet, mode);
            ASSERT_TRUE(ended);
            EXPECT_FALSE(ended->shown);
            EXPECT_EQ(quiet.held, 0);
        }
    }
}

TEST(MenuFrame, TheProgramSlotsItRuns) {
    test::MenuScreenHarness h;
    LoggingPort port;
    port.slots = &h;
    // 0xFFFFFFFF marks a slot without a program, and the frame passes over it. The two zeros after
    // the first three entries do not disturb the frame.
    h.menu.flow_store.write()->programs = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0};
    const Result<FrameOutcome> alone = draw_menu_frame(port, 1);
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->shown);
    EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "items"), 1);

    // Zero is not the same as no program: the Scene slot is now refused with no_screen_program,
    // and the frame ends before it is shown.
    h.menu.flow_store.write()->programs[static_cast<std::size_t>(ProgramSlot::Scene)] = 0;
    port.log.clear();
    const Result<FrameOutcome> unset = draw_menu_frame(port, 1);
    ASSERT_FALSE(unset);
    EXPECT_EQ(unset.error().text, no_screen_program);
    EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "show"), 0);
    EXPECT_EQ(port.held, 0);
}

TEST(MenuFrame, ModeByFrame) {
    LoopDescriptor descriptor;
    descriptor.first_frame_mode = 0;
    descriptor.frame_mode = 1;
    // The flag tells whether this is the first frame, which takes first_frame_mode; later frames
    // take frame_mode.
    EXPECT_EQ(frame_mode(descriptor, true), 0);
    EXPECT_EQ(frame_mode(descriptor, false), 1);
    descriptor.frame_mode = 2;
    descriptor.first_frame_mode = 1;
    // A frame_mode of 2 is not passed on as it stands: the later frame gets 1, which here is also
    // the value of first_frame_mode.
    EXPECT_EQ(frame_mode(descriptor, false), 1);
}

}  // namespace
}  // namespace zelk::menu
