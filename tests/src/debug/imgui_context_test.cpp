#include "debug/imgui_context.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "debug/imgui_sdl.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::debug {
namespace {

// Dear ImGui driven headless: the font atlas is built, frames run NewFrame to Render and nothing
// is drawn. Each test runs in a folder of its own, since the context writes its ini file there.
class DearImGuiInput : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        set_ui_context_maker(nullptr);  // the Dear ImGui context
        drop_developer_state();
        set_developer_window_shown(true);
    }
    void TearDown() override {
        drop_developer_state();
        set_developer_window_shown(false);
        std::filesystem::current_path(home_);
    }

    static InputEvent motion(float x, float y) {
        InputEvent e;
        e.kind = InputEvent::Kind::MouseMotion;
        e.x = x;
        e.y = y;
        return e;
    }
    // A button's event carries the pointer's place, as SDL's do.
    static InputEvent button(std::uint8_t number, bool down, float x, float y) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::MouseButtonDown : InputEvent::Kind::MouseButtonUp;
        e.button = number;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent key(std::int32_t code, bool down) {
        InputEvent e;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.key = code;
        return e;
    }
    static InputEvent text(std::string utf8) {
        InputEvent e;
        e.kind = InputEvent::Kind::TextInput;
        e.text = std::move(utf8);
        return e;
    }

    DearImGuiContext& context() {
        auto* made = dynamic_cast<DearImGuiContext*>(developer_context());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // A panel at (20, 20) of 200 x 120 with a button and a text field.
    void frame(bool focus_field = false) {
        context().run_frame(640, 480, 1.0f / 60, [&] {
            ImGui::SetNextWindowPos(ImVec2(20, 20));
            ImGui::SetNextWindowSize(ImVec2(200, 120));
            ImGui::Begin("Panel");
            if (ImGui::Button("Press")) ++presses_;
            if (focus_field) ImGui::SetKeyboardFocusHere();
            ImGui::InputText("Field", field_, sizeof field_);
            ImGui::End();
        });
    }

    test::TempDir dir_;
    std::filesystem::path home_;
    int presses_ = 0;
    char field_[32] = "";
};

TEST_F(DearImGuiInput, TheContextIsSetUpForTheDeveloperWindow) {
    EXPECT_FALSE(take_developer_input(motion(1, 1)));
    DearImGuiContext& made = context();
    made.make_current();
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(made.ini_filename(), imgui_ini_path());
    ASSERT_NE(io.IniFilename, nullptr);
    EXPECT_EQ(std::string(io.IniFilename), imgui_ini_path());
    EXPECT_EQ(std::string(io.IniFilename).find('\\'), std::string::npos);
    EXPECT_TRUE(io.ConfigDragClickToInputText);
    // 1.86 knows the vertex-offset flag; docking and renderer textures it does not have.
    EXPECT_EQ(io.BackendFlags, ImGuiBackendFlags_RendererHasVtxOffset);
    EXPECT_EQ(io.ConfigFlags & static_cast<int>(config_docking_enable), 0);
    EXPECT_GT(made.atlas_width(), 0);
    EXPECT_GT(made.atlas_height(), 0);
}

TEST_F(DearImGuiInput, MouseOverAPanelGoesToTheUiAndElsewhereToTheGame) {
    take_developer_input(motion(400, 400));
    frame();
    frame();
    struct Case {
        float x, y;
        std::uint8_t button;  // 0: a motion alone
        bool captured;
    };
    const Case cases[] = {
        {60, 60, 0, true},     // over the panel
        {60, 60, 3, true},     // a right click over the panel
        {60, 60, 4, false},    // a fourth button always goes to the game
        {400, 400, 0, false},  // off the panel
        {400, 400, 3, false},
    };
    for (const Case& c : cases) {
        take_developer_input(motion(c.x, c.y));
        frame();
        const bool captured = c.button == 0 ? take_developer_input(motion(c.x, c.y))
                                            : take_developer_input(button(c.button, true, c.x, c.y));
        EXPECT_EQ(captured, c.captured) << c.x << "," << c.y << " button " << int(c.button);
        if (c.button != 0) take_developer_input(button(c.button, false, c.x, c.y));
        frame();
    }
}

TEST_F(DearImGuiInput, AClickBetweenTwoFramesStillPresses) {
    take_developer_input(motion(40, 48));  // over the button, below the title bar
    frame();
    frame();
    take_developer_input(button(1, true, 40, 48));
    take_developer_input(button(1, false, 40, 48));
    frame();
    frame();
    frame();
    EXPECT_EQ(presses_, 1);
}

// A click whose place the UI has not seen yet (the pointer moved there while the window was
// hidden, or with the click, between two frames) still presses what it lands on: the press waits
// for a frame that has seen the pointer there.
TEST_F(DearImGuiInput, AClickAtAPlaceNotSeenBeforeStillPresses) {
    for (const bool moved_first : {false, true}) {
        SCOPED_TRACE(moved_first ? "a move and the click between two frames" : "the click alone");
        presses_ = 0;
        take_developer_input(motion(400, 400));
        frame();
        frame();
        if (moved_first) take_developer_input(motion(40, 48));
        take_developer_input(button(1, true, 40, 48));
        take_developer_input(button(1, false, 40, 48));
        for (int f = 0; f < 4; ++f) frame();
        EXPECT_EQ(presses_, 1);
    }
}

TEST_F(DearImGuiInput, TypingIntoAFieldStaysOutOfTheGame) {
    EXPECT_FALSE(take_developer_input(text("x")));  // made now; no field is active yet
    frame(true);
    frame();
    frame();
    EXPECT_TRUE(take_developer_input(text("h\xC3\xA9!")));
    frame();
    // A Backspace pressed and released between two frames still deletes.
    EXPECT_TRUE(take_developer_input(key(8, true)));
    EXPECT_TRUE(take_developer_input(key(8, false)));
    frame();
    frame();
    EXPECT_EQ(std::string(field_), "h\xC3\xA9");
}

TEST_F(DearImGuiInput, TheIniFileIsWrittenWhereThePathSays) {
    take_developer_input(motion(1, 1));
    const std::filesystem::path ini = dir_.path() / imgui_ini_path();
    std::filesystem::create_directories(ini.parent_path());
    frame();
    drop_developer_state();  // the context goes and writes its settings
    std::ifstream in(ini);
    ASSERT_TRUE(in) << ini;
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(written.find("[Window][Panel]"), std::string::npos) << written;
}

}  // namespace
}  // namespace zelk::debug
