// A developer page drawn headless in a window of its own on a Dear ImGui context of the test's,
// with the text of the frame as Dear ImGui logs it (check boxes as "[x]" or "[ ]").
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "debug/imgui_context.hpp"
#include "dev_window/dev_frame.hpp"

namespace zelk::dev_window {

// The window's place kept for the run, forgotten so that a test starts from the first placement.
inline void forget_kept_rect() {
    KeptWindowRect& kept = kept_window_rect();
    std::lock_guard hold(kept.lock);
    kept.rect = {};
}

class PageFrame {
  public:
    PageFrame() {
        auto made = debug::DearImGuiContext::make();
        if (made.ok()) ui_ = std::move(*made);
    }
    bool made() const { return ui_ != nullptr; }

    // One frame with the page in a window "Page"; gives the frame's logged text.
    std::string frame(const std::function<void()>& page) {
        ui_->make_current();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 0.01f;
        io.FontGlobalScale = font_scale;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(size, ImGuiCond_Always);
        std::string text;
        if (ImGui::Begin("Page")) {
            start_ = ImGui::GetCursorScreenPos();
            ImGui::LogToBuffer();
            page();
            ImGuiContext& g = *ImGui::GetCurrentContext();
            text = g.LogBuffer.c_str();
            ImGui::LogFinish();
        }
        ImGui::End();
        ImGui::Render();
        ui_->frame_ran();
        return text;
    }
    // Clicks at a place over three frames, then moves the mouse away; gives the text of the frame after.
    std::string click(ImVec2 at, const std::function<void()>& page) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame(page);
        io.MouseDown[0] = true;
        frame(page);
        io.MouseDown[0] = false;
        frame(page);
        io.MousePos = ImVec2(-100, -100);
        return frame(page);
    }
    // Presses the item of a label path in the page's window as a click would ({3, "Go"}: the button
    // "Go" under PushID(3)), through Dear ImGui's own activation over the frames it takes; gives the
    // text of the frame after.
    using IdPart = std::variant<int, const char*>;
    std::string press(std::initializer_list<IdPart> path, const std::function<void()>& page) {
        ui_->make_current();
        if (ImGui::FindWindowByName("Page") == nullptr) frame(page);
        ImGuiWindow* window = ImGui::FindWindowByName("Page");
        ImGuiID id = window->ID;
        for (const IdPart& part : path) {
            if (const int* n = std::get_if<int>(&part)) id = ImHashData(n, sizeof(int), id);
            else id = ImHashStr(std::get<const char*>(part), 0, id);
        }
        ImGui::ActivateItem(id);
        frame(page);
        frame(page);
        return frame(page);
    }
    // Where the page began in the last frame.
    ImVec2 start() const { return start_; }
    // How far right the last frame's items reached, and where the window's room for them ends.
    float reached_right() const { return ImGui::FindWindowByName("Page")->DC.CursorMaxPos.x; }
    float room_right() const { return ImGui::FindWindowByName("Page")->WorkRect.Max.x; }

    // The window's size and the font's scale for the next frames.
    ImVec2 size{900, 700};
    float font_scale = 1.0f;

  private:
    std::unique_ptr<debug::DearImGuiContext> ui_;
    ImVec2 start_{};
};

}  // namespace zelk::dev_window
