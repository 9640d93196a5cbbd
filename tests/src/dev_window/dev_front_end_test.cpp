#include "dev_window/dev_front_end.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "debug/imgui_context.hpp"
#include "shell/input/take_screenshot.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/strings/owner.hpp"
#include "zelk/core/race/race_sounds.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::dev_window {
namespace {

// The front end on a Dear ImGui context of its own, frames run headless; a click is the mouse
// moved onto an item, pressed in one frame and released in the next.
class DevFrontEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        auto made = debug::DearImGuiContext::make();
        ASSERT_TRUE(made.ok());
        ui = std::move(*made);
        gfx::race_frozen().store(0);
    }
    void TearDown() override { gfx::race_frozen().store(0); }

    // One frame of the window with its content; gives the window.
    ImGuiWindow* frame() {
        ui->make_current();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 0.01f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(760, 560), ImGuiCond_FirstUseEver);
        ImGuiWindow* window = nullptr;
        if (ImGui::Begin("Debug")) {
            DevFrontEndInputs inputs{kept, {1280, 720}, *session, rows};
            inputs.rivals = &rivals;
            inputs.texts = &texts;
            draw_dev_front_end(inputs);
            window = ImGui::GetCurrentWindow();
        }
        ImGui::End();
        ImGui::Render();
        ui->frame_ran();
        return window;
    }
    // Clicks at the place over a few frames.
    void click(ImVec2 at) {
        ImGui::GetIO().MousePos = at;
        frame();
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
    }
    ImRect item_rect(std::string_view label) {
        ImGuiWindow* window = ImGui::FindWindowByName("Debug");
        const ImGuiID id = window->GetID(std::string(label).c_str());
        ImGuiContext& g = *ImGui::GetCurrentContext();
        (void)g;
        return last_rects.contains(id) ? last_rects[id] : ImRect();
    }

    std::unique_ptr<debug::DearImGuiContext> ui;
    std::unique_ptr<Session> session = session::build_session();
    race::RaceSounds sounds;
    std::uint32_t paused = 0;
    InlineSection<fields::VideoCars> video_cars;
    std::uint32_t sorted = 0;
    RowSource rows{fields::WatchContext{*session, &paused, {&video_cars, &sorted}}, &sounds};
    KeptRect kept;
    physics::SplitRanking rivals;
    strings::StringsOwner strings;
    string_table::TextContext texts{strings};
    std::map<ImGuiID, ImRect> last_rects;
    test::ProgramLog log_;
};

TEST_F(DevFrontEnd, TheKeptRectangleIsWrittenEveryFrame) {
    frame();
    EXPECT_TRUE(kept.present);
    EXPECT_EQ(kept.display, (std::array<float, 2>{1280, 720}));
    EXPECT_EQ(kept.position, (std::array<float, 2>{40, 40}));
    EXPECT_EQ(kept.size, (std::array<float, 2>{760, 560}));
}

TEST_F(DevFrontEnd, TheThirteenTabsStandInTheirOrder) {
    EXPECT_EQ(page_labels.front(), "Display");
    EXPECT_EQ(page_labels[1], "Watch list");
    EXPECT_EQ(page_labels[2], "Dumps");
    EXPECT_EQ(page_labels.back(), "Developers");
    frame();
    frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_EQ(g.TabBars.GetSize(), 1);
    const ImGuiTabBar* bar = g.TabBars.GetByIndex(0);
    ASSERT_EQ(bar->Tabs.Size, 13);
    for (int i = 0; i < bar->Tabs.Size; ++i)
        EXPECT_EQ(std::string(bar->GetTabName(&bar->Tabs[i])), page_labels[static_cast<std::size_t>(i)]);
}

TEST_F(DevFrontEnd, TickingTheFreezeLogsIt) {
    frame();
    frame();
    ImGuiWindow* window = ImGui::FindWindowByName("Debug");
    ASSERT_NE(window, nullptr);
    // The check box is the first item of the window's first line.
    const ImVec2 box(window->Pos.x + window->WindowPadding.x + 6.0f,
                     window->Pos.y + window->TitleBarHeight() + window->WindowPadding.y + 6.0f);
    click(box);
    EXPECT_EQ(gfx::race_frozen().load(), 1);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"debug: race frozen 1"});
    log_.clear();
    click(box);
    EXPECT_EQ(gfx::race_frozen().load(), 0);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"debug: race frozen 0"});
    // Ctrl+F12 in a race sets the same flag: the box shows it at the next frame.
    gfx::race_frozen().store(1);
    log_.clear();
    frame();
    EXPECT_TRUE(log_.lines().empty());
}

// Hovering "Probe points" opens its tooltip; hovering the freeze box does not.
TEST_F(DevFrontEnd, TheProbePointsBoxHasItsTooltip) {
    frame();
    frame();
    ImGuiWindow* window = ImGui::FindWindowByName("Debug");
    ASSERT_NE(window, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line_y = window->Pos.y + window->TitleBarHeight() + window->WindowPadding.y + 6.0f;
    const float first_box = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x +
                            ImGui::CalcTextSize("Race frozen (Ctrl+F12)").x;
    const auto tooltip_shown = [&](float x) {
        ImGui::GetIO().MousePos = ImVec2(x, line_y);
        frame();
        frame();
        ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
        return tip != nullptr && tip->Active;
    };
    EXPECT_FALSE(tooltip_shown(window->Pos.x + window->WindowPadding.x + 6.0f));
    EXPECT_TRUE(tooltip_shown(window->Pos.x + window->WindowPadding.x + first_box + style.ItemSpacing.x + 6.0f));
}

// Only the open page reads: while Display is open a writer may hold what the Watch list and the
// Dumps read (a read would stop the program), and the other way round once Watch list is open.
TEST_F(DevFrontEnd, OnlyTheOpenPageReads) {
    {
        auto sound = sounds.objects[0].write();
        auto league = session->race.league.write();
        frame();
        frame();
    }
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiTabBar* bar = g.TabBars.GetByIndex(0);
    const ImGuiTabItem& watch = bar->Tabs[1];
    click(ImVec2(bar->BarRect.Min.x + watch.Offset + watch.Width / 2, (bar->BarRect.Min.y + bar->BarRect.Max.y) / 2));
    EXPECT_EQ(bar->SelectedTabId, watch.ID);
    {
        auto readouts = session->force_readouts.write();
        auto league = session->race.league.write();
        frame();
    }
}

// The Profiler, GPU, Kstar modes, Switches and Rivals tabs each draw their page.
TEST_F(DevFrontEnd, TheFivePagesOfTheCountersAndSwitchesAreDrawn) {
    frame();
    frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiTabBar* bar = g.TabBars.GetByIndex(0);
    for (const int page : {3, 4, 5, 6, 7}) {
        const ImGuiTabItem& tab = bar->Tabs[page];
        click(ImVec2(bar->BarRect.Min.x + tab.Offset + tab.Width / 2, (bar->BarRect.Min.y + bar->BarRect.Max.y) / 2));
        ASSERT_EQ(bar->SelectedTabId, tab.ID) << page;
        frame();
        ImGuiWindow* body = nullptr;
        for (ImGuiWindow* window : g.Windows)
            if (window->ParentWindow != nullptr && window->Active && std::string_view(window->Name).find("body") !=
                                                                          std::string_view::npos)
                body = window;
        ASSERT_NE(body, nullptr) << page;
        EXPECT_GT(body->ContentSize.y, ImGui::GetFrameHeight() + 1) << page_labels[static_cast<std::size_t>(page)];
    }
}

TEST_F(DevFrontEnd, TheDumpsWriteSixtyTwoLines) {
    const std::vector<std::string> lines = dump_lines(*session);
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(lines[0], "League: the ten records' names (g_leagueNames)");
    EXPECT_EQ(lines[1], " 0: 0");
    EXPECT_EQ(lines[11], "League: kept times, sixteen rows of ten (g_leagueRows)");
    EXPECT_EQ(lines[12], " 0: 0  0  0  0  0  0  0  0  0  0");
    EXPECT_EQ(lines[28], "Car 1's times at the splits");
    EXPECT_EQ(lines[45], "Car 2's times at the splits");
    EXPECT_EQ(lines[61], "15: 0");
}

}  // namespace
}  // namespace zelk::dev_window
