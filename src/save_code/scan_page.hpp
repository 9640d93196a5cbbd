// The camera scanning page: the live camera picture in a box, grey images of it handed to the QR
// reading worker, a whole code read ending the page at once and the parts of a longer code
// collected in any order and joined; Left and Right (or Tab) switch cameras, Escape or Return
// leave.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/owner.hpp"
#include "save_code/camera_picture.hpp"
#include "save_code/cameras.hpp"
#include "save_code/qr_worker.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::save_code {

// What the page does to the window and the screen.
struct ScanPorts {
    std::function<void()> follow_window;
    std::function<bool()> quit;             // the window's quit flag
    std::function<bool()> lock_screen;      // the frame's picture locked for 2D drawing
    std::function<void()> unlock_screen;    // the screen-locked flag cleared
    std::function<bool()> show_frame;       // false: the frame could not be shown
    std::function<std::uint8_t()> take_key;  // the pending key code, exchanged with 0
    std::function<void()> clear_keys;        // the pending key code and the menu-key marker cleared
    std::function<void()> clear_menu_signal;
    std::function<std::pair<std::int32_t, std::int32_t>()> screen_size;  // the mode's width and height
};

struct ScanContext {
    ScanPorts ports;
    gfx::GfxOwner* screen = nullptr;
    strings::LanguageOwner* language = nullptr;
    CameraSystem* cameras = nullptr;
    bool touch = false;
    // Starts the reading worker (start_qr_worker when empty).
    std::function<QrWorkerEnds()> start_worker;
};

// How the page ended: with a code text, with the text id of why it could not scan, or with
// nothing (cancelled, or the window ended it).
struct ScanResult {
    enum class Kind : std::uint8_t { code, failure, nothing };
    Kind kind = Kind::nothing;
    std::string code;
    strings::TextId failure = 0;
    friend bool operator==(const ScanResult&, const ScanResult&) = default;
};

// The parts of one code being collected: its check number and a slot for each part.
struct PartCollection {
    std::uint32_t check = 0;
    std::vector<std::optional<std::string>> slots;
};

// What the page keeps while it runs.
struct ScanState {
    std::optional<OpenedCamera> camera;
    std::size_t camera_index = 0;
    std::size_t camera_count = 0;
    std::optional<QrWorkerEnds> worker;
    bool worker_busy = false;
    std::optional<CameraPicture> picture;
    std::optional<PartCollection> collection;
    bool part_of_other_code = false;  // the bottom text tells of a part of another code
};

ScanResult scan_save_code(ScanContext& context);
// The page on the run's window, screen, keys, texts and cameras.
ScanResult scan_save_code(shell::LoopHandles& handles, bool touch);

// The page's ports over the loop handles of a run.
ScanPorts scan_ports(shell::LoopHandles& handles);

// A reply taken in: the code text that ends the page, if it does.
std::optional<std::string> take_reply(ScanState& state, const QrReply& reply);

}  // namespace zelk::save_code
