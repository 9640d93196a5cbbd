/*
 * Moves SDL's window and input events into the records that the game loops read. Each event is
 * offered to the hot keys, then to the developer window, and only then to the game's own handlers.
 * Text input works in a circle: a text field calling take_typed_text leaves a time stamp, the
 * pump's last step turns SDL text input on while that stamp is fresh, and the typed bytes queue up
 * for the next call. The text entry record and the screen slot are each used under their own lock,
 * while the process-wide switches are atomics.
 */
#include "shell/window/window_follow.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "debug/imgui_sdl.hpp"
#include "gfx/screen/screen.hpp"
#include "input/store.hpp"
#include "shell/input/menu_keys.hpp"
#include "shell/input/pad_events.hpp"
#include "shell/input/controller_rebinding.hpp"
#include "shell/on_screen_keyboard/osk_draw.hpp"
#include "shell/window/resize_settle.hpp"
#include "shell/window/window_closed_watch.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/blocking_wait.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {
namespace {

// Each mask holds SDL's left and right bit of a modifier, so a test for non-zero accepts either
// key.
constexpr std::uint16_t shift_mask = 0x0003, ctrl_mask = 0x00C0, alt_mask = 0x0300;
constexpr std::int32_t scancode_f11 = 68;

// SDL scancodes from 4 on, in order, with the game's key codes (0: none).
constexpr std::array<std::uint8_t, 98> key_codes_from_4 = {
    // A..Z (4..29)
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10,
    0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    // 1..9, 0 (30..39)
    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
    // Return, Escape, Backspace, Tab, Space, minus, equals, [, ], backslash, hash, ;, ', `, comma, ., /
    // (40..56)
    0x1C, 0x01, 0x0E, 0x0F, 0x39, 0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x2B, 0x27, 0x28, 0x29, 0x33, 0x34, 0x35,
    // Caps Lock (57), F1..F12 (58..69)
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58,
    // Print Screen (70), Scroll Lock (71), Pause (72), Insert .. Up (73..82)
    0x00, 0x46, 0x00, 0x6D, 0x65, 0x67, 0x6E, 0x6A, 0x6C, 0x69, 0x68, 0x6B, 0x66,
    // Num Lock, keypad / * - + Enter (83..88), keypad 1..9, 0, period (89..99)
    0x45, 0x62, 0x37, 0x4A, 0x4E, 0x60, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52, 0x53,
    // non-US backslash (100), Application (101); 102..223 have none
    0x56, 0x7A};
constexpr std::array<std::uint8_t, 8> modifier_codes = {0x1D, 0x2A, 0x38, 0x78,
                                                        0x61, 0x36, 0x64, 0x79};  // 224..231

void (*close_watch)() = files::start_window_closed_watch;

// Decodes the UTF-8 sequence at `at` and moves `at` past it; `at` must lie inside the text. For E2
// 82 AC the length is 3 and the lead gives 2, then the six low bits of each further byte make 0x82
// and 0x20AC, the euro sign. A sequence cut off by the end of the text is shortened to what is
// there, and at least one byte is consumed, so a caller's loop ends.
std::uint32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - at);
    // Strips the length marker from the lead: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byte(at + i) & 0x3F);
    at += length;
    return point;
}

// The code points Windows-1252 places at 0x80..0x9F (0 for its holes).
const std::array<std::uint32_t, 32>& high_code_points() {
    static const std::array<std::uint32_t, 32> table = [] {
        std::array<std::uint32_t, 32> points{};
        for (std::uint32_t b = 0x80; b < 0xA0; ++b) {
            const std::string utf8 = strings::from_windows_1252(std::string(1, static_cast<char>(b)));
            std::size_t at = 0;
            const std::uint32_t point = next_code_point(utf8, at);
            // A byte that converts to its own number is a hole and gets 0. Byte 0x80 becomes
            // U+20AC and is kept.
            points[b - 0x80] = point == b ? 0 : point;
        }
        return points;
    }();
    return table;
}

void close_window(LoopHandles& handles) {
    // While a copy runs the close is only noted: the quit switch stays unset and the close watch
    // is not started, so its time limit cannot cut the copy short.
    if (copy_running().load() != 0) {
        logfile::write_program_line("platform: the window was closed during the copy: quitting at its end");
        closed_during_copy().store(1);
        return;
    }
    logfile::write_program_line("platform: the window was closed: the quit switch is set");
    set_quit(handles);
    close_watch();
}

// Any mode other than 0 goes back to 0. The mode is stored first because apply_window_mode passes
// on only the window and its size.
void toggle_fullscreen() {
    const std::uint8_t mode = sdl::window_mode().load() == 0 ? 1 : 0;
    sdl::window_mode().store(mode);
    apply_window_mode();
}

// A hot key is consumed: neither the developer window nor the game sees it.
bool take_hot_key(const sdl::Event& event) {
    // Only the first press counts, so holding Alt+Return switches the mode once and not at every
    // repeat.
    if (event.kind != sdl::Event::Kind::Key || !event.down || event.repeat) return false;
    if (event.scancode == scancode_f11 && (event.modifiers & ctrl_mask) != 0) {
        const bool shown = !debug::developer_window_shown();
        debug::set_developer_window_shown(shown);
        logfile::write_program_line(shown ? "debug: the UI shown" : "debug: the UI hidden");
        return true;
    }
    if (event.scancode == sdl::scancode_return && (event.modifiers & alt_mask) != 0) {
        toggle_fullscreen();
        return true;
    }
    return false;
}

// Writes a key event into the input store. A press sets the held state, the two tap flags, the
// latest code and the last key; a release clears only the held state, so a short tap is still
// there for a reader that comes later.
void take_key(LoopHandles& handles, const sdl::Event& event) {
    if (!handles.store) return;
    input::InputStore& store = *handles.store;
    if (!event.down) {
        if (std::uint8_t code = key_code_of(event.scancode); code != 0) store.key_state[code].store(0);
        return;
    }
    // Return on a real keyboard ends pad typing, which keeps switch_text_input from bringing up
    // the game's own keyboard the next time text input goes on.
    if (event.scancode == sdl::scancode_return || event.scancode == sdl::scancode_keypad_enter) {
        std::lock_guard hold(text_entry().lock);
        text_entry().pad_typing = false;
    }
    if (std::uint8_t code = key_code_of(event.scancode); code != 0) {
        store.key_state[code].store(0xFF);
        // A repeat is the menus' key again, but no new press of a key held down all along: the
        // race's key step repeats held keys its own way.
        if (!event.repeat) {
            store.key_taps[code].store(1);
            store.reading_taps[code].store(1);
        }
        // Entry 0 is free for the latest pressed code, because code 0 means no key and is filtered
        // out above. A release leaves it as it is.
        store.key_state[0].store(code);
        input::press_key(store, code);
    }
}

// The typed bytes go into the typed-text queue, the last of them is the pending text character.
void take_text(LoopHandles& handles, const sdl::Event& event) {
    TextEntry& entry = text_entry();
    std::lock_guard hold(entry.lock);
    // Text that arrives while no field wants it is dropped here.
    if (!entry.text_input_on) return;
    // Text from a real keyboard puts the on-screen keyboard away: it shows only while
    // keyboard_shift holds a value.
    entry.keyboard_shift.reset();
    for (char byte : typed_bytes_of(sdl::lossy_utf8(event.text))) {
        // A full queue drops further bytes, but the pending character below still follows the
        // newest one.
        if (entry.typed_text.size() < typed_text_room)
            entry.typed_text.push_back(static_cast<std::uint8_t>(byte));
        if (handles.store) handles.store->text_char.store(static_cast<std::uint8_t>(byte));
    }
}

// The developer window's form of an event; none for events it does not take.
std::optional<debug::InputEvent> developer_event_of(const sdl::Event& event) {
    using Kind = debug::InputEvent::Kind;
    debug::InputEvent out;
    switch (event.kind) {
        case sdl::Event::Kind::MouseMotion:
            out.kind = Kind::MouseMotion;
            break;
        case sdl::Event::Kind::MouseWheel:
            out.kind = Kind::MouseWheel;
            break;
        case sdl::Event::Kind::MouseButton:
            out.kind = event.down ? Kind::MouseButtonDown : Kind::MouseButtonUp;
            out.button = event.button;
            break;
        case sdl::Event::Kind::Key:
            out.kind = event.down ? Kind::KeyDown : Kind::KeyUp;
            out.key = event.keycode;
            out.repeat = event.repeat;
            out.shift = (event.modifiers & shift_mask) != 0;
            out.ctrl = (event.modifiers & ctrl_mask) != 0;
            out.alt = (event.modifiers & alt_mask) != 0;
            break;
        case sdl::Event::Kind::TextInput:
            out.kind = Kind::TextInput;
            out.text = event.text;
            break;
        default:
            // Focus, close, resize and controller events end here, so the developer window cannot
            // keep them from the game.
            return std::nullopt;
    }
    out.x = event.x;
    out.y = event.y;
    return out;
}

// Step 1 of the pump: a minimized window asked to come back is restored.
void take_restore_request() {
    // The exchange uses the request up even when there is no screen or the window is not
    // minimized; it is not kept for a later turn.
    if (restore_request().exchange(0) == 0) return;
    ScreenSlot& slot = screen_slot();
    PoisonGuard hold(slot.lock);
    SDL_Window* window = pump_window(slot.record);
    if (slot.record.state != no_screen_yet && window && sdl::window_minimized(window)) {
        sdl::restore_window(window);
    }
}

// Text is wanted while a text field took the typed text less than 0.5 s ago.
void switch_text_input() {
    // Both locks are held to the end of the function, the screen's first and the text entry's
    // second. Code that needs both must take them in this order, or two threads could block each
    // other.
    ScreenSlot& slot = screen_slot();
    PoisonGuard screen_hold(slot.lock);
    TextEntry& entry = text_entry();
    std::lock_guard hold(entry.lock);
    // take_typed_text renews the stamp at each call. A field that reads every frame keeps text
    // input on; one that last read 600 ms ago has lost it.
    const bool wanted = entry.text_wanted_at && std::chrono::steady_clock::now() - *entry.text_wanted_at <
                                                    std::chrono::milliseconds(500);
    const bool screen_open = screen_slot().record.state != no_screen_yet;
    // The switching work is done only when the wish changes, since this function runs at every
    // pump.
    if (wanted != entry.text_input_on) {
        entry.typed_text.clear();
        entry.text_input_on = wanted;
        // No system on-screen keyboard exists on this platform: the game's own shows for pad typing.
        if (wanted && entry.pad_typing) {
            // A value of false means that the keyboard is shown with shift off, while an empty
            // optional means that it is not shown.
            entry.keyboard_shift = false;
        } else {
            entry.keyboard_shift.reset();
        }
        clear_keyboard_keys(entry);
        if (screen_open) sdl::set_text_input(wanted);
        entry.logged_entry_y.reset();
        // What is typed from here on reaches the text field (and nothing typed before).
        logfile::write_program_line(wanted ? "shell::text_input: on" : "shell::text_input: off");
    }
    SDL_Window* window = pump_window(slot.record);
    // From here on the work is repeated each turn while text input is on, because the window's
    // size and the field's place can change meanwhile.
    if (!entry.text_input_on || !screen_open || !window) return;
    const std::optional<std::array<std::int32_t, 2>> size = sdl::window_size(window);
    if (!size) return;
    // The field's place counts only while its stamp is fresh, as for the on-screen keyboard.
    const std::optional<std::int32_t> field_y = text_entry_y(entry, std::chrono::steady_clock::now());
    // Logs a field's line only when it differs from the last one logged; otherwise every turn
    // would add a line.
    if (field_y && field_y != entry.logged_entry_y) {
        entry.logged_entry_y = field_y;
        logfile::write_program_line(fmt::format("shell::text_input: the field at line {}", *field_y));
    }
    const std::array<std::int32_t, 4> area = text_input_area((*size)[0], (*size)[1], field_y);
    sdl::set_text_input_area(area[0], area[1], area[2], area[3]);
}

}  // namespace

void apply_window_mode() {
    ScreenSlot& slot = screen_slot();
    PoisonGuard hold(slot.lock);
    if (SDL_Window* window = pump_window(slot.record); slot.record.state != no_screen_yet && window) {
        sdl::set_window_mode(window, static_cast<std::uint32_t>(slot.record.window_width),
                             static_cast<std::uint32_t>(slot.record.window_height));
    }
}

std::uint8_t key_code_of(std::int32_t scancode) {
    // The 98 entries cover scancodes 4 to 101. Scancode 30, the 1 key, gives index 26 and so 0x02.
    if (scancode >= 4 && scancode < 4 + static_cast<std::int32_t>(key_codes_from_4.size())) {
        return key_codes_from_4[static_cast<std::size_t>(scancode - 4)];
    }
    if (scancode >= 224 && scancode <= 231) return modifier_codes[static_cast<std::size_t>(scancode - 224)];
    // The Back key gets the same code as Escape.
    if (scancode == sdl::scancode_back) return 0x01;
    return 0;
}

std::string typed_bytes_of(std::string_view utf8) {
    std::string bytes;
    const auto& high = high_code_points();
    for (std::size_t at = 0; at < utf8.size();) {
        const std::uint32_t point = next_code_point(utf8, at);
        // These ranges have the same numbers in Unicode and Windows-1252, so the code point is the
        // byte. The text "é€" gives E9 here and 80 from the table below; a line feed matches
        // neither and is dropped.
        if ((point >= 0x20 && point <= 0x7E) || (point >= 0xA0 && point <= 0xFF)) {
            bytes.push_back(static_cast<char>(point));
            continue;
        }
        for (std::size_t i = 0; i < high.size(); ++i) {
            // The test for 0 keeps a NUL in the text from matching the table's holes.
            if (high[i] != 0 && high[i] == point) bytes.push_back(static_cast<char>(0x80 + i));
        }
    }
    return bytes;
}

// Non-zero makes close_window put off the quit. Like the two switches below, it is a
// function-local static, so it is ready at its first use, whatever the order of static
// initialization.
std::atomic<std::uint8_t>& copy_running() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}
std::atomic<std::uint8_t>& closed_during_copy() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}
std::atomic<std::uint8_t>& restore_request() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}

void set_close_watch(void (*watch)()) {
    close_watch = watch;
}

// Either handle may be null and is then skipped. The waits look at the window record's byte, so
// setting the flag alone would not end them.
void set_quit(LoopHandles& handles) {
    if (handles.window) handles.window->closed = 1;
    if (handles.quit) handles.quit->store(1);
}

void follow_window(LoopHandles& handles) {
    take_restore_request();
    // After a long wait the focus events may lie behind: the window's own state says.
    if (platform::blocking_wait().exchange(0) != 0 && handles.window) {
        if (SDL_Window* window = sdl::screen_window(); window && sdl::window_minimized(window)) handles.window->focused = 0;
    }
    // Rebinding comes before the event loop, so controller events taken in this turn already meet
    // the new bindings.
    if (handles.store && handles.store->controllers_changed.exchange(0) != 0) {
        rebind_controllers();
    }
    // The queue is emptied in one call. The order of the handlers matters: a hot key works even
    // while the developer window is taking the keyboard, and input that window takes never reaches
    // the key states.
    while (std::optional<sdl::Event> event = sdl::poll_event()) {
        if (take_hot_key(*event)) continue;
        if (const std::optional<debug::InputEvent> developer = developer_event_of(*event)) {
            if (debug::take_developer_input(*developer)) continue;
        }
        switch (event->kind) {
            case sdl::Event::Kind::Quit:
            case sdl::Event::Kind::WindowClosed:
                close_window(handles);
                break;
            case sdl::Event::Kind::FocusLost:
                if (handles.window) handles.window->focused = 0;
                if (handles.focus) handles.focus->store(0);
                break;
            case sdl::Event::Kind::FocusGained:
                if (handles.window) handles.window->focused = 1;
                if (handles.focus) handles.focus->store(1);
                break;
            case sdl::Event::Kind::Key:
                take_key(handles, *event);
                break;
            case sdl::Event::Kind::TextInput:
                take_text(handles, *event);
                break;
            case sdl::Event::Kind::Resized:
                // Every resize event renews the stamp, so a window still being dragged keeps
                // putting off the settling.
                note_resize(pad_clock(handles));
                break;
            default:
                take_pad_event(handles, *event);
                break;
        }
    }
    // Settling follows the event loop so that a resize seen in this turn has already renewed the
    // stamp.
    settle_resize(handles, pad_clock(handles));
    repeat_pad_keys(handles);
    switch_text_input();
}

std::array<std::int32_t, 4> text_input_area(std::int32_t width, std::int32_t height,
                                            std::optional<std::int32_t> field_y) {
    // The field's place is on a scale of 600 lines. In a 1280 by 720 window a field at 450 gives x
    // 160, y 540, width 960 and height 36; without a field, 300 gives y 360.
    const std::int32_t place = field_y ? std::clamp(*field_y, 0, 600) : 300;
    // The product is made in 64 bits so that it cannot overflow before the division.
    return {width / 8, static_cast<std::int32_t>(std::int64_t{place} * height / 600), 3 * width / 4,
            std::max(height / 20, 1)};
}

// The one record shared by the pump and the text fields. Hold its lock while using any of its
// fields.
TextEntry& text_entry() {
    static TextEntry record;
    return record;
}

}  // namespace zelk::shell

namespace zelk::text {

// Reading is also the request for text: the stamp keeps SDL's text input on for the next half
// second. A field's first call therefore only asks, and typed text follows after a later pump. The
// exchange leaves the queue empty, so each byte is handed out once.
std::deque<std::uint8_t> take_typed_text() {
    shell::TextEntry& entry = shell::text_entry();
    std::lock_guard hold(entry.lock);
    entry.text_wanted_at = std::chrono::steady_clock::now();
    return std::exchange(entry.typed_text, {});
}

}  // namespace zelk::text
