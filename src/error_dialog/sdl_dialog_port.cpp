/*
 * Feeds the dialog from SDL and draws it through the renderer the handle names. follow_window
 * drains the events into a quit flag and a last key, which the dialog reads afterwards. The
 * handle's token is checked when a frame is begun and again before it is presented, so a renderer
 * that is gone gives false instead of a frame.
 */
#include "error_dialog/sdl_dialog_port.hpp"

#include <chrono>

#include "error_dialog/dialog_texts.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::error_dialog {
namespace {
std::uint64_t steady_ms() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Red goes in the lowest byte: {0xC8, 0x20, 0x2A} becomes 0x2A20C8.
std::uint32_t packed(Rgb c) { return c.r | (c.g << 8) | (c.b << 16); }

// Characters of a UTF-8 text (each lead byte counts once).
int characters(std::string_view utf8) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
    // count as one character.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

std::uint8_t game_key_of(std::int32_t scancode) {
    switch (scancode) {
        case sdl::scancode_escape: return 1;
        case sdl::scancode_return: return 28;
        case sdl::scancode_keypad_enter: return 96;
        case sdl::scancode_up: return 102;
        case sdl::scancode_down: return 107;
    }
    return 0;
}

SdlDialogPort::SdlDialogPort(SDL_Window* window, sdl::RendererHandle renderer, Clock clock)
    : window_(window), renderer_(renderer), clock_(clock ? std::move(clock) : Clock(steady_ms)) {}

void SdlDialogPort::follow_window() {
    // The queue is emptied in one call, so of several answered keys only the last one pressed is
    // kept. The quit flag stays set until set_quit clears it.
    while (auto event = sdl::poll_event()) {
        switch (event->kind) {
            case sdl::Event::Kind::Quit:
            case sdl::Event::Kind::WindowClosed: quit_ = true; break;
            case sdl::Event::Kind::Key:
                if (event->down) {
                    // A key the dialog does not answer maps to 0 and must not wipe out an answered
                    // one pressed before it.
                    if (std::uint8_t key = game_key_of(event->scancode)) last_key_ = key;
                }
                break;
            case sdl::Event::Kind::MouseButton:
                if (event->down) pointer_ = 1;
                break;
            default: break;
        }
    }
}

std::uint8_t SdlDialogPort::take_last_key() { return std::exchange(last_key_, 0); }

int SdlDialogPort::window_width() {
    auto size = sdl::window_pixel_size(window_);
    // An unknown size becomes 0, which the dialog's layout raises to a logical width of at least
    // 1.
    return size ? (*size)[0] : 0;
}

int SdlDialogPort::window_height() {
    auto size = sdl::window_pixel_size(window_);
    return size ? (*size)[1] : 0;
}

bool SdlDialogPort::lock_screen(int scale) {
    if (!sdl::renderer_live(renderer_.token)) return false;
    sdl::set_render_scale(renderer_.renderer, renderer_.token, static_cast<float>(scale));
    return true;
}

void SdlDialogPort::fill(int x, int y, int width, int height, Rgb colour) {
    sdl::fill_rect(renderer_.renderer, renderer_.token, packed(colour), static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(width), static_cast<float>(height));
}

bool SdlDialogPort::draw_text(int, std::string_view utf8, int x, int y) {
    sdl::draw_debug_text(renderer_.renderer, renderer_.token, 0xF0F0F0, utf8, static_cast<float>(x),
                         static_cast<float>(y));
    return true;
}

// Both text calls ignore the slot, so measured and drawn widths agree: five characters are 40
// units wide in any slot.
int SdlDialogPort::text_width(int, std::string_view utf8) { return 8 * characters(utf8); }

bool SdlDialogPort::show_frame() {
    if (!sdl::renderer_live(renderer_.token)) return false;
    sdl::present(renderer_.renderer, renderer_.token);
    return true;
}

std::string SdlDialogPort::added_text(std::uint16_t id) { return std::string(english_text(id)); }

}  // namespace zelk::error_dialog
