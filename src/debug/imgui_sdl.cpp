/*
 * Turns input events into UI input for the developer window and keeps that window's state. Each
 * thread has its own slot, filled by the first event fed or step run and marked borrowed
 * meanwhile, so a nested use panics. The shown switch is process-wide instead: Ctrl+F11 flips it,
 * and take_developer_input passes other events to the UI only while it is set. A true answer from
 * there means the event is taken from the game.
 */
#include "debug/imgui_sdl.hpp"

#include <fmt/format.h>

#include <atomic>
#include <optional>
#include <thread>
#include <utility>

#include "debug/imgui_context.hpp"
#include "debug/profile_counters.hpp"
#include "files/paths/instance_path.hpp"
#include "zelk/base/memory/main_thread.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::debug {

namespace {

struct Slot {
    bool borrowed = false;
    std::unique_ptr<DeveloperState> state;
};
// Being per thread, the borrowed mark needs no lock, and a state made on one thread is not found
// from another.
thread_local Slot slot;
std::atomic<bool> shown{false};
// A plain global without a lock: it must not be replaced while a thread may be making its state.
// While it is empty, make_dear_imgui_context is used.
UiContextMaker context_maker;

// Holds the thread's slot for the length of a step; a second hold is a re-entry.
class SlotBorrow {
  public:
    SlotBorrow() {
        if (slot.borrowed) zelk::panic("the developer window's state already borrowed");
        slot.borrowed = true;
    }
    // Runs also when a step throws, so the slot does not stay borrowed.
    ~SlotBorrow() { slot.borrowed = false; }
    SlotBorrow(const SlotBorrow&) = delete;
    SlotBorrow& operator=(const SlotBorrow&) = delete;
};

struct KeyOfCode {
    std::int32_t code;
    UiKey key;
};
// These are SDL key codes: a key with a character has that character's code, the others their
// scancode with bit 30 set, so Home, scancode 0x4A, is 0x4000004A.
constexpr KeyOfCode key_table[] = {
    {8, UiKey::Backspace},
    {9, UiKey::Tab},
    {13, UiKey::Enter},
    {27, UiKey::Escape},
    {32, UiKey::Space},
    {'a', UiKey::A},
    {'c', UiKey::C},
    {'v', UiKey::V},
    {'x', UiKey::X},
    {'y', UiKey::Y},
    {'z', UiKey::Z},
    {127, UiKey::Delete},
    {0x40000049, UiKey::Insert},
    {0x4000004A, UiKey::Home},
    {0x4000004B, UiKey::PageUp},
    {0x4000004D, UiKey::End},
    {0x4000004E, UiKey::PageDown},
    {0x4000004F, UiKey::RightArrow},
    {0x40000050, UiKey::LeftArrow},
    {0x40000051, UiKey::DownArrow},
    {0x40000052, UiKey::UpArrow},
    {0x40000058, UiKey::KeypadEnter},
};

std::optional<UiKey> ui_key(std::int32_t code) {
    for (const KeyOfCode& entry : key_table) {
        if (entry.code == code) return entry.key;
    }
    return std::nullopt;
}

// SDL numbers left, middle, right as 1, 2, 3, while Dear ImGui has left, right, middle as 0, 1, 2,
// so the last two cross over. Other buttons give none.
std::optional<int> ui_button(std::uint8_t sdl_button) {
    switch (sdl_button) {
        case 1:
            return 0;
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            return std::nullopt;
    }
}

// The code points of UTF-8 text; a broken sequence gives U+FFFD and goes on at the next byte.
template <typename Each>
void each_code_point(std::string_view text, Each each) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence,
        // such as a stray continuation byte.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        // Tested before the loop, so a sequence cut off by the end of the text is not read past
        // it.
        bool whole = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            // Each further byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        each(whole ? code : 0xFFFDu);
        // A bad sequence gives up only its first byte, so C3 41 yields U+FFFD and then the letter
        // A.
        i += whole ? length : 1;
    }
}

// Makes the state when there is none; false when the context's renderer side failed.
bool ensure_state() {
    if (slot.state) return true;
    auto made = context_maker ? context_maker() : make_dear_imgui_context();
    // The slot stays empty after a failure, so the next call tries, and logs, again.
    if (!made.ok()) {
        logfile::write_program_line(fmt::format("debug: ImGui has no renderer: {}", made.error().text));
        return false;
    }
    std::unique_ptr<UiContext> context = std::move(*made);
    context->set_ini_filename(imgui_ini_path());
    // A context may drop flags it does not know; DearImGuiContext masks both sets.
    context->add_config_flags(config_docking_enable);
    context->set_drag_click_to_input_text(true);
    context->add_backend_flags(backend_renderer_has_vertex_offset | backend_renderer_has_textures);
    slot.state = std::make_unique<DeveloperState>();
    slot.state->context = std::move(context);
    slot.state->made = std::chrono::steady_clock::now();
    slot.state->last_time = slot.state->made;
    return true;
}

}  // namespace

void set_ui_context_maker(UiContextMaker maker) {
    context_maker = std::move(maker);
}

std::string imgui_ini_path() {
    std::string folder = shell::instance_path("var").value_or("var");
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    return folder + "/imgui.ini";
}

bool developer_window_shown() {
    return shown.load();
}
void set_developer_window_shown(bool on) {
    shown.store(on);
    // The timed parts of the audio thread, the scene workers and the mirror time themselves
    // only while the window is shown.
    profiler_switch().store(on ? 1 : 0);
}

bool take_developer_input(const InputEvent& event) {
    // Only the first press flips the switch; the repeats of a held key would flip it back and
    // forth. Repeats and the release go on as ordinary input.
    if (event.kind == InputEvent::Kind::KeyDown && event.key == key_f11 && event.ctrl && !event.repeat) {
        set_developer_window_shown(!shown.load());
        return true;
    }
    if (!shown.load()) return false;
    return feed_event(event);
}

bool feed_event(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // Leaves before the borrow, so an event without use makes no state.
    if (event.kind == Kind::Other) return false;
    SlotBorrow borrow;
    if (!ensure_state()) return false;
    UiContext& ui = *slot.state->context;
    switch (event.kind) {
        case Kind::MouseMotion:
            ui.add_mouse_position(event.x, event.y);
            return ui.wants_mouse();
        case Kind::MouseButtonDown:
        case Kind::MouseButtonUp: {
            const auto button = ui_button(event.button);
            if (!button) return false;
            // A click carries its own place: the pointer may have got there with no motion the UI
            // saw (moved while the window was hidden, or warped).
            ui.add_mouse_position(event.x, event.y);
            ui.add_mouse_button(*button, event.kind == Kind::MouseButtonDown);
            return ui.wants_mouse();
        }
        case Kind::MouseWheel:
            ui.add_mouse_wheel(event.x, event.y);
            return ui.wants_mouse();
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const bool down = event.kind == Kind::KeyDown;
            // Set from every key event, even for a key missing from the table, so a modifier
            // released while the window was hidden is put right by the next key.
            ui.add_key(UiKey::ModCtrl, event.ctrl);
            ui.add_key(UiKey::ModShift, event.shift);
            ui.add_key(UiKey::ModAlt, event.alt);
            if (const auto key = ui_key(event.key)) ui.add_key(*key, down);
            return ui.wants_keyboard();
        }
        case Kind::TextInput:
            each_code_point(event.text, [&](std::uint32_t code) { ui.add_character(code); });
            return ui.wants_keyboard();
        case Kind::Other:
            break;
    }
    return false;
}

// The step runs with the slot borrowed, so it must not call feed_event, drop_developer_state or
// this function again on its thread. False means the step did not run.
bool with_developer_state(const std::function<void(DeveloperState&)>& step) {
    SlotBorrow borrow;
    if (!ensure_state()) return false;
    step(*slot.state);
    return true;
}

bool has_developer_state() {
    return slot.state != nullptr;
}

// Neither makes a state nor borrows the slot; the pointer is good until this thread drops its
// state.
UiContext* developer_context() {
    return slot.state ? slot.state->context.get() : nullptr;
}

void save_developer_settings() {
    // Returns quietly where the other calls would panic on a borrowed slot, so it may be called
    // from inside a step, though nothing is saved then. Only the main thread's own state is
    // written.
    if (!slot.state || slot.borrowed || session::main_thread() != std::this_thread::get_id()) return;
    SlotBorrow borrow;
    slot.state->context->save_settings();
}

void drop_developer_state() {
    SlotBorrow borrow;
    // The slot is emptied first, then the textures go, and the context is destroyed with the local
    // state on return, while the borrow still holds.
    std::unique_ptr<DeveloperState> state = std::move(slot.state);
    if (!state) return;
    for (const auto& [id, texture] : state->textures) sdl::destroy_ui_texture(texture);
}

}  // namespace zelk::debug
