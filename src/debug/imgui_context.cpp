/*
 * Writes input straight into Dear ImGui's io record and runs frames on a context of its own.
 * Between two frames an event either changes the io fields or is held back; run_frame shows Dear
 * ImGui the fields, and frame_ran then lets the held events in for the next frame. Code that
 * renders a frame on this context without run_frame has to call frame_ran itself. Methods that
 * reach the io record leave this context current, except make, which puts the previous one back as
 * save_settings does.
 */
#include "debug/imgui_context.hpp"

#include <imgui.h>

#include <utility>

namespace zelk::debug {

// The header gives these flags as plain numbers, without imgui.h; a Dear ImGui with other values
// stops the build here.
static_assert(known_config_flags ==
              (ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad |
               ImGuiConfigFlags_NavEnableSetMousePos | ImGuiConfigFlags_NavNoCaptureKeyboard |
               ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange | ImGuiConfigFlags_IsSRGB |
               ImGuiConfigFlags_IsTouchScreen));
static_assert(known_backend_flags ==
              (ImGuiBackendFlags_HasGamepad | ImGuiBackendFlags_HasMouseCursors |
               ImGuiBackendFlags_HasSetMousePos | ImGuiBackendFlags_RendererHasVtxOffset));
static_assert(backend_renderer_has_vertex_offset == ImGuiBackendFlags_RendererHasVtxOffset);

namespace {

// Dear ImGui's named key of each UI key; the UI key's own number is its place in io.KeysDown.
constexpr ImGuiKey named_keys[] = {
    ImGuiKey_Backspace, ImGuiKey_Tab,         ImGuiKey_Enter,      ImGuiKey_Escape,    ImGuiKey_Space,
    ImGuiKey_A,         ImGuiKey_C,           ImGuiKey_V,          ImGuiKey_X,         ImGuiKey_Y,
    ImGuiKey_Z,         ImGuiKey_Delete,      ImGuiKey_Insert,     ImGuiKey_Home,      ImGuiKey_PageUp,
    ImGuiKey_End,       ImGuiKey_PageDown,    ImGuiKey_RightArrow, ImGuiKey_LeftArrow, ImGuiKey_DownArrow,
    ImGuiKey_UpArrow,   ImGuiKey_KeyPadEnter,
};
// The table is indexed by the UiKey number, so its order must follow the enum. This catches a
// missing entry, but not two that are swapped.
static_assert(std::size(named_keys) == static_cast<std::size_t>(UiKey::KeypadEnter) + 1);

// The io record of the context, made current first (Dear ImGui's calls act on the current one).
ImGuiIO& io_of(ImGuiContext* context) {
    ImGui::SetCurrentContext(context);
    return ImGui::GetIO();
}

// The first entries of io.KeysDown, where the UI keys are kept.
constexpr std::size_t ui_key_count = std::size(named_keys);
static_assert(sizeof(ImGuiIO::KeysDown) / sizeof(bool) >= ui_key_count);
std::span<bool, ui_key_count> key_fields(ImGuiIO& io) {
    return std::span<bool, ui_key_count>(io.KeysDown, ui_key_count);
}

}  // namespace

Result<std::unique_ptr<DearImGuiContext>> DearImGuiContext::make() {
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    ImGuiContext* const context = ImGui::CreateContext();
    // Owned from here on, so the error return below destroys the context too.
    std::unique_ptr<DearImGuiContext> made(new DearImGuiContext(context));
    ImGuiIO& io = io_of(context);
    io.IniFilename = nullptr;  // until the ini path is set, nothing is read or written
    // KeyMap tells Dear ImGui which KeysDown entry belongs to a named key: Tab stands at place 1,
    // so KeyMap[ImGuiKey_Tab] becomes 1.
    for (std::size_t i = 0; i < std::size(named_keys); ++i) io.KeyMap[named_keys[i]] = static_cast<int>(i);
    unsigned char* pixels = nullptr;
    // Asking for the pixels builds the atlas, which NewFrame needs; the pixels stay the atlas's
    // own.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &made->atlas_width_, &made->atlas_height_);
    ImGui::SetCurrentContext(previous);
    if (pixels == nullptr || made->atlas_width_ <= 0 || made->atlas_height_ <= 0)
        return Error::recoverable("the font atlas was not built");
    return made;
}

DearImGuiContext::~DearImGuiContext() {
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(context_);  // writes the ini file when its settings changed
    // If this context was the current one, its pointer now dangles and must not be made current
    // again.
    if (previous != context_) ImGui::SetCurrentContext(previous);
}

ImGuiContext* DearImGuiContext::make_current() const {
    ImGui::SetCurrentContext(context_);
    return context_;
}

void DearImGuiContext::set_ini_filename(std::string path) {
    // Dear ImGui keeps only the bare pointer, so the text must live in a member and IniFilename
    // must be set again whenever it changes.
    ini_ = std::move(path);
    io_of(context_).IniFilename = ini_.c_str();
}

void DearImGuiContext::save_settings() {
    if (ini_.empty()) return;
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui::SaveIniSettingsToDisk(ini_.c_str());
    ImGui::SetCurrentContext(previous);
}

void DearImGuiContext::add_config_flags(std::uint32_t flags) {
    io_of(context_).ConfigFlags |= static_cast<ImGuiConfigFlags>(flags & known_config_flags);
}

void DearImGuiContext::add_backend_flags(std::uint32_t flags) {
    io_of(context_).BackendFlags |= static_cast<ImGuiBackendFlags>(flags & known_backend_flags);
}

void DearImGuiContext::set_drag_click_to_input_text(bool on) {
    io_of(context_).ConfigDragClickToInputText = on;
}

void DearImGuiContext::add_mouse_position(float x, float y) {
    take_pointer({-1, false, x, y});
}

void DearImGuiContext::add_mouse_button(int button, bool down) {
    // A negative button would pass for a move to 0, 0 in take_pointer.
    if (button < 0) return;
    take_pointer({button, down, 0, 0});
}

void DearImGuiContext::take_pointer(const PointerEvent& event) {
    ImGuiIO& io = io_of(context_);
    // The range test has to come before MouseDown is read. A button already down does not count as
    // a new press.
    const bool press = event.button >= 0 && event.down && static_cast<std::size_t>(event.button) < mouse_buttons &&
                       !io.MouseDown[event.button];
    // Once one event is held, all that follow are held too, which keeps their order. Move, press,
    // release in one pump: the move is written at once, the press waits for the frame, and the
    // release queues behind it.
    if (!held_pointer_.empty() || (press && moved_since_frame_)) {
        held_pointer_.push_back(event);
        return;
    }
    if (event.button < 0) {
        // A move to the same place sets no mark, so a click that repeats the known position goes
        // in without waiting.
        if (io.MousePos.x != event.x || io.MousePos.y != event.y) moved_since_frame_ = true;
        io.MousePos = ImVec2(event.x, event.y);
        return;
    }
    buttons_.note(std::span(io.MouseDown), static_cast<std::size_t>(event.button), event.down);
}

void DearImGuiContext::add_mouse_wheel(float x, float y) {
    ImGuiIO& io = io_of(context_);
    // Steps add up until Dear ImGui clears them at the end of a frame, so several wheel events
    // between two frames all count.
    io.MouseWheelH += x;
    io.MouseWheel += y;
}

void DearImGuiContext::add_key(UiKey key, bool down) {
    ImGuiIO& io = io_of(context_);
    // The modifiers have fields of their own outside KeysDown and change at once; only the other
    // keys have their releases held.
    switch (key) {
        case UiKey::ModCtrl:
            io.KeyCtrl = down;
            return;
        case UiKey::ModShift:
            io.KeyShift = down;
            return;
        case UiKey::ModAlt:
            io.KeyAlt = down;
            return;
        default:
            break;
    }
    keys_.note(key_fields(io), static_cast<std::size_t>(key), down);
}

void DearImGuiContext::add_character(std::uint32_t code_point) {
    io_of(context_).AddInputCharacter(code_point);
}

bool DearImGuiContext::wants_mouse() const {
    return io_of(context_).WantCaptureMouse;
}

bool DearImGuiContext::wants_keyboard() const {
    return io_of(context_).WantCaptureKeyboard;
}

const ImDrawData& DearImGuiContext::run_frame(float width, float height, float seconds,
                                              const std::function<void()>& content) {
    ImGuiIO& io = io_of(context_);
    io.DisplaySize = ImVec2(width > 0 ? width : 0, height > 0 ? height : 0);
    // NewFrame asserts a positive step after its first frame, so a zero or negative length counts
    // as 1/60 of a second.
    io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    if (content) content();
    ImGui::Render();
    frame_ran();
    // The draw data is good until the next NewFrame on this context.
    return *ImGui::GetDrawData();
}

void DearImGuiContext::frame_ran() {
    ImGuiIO& io = io_of(context_);
    buttons_.frame_ran(std::span(io.MouseDown));
    keys_.frame_ran(key_fields(io));
    // The marks are cleared before the replay; otherwise a held press would find the old move and
    // be held again.
    moved_since_frame_ = false;
    std::vector<PointerEvent> held;
    // The replay runs over a local list because take_pointer may push onto held_pointer_ again.
    // With a press, a move and a press of another button held, the first two go in now and the
    // last waits one more frame.
    held.swap(held_pointer_);
    for (const PointerEvent& event : held) take_pointer(event);
}

Result<std::unique_ptr<UiContext>> make_dear_imgui_context() {
    auto made = DearImGuiContext::make();
    if (!made.ok()) return std::move(made).error();
    return std::unique_ptr<UiContext>(std::move(*made));
}

}  // namespace zelk::debug
