// The save-code page: this machine's code as text in a scrollable box with its QR symbol (or one
// part of it at a time) beside it, and five buttons: copy, paste, camera, the part size and back.
// A pasted or scanned code goes to apply_save_code.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/open/staged_files.hpp"
#include "owners/owners.hpp"
#include "save_code/code_qr.hpp"
#include "save_code/scan_page.hpp"
#include "zelk/base/error.hpp"

namespace zelk::save_code {

struct PageContext {
    Owners* owners = nullptr;
    ScanPorts ports;
    gfx::GfxOwner* screen = nullptr;
    strings::LanguageOwner* language = nullptr;
    bool touch = false;
    std::function<ScanResult()> scan;
    std::function<bool(const std::string&)> set_clipboard;       // false: not written
    std::function<std::optional<std::string>()> clipboard;       // none: no text
    std::function<std::int32_t()> right_stick;                   // the right stick's vertical place
    std::function<std::uint8_t()> take_shoulder;                 // the shoulder marker, exchanged with 0
    std::function<std::chrono::steady_clock::time_point()> now;  // the monotonic clock
    files::StagedWrite write;                                    // the apply's file writes
    std::function<void(const SaveCodeQr&)> shown;                // told of each frame shown (tests)
};

// The page's places on a screen W x H.
struct PageLayout {
    std::int32_t reserve = 0;
    std::uint32_t scale = 1;
    std::int32_t symbol_size = 0;
    std::int32_t box_width = 0, box_height = 0, text_bottom = 0;  // B, T - 158, T
    std::int32_t symbol_x = 0;
    std::int32_t buttons_y = 0, button_height = 0, button_width = 0, button_gap = 0;
    friend bool operator==(const PageLayout&, const PageLayout&) = default;
};
PageLayout page_layout(const SaveCodeQr& qr, std::int32_t width, std::int32_t height, bool touch);

// The lines of the code box: letters a line, visible lines, greatest first line and a page.
struct CodeLines {
    std::size_t letters = 1, visible = 1, greatest_first = 0, page = 1;
};
CodeLines code_lines(const PageLayout& layout, std::size_t text_length, std::int32_t widest_glyph);

// The buttons that cannot be used: the camera without one, the part size without another list.
bool button_usable(const SaveCodeQr& qr, std::uint32_t button);
void move_selection(SaveCodeQr& qr, int step);

// What a key does to the record: nothing more, end the page, or press the selected button. Any
// key but 0 empties the message; Tab is taken as Page Up or Page Down before.
enum class PageKey : std::uint8_t { none, end, press };
PageKey page_key(SaveCodeQr& qr, std::uint8_t key, const CodeLines& lines);

// "2 / 3" while more than one part is shown, else empty.
std::string part_label(const SaveCodeQr& qr, strings::LanguageOwner* language);

// The information text under the box while no message is shown.
std::string information_text(const SaveCodeQr& qr, strings::LanguageOwner* language);

// The right stick's repeat: at once, after 400 ms, then every 70 ms.
struct StickRepeat {
    int direction = 0;
    std::chrono::steady_clock::time_point next{};
    // The lines to scroll by now (-1, 0 or +1).
    int step(std::int32_t stick, std::chrono::steady_clock::time_point now);
};

Status run_save_code_page(PageContext& context);
// The page's loop over a record already made.
Status run_code_page_loop(PageContext& context, SaveCodeQr qr);
// The page on the run's window, screen, keys, clipboard and cameras, as the menu action runs it.
Status run_save_code_page(Owners& owners);

}  // namespace zelk::save_code
