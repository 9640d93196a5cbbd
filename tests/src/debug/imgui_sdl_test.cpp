/*
 * Feeds input events to the developer UI's entry point and checks two things: what reaches the UI,
 * and whether the event is kept from the game, which is a true return. A recording context takes
 * the place of Dear ImGui and notes each call as text. It is made by the fixture's maker when an
 * event first needs it while the window is shown. The window switch, the maker and the developer
 * state outlast a test, so the fixture resets them before and after.
 */
#include "debug/imgui_sdl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/paths/instance_path.hpp"
#include "zelk/test/fresh_program.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::debug {
namespace {

// A UI context that writes down what it was fed and answers as told.
struct Fed {
    // One string per call, in call order, so a test can compare a whole sequence at once.
    std::vector<std::string> calls;
    // The answers to wants_mouse() and wants_keyboard(). They are read at each question, so a test
    // may change them between two events.
    bool mouse = false, keyboard = false;
};

// Keeps a reference to the fixture's Fed, so the record survives the context, and the context must
// be dropped before the fixture goes.
class RecordingContext : public UiContext {
public:
    explicit RecordingContext(Fed& fed) : fed_(fed) {}
    void set_ini_filename(std::string path) override { note("ini " + path); }
    void add_config_flags(std::uint32_t flags) override { note("config " + std::to_string(flags)); }
    void add_backend_flags(std::uint32_t flags) override { note("backend " + std::to_string(flags)); }
    void set_drag_click_to_input_text(bool on) override { note(on ? "drag click on" : "drag click off"); }
    void add_mouse_position(float x, float y) override {
        // The cast cuts fractions towards zero (2.7 is noted as 2), so whole coordinates keep the
        // record exact.
        note("pos " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void add_mouse_button(int button, bool down) override {
        note("button " + std::to_string(button) + (down ? " down" : " up"));
    }
    void add_mouse_wheel(float x, float y) override {
        note("wheel " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void add_key(UiKey key, bool down) override {
        // Keys are noted by their enum value; renumbering UiKey changes the strings expected
        // below.
        note("key " + std::to_string(int(key)) + (down ? " down" : " up"));
    }
    void add_character(std::uint32_t code) override { note("char " + std::to_string(code)); }
    bool wants_mouse() const override { return fed_.mouse; }
    bool wants_keyboard() const override { return fed_.keyboard; }

private:
    void note(std::string call) { fed_.calls.push_back(std::move(call)); }
    Fed& fed_;
};

class DeveloperInput : public ::testing::Test {
protected:
    void SetUp() override {
        set_ui_context_maker([this]() -> Result<std::unique_ptr<UiContext>> {
            // Counted before the failure check, so made_ is the number of attempts, not of
            // contexts.
            ++made_;
            if (fail_) return Error::recoverable("no font atlas");
            return std::unique_ptr<UiContext>(std::make_unique<RecordingContext>(fed_));
        });
        set_developer_window_shown(false);
        // A context kept from earlier would hold on to another Fed and skip the set-up calls.
        drop_developer_state();
    }
    void TearDown() override {
        // Dropped while fed_ still exists. The maker goes too, since it captures this fixture.
        drop_developer_state();
        set_ui_context_maker(nullptr);
        set_developer_window_shown(false);
    }
    static InputEvent key(InputEvent::Kind kind, std::int32_t code, bool ctrl = false) {
        InputEvent e;
        e.kind = kind;
        e.key = code;
        e.ctrl = ctrl;
        return e;
    }
    // Shows the window and feeds the first event, so that the context's set-up calls are behind.
    void show() {
        // Ctrl+F11 toggles, so this expects a hidden window; called on a shown one it would hide
        // it. The toggle makes no context, which is why a motion follows.
        EXPECT_TRUE(take_developer_input(key(InputEvent::Kind::KeyDown, key_f11, true)));
        InputEvent motion;
        motion.kind = InputEvent::Kind::MouseMotion;
        take_developer_input(motion);
        fed_.calls.clear();
    }

    Fed fed_;
    int made_ = 0;
    bool fail_ = false;
};

TEST_F(DeveloperInput, HiddenWindowFeedsNothingAndCtrlF11Toggles) {
    InputEvent click;
    click.kind = InputEvent::Kind::MouseButtonDown;
    click.button = 3;
    EXPECT_FALSE(take_developer_input(click));
    EXPECT_EQ(made_, 0);
    EXPECT_FALSE(has_developer_state());

    EXPECT_FALSE(take_developer_input(key(InputEvent::Kind::KeyDown, key_f11)));  // no Ctrl
    InputEvent repeat = key(InputEvent::Kind::KeyDown, key_f11, true);
    // Without this rule, holding the keys down would flip the window over and over.
    repeat.repeat = true;
    EXPECT_FALSE(take_developer_input(repeat));
    EXPECT_FALSE(developer_window_shown());
    EXPECT_TRUE(take_developer_input(key(InputEvent::Kind::KeyDown, key_f11, true)));
    EXPECT_TRUE(developer_window_shown());
    EXPECT_EQ(made_, 0);  // the toggle itself never reaches the UI

    // Its key-up (Ctrl still held) feeds only the modifier keys.
    EXPECT_FALSE(take_developer_input(key(InputEvent::Kind::KeyUp, key_f11, true)));
    // The four set-up calls come once, ahead of the first event. Then each modifier is given its
    // present state: key 22 is Ctrl, still held.
    EXPECT_EQ(fed_.calls, (std::vector<std::string>{"ini var/imgui.ini", "config 128", "drag click on", "backend 24",
                                                    "key 22 down", "key 23 up", "key 24 up"}));
    EXPECT_TRUE(has_developer_state());

    EXPECT_TRUE(take_developer_input(key(InputEvent::Kind::KeyDown, key_f11, true)));
    EXPECT_FALSE(developer_window_shown());
    EXPECT_TRUE(has_developer_state());  // hiding keeps the state
}

TEST_F(DeveloperInput, MouseEventsGoToTheUiWhileItWantsTheMouse) {
    show();
    fed_.mouse = true;
    struct Case {
        std::uint8_t button;
        const char* fed;  // "" when not fed
    };
    // SDL counts left, middle, right as 1, 2, 3, while the UI has left, right, middle as 0, 1, 2,
    // so the last two change places. Button 4 is left to the game although the UI wants the mouse.
    const Case cases[] = {{1, "button 0 down"}, {2, "button 2 down"}, {3, "button 1 down"}, {4, ""}};
    for (const Case& c : cases) {
        fed_.calls.clear();
        InputEvent e;
        e.kind = InputEvent::Kind::MouseButtonDown;
        e.button = c.button;
        const bool captured = take_developer_input(e);
        EXPECT_EQ(captured, *c.fed != '\0') << int(c.button);
        // A button taken comes with its place first.
        EXPECT_EQ(fed_.calls.empty() ? "" : fed_.calls.back(), std::string(c.fed)) << int(c.button);
        if (*c.fed != '\0') {
            EXPECT_EQ(fed_.calls, (std::vector<std::string>{"pos 0,0", c.fed}));
        }
    }
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::MouseWheel;
    // For a wheel event x and y are the scroll amounts, so no position is fed.
    wheel.x = -1;
    wheel.y = 2;
    fed_.calls.clear();
    EXPECT_TRUE(take_developer_input(wheel));
    EXPECT_EQ(fed_.calls, (std::vector<std::string>{"wheel -1,2"}));
    fed_.mouse = false;
    EXPECT_FALSE(take_developer_input(wheel));  // fed, but the game has it
}

TEST_F(DeveloperInput, KeysAndTextGoToTheUiWhileItWantsTheKeyboard) {
    show();
    InputEvent text;
    text.kind = InputEvent::Kind::TextInput;
    // Text is fed by code point, not by byte: C3 A9 becomes 0xE9 = 233, and E2 82 AC becomes
    // 0x20AC = 8364.
    text.text = "a\xC3\xA9\xE2\x82\xAC";  // a, e acute, euro sign
    EXPECT_FALSE(take_developer_input(text));
    fed_.keyboard = true;
    fed_.calls.clear();
    EXPECT_TRUE(take_developer_input(text));
    EXPECT_EQ(fed_.calls, (std::vector<std::string>{"char 97", "char 233", "char 8364"}));

    fed_.calls.clear();
    InputEvent enter = key(InputEvent::Kind::KeyDown, 0x40000058);
    enter.shift = true;
    EXPECT_TRUE(take_developer_input(enter));
    // All three modifiers go ahead of the key, so the UI sees the press with Shift already down.
    EXPECT_EQ(fed_.calls, (std::vector<std::string>{"key 22 up", "key 23 down", "key 24 up", "key 21 down"}));
    fed_.calls.clear();
    EXPECT_TRUE(take_developer_input(key(InputEvent::Kind::KeyDown, 'b')));  // no key of the table
    // Just the modifiers were fed, yet the key is still kept from the game.
    EXPECT_EQ(fed_.calls.size(), 3u);

    // An event of the default kind goes to the game even while the UI wants the keyboard.
    InputEvent other;
    EXPECT_FALSE(take_developer_input(other));
}

TEST_F(DeveloperInput, AFailingRendererSideIsLoggedAndTriedAgain) {
    test::ProgramLog log;
    fail_ = true;
    set_developer_window_shown(true);
    InputEvent motion;
    motion.kind = InputEvent::Kind::MouseMotion;
    // With the mouse wanted, the false below can come only from the missing context.
    fed_.mouse = true;
    EXPECT_FALSE(take_developer_input(motion));
    EXPECT_FALSE(has_developer_state());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"debug: ImGui has no renderer: no font atlas"}));
    fail_ = false;
    EXPECT_TRUE(take_developer_input(motion));
    // One failed attempt and one that worked: a failure does not stop the next event from trying.
    EXPECT_EQ(made_, 2);
    drop_developer_state();
    EXPECT_FALSE(has_developer_state());
}

// The instance number is set once for the process: the tests after this one see no instance.
TEST(DeveloperIni, FollowsTheInstanceFolder) {
    zelk::test::in_fresh_program([] {
        ASSERT_FALSE(shell::instance_number());
        EXPECT_EQ(imgui_ini_path(), "var/imgui.ini");
        shell::set_instance_number(3);
        EXPECT_EQ(imgui_ini_path(), "instances/3/var/imgui.ini");
    });
}

}  // namespace
}  // namespace zelk::debug
