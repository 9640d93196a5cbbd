// The developer window's UI context over Dear ImGui (1.86, the version Debian ships). The pump's
// events arrive through UiContext and are written into Dear ImGui's io record; its
// want-capture answers, updated by each frame, decide whether an event is taken from the game.
//
// What 1.86 lacks is kept out rather than faked: it has no docking (the docking flag is not
// set), no renderer-managed textures (that backend flag is not set) and no input event queue
// (the io record's key, button and position fields are written directly). So that a press and
// its release between two frames still count as a press, such a release is held back until
// the next frame has run.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "debug/imgui_sdl.hpp"
#include "zelk/base/error.hpp"

struct ImGuiContext;
struct ImDrawData;

namespace zelk::debug {

// The configuration and backend flags Dear ImGui 1.86 knows; others asked for are dropped.
inline constexpr std::uint32_t known_config_flags = 0x3F | (1u << 20) | (1u << 21);
inline constexpr std::uint32_t known_backend_flags = 0x0F;

// The down flags of N buttons or keys between two frames: the release of one pressed since the
// last frame waits until the next frame has seen the press.
template <std::size_t N>
class HeldReleases {
  public:
    void note(std::span<bool, N> down_flags, std::size_t at, bool down) {
        if (at >= N) return;
        if (down) {
            down_flags[at] = true;
            pressed_.set(at);
            released_.reset(at);
        } else if (pressed_.test(at)) {
            released_.set(at);
        } else {
            down_flags[at] = false;
        }
    }
    // After a frame: the held releases come in for the next one.
    void frame_ran(std::span<bool, N> down_flags) {
        for (std::size_t i = 0; i < N; ++i) {
            if (released_.test(i)) down_flags[i] = false;
        }
        pressed_.reset();
        released_.reset();
    }

  private:
    std::bitset<N> pressed_, released_;
};

class DearImGuiContext final : public UiContext {
  public:
    // A context with its font atlas built (the texture its renderer side draws text from);
    // an error when the atlas is not built.
    static Result<std::unique_ptr<DearImGuiContext>> make();
    ~DearImGuiContext() override;
    DearImGuiContext(const DearImGuiContext&) = delete;
    DearImGuiContext& operator=(const DearImGuiContext&) = delete;

    void set_ini_filename(std::string path) override;
    void save_settings() override;
    void add_config_flags(std::uint32_t flags) override;
    void add_backend_flags(std::uint32_t flags) override;
    void set_drag_click_to_input_text(bool on) override;
    void add_mouse_position(float x, float y) override;
    void add_mouse_button(int button, bool down) override;
    void add_mouse_wheel(float x, float y) override;
    void add_key(UiKey key, bool down) override;
    void add_character(std::uint32_t code_point) override;
    bool wants_mouse() const override;
    bool wants_keyboard() const override;

    // One frame of the given display size and length: NewFrame, the window's content, Render.
    // Nothing is drawn here; the draw data is for the renderer side.
    const ImDrawData& run_frame(float width, float height, float seconds,
                                const std::function<void()>& content);

    // After a frame rendered on this context: the held releases come in for the next one.
    void frame_ran();
    // Makes this context the current one of Dear ImGui and gives it.
    ImGuiContext* make_current() const;
    const std::string& ini_filename() const { return ini_; }
    // The font atlas's size in pixels (RGBA, 4 bytes a pixel).
    int atlas_width() const { return atlas_width_; }
    int atlas_height() const { return atlas_height_; }

  private:
    explicit DearImGuiContext(ImGuiContext* context) : context_(context) {}

    static constexpr std::size_t mouse_buttons = 5;
    static constexpr std::size_t key_count = static_cast<std::size_t>(UiKey::KeypadEnter) + 1;

    ImGuiContext* context_;
    std::string ini_;
    int atlas_width_ = 0, atlas_height_ = 0;
    HeldReleases<mouse_buttons> buttons_;
    HeldReleases<key_count> keys_;

    // The pointer's events held for the next frame. 1.86 takes a click on a tab only when the
    // frame before hovered the tab (or nothing): a press at a place the pointer reached since the
    // last frame (a move and a click in one pump) waits a frame, and what follows it waits too.
    struct PointerEvent {
        int button;  // -1: a move
        bool down;
        float x, y;
    };
    std::vector<PointerEvent> held_pointer_;
    bool moved_since_frame_ = false;
    void take_pointer(const PointerEvent& event);
};

// The maker the developer input uses unless another is installed.
Result<std::unique_ptr<UiContext>> make_dear_imgui_context();

}  // namespace zelk::debug
