/*
 * Runs two small SDL windows: one asks for the game's folder or zip, the other shows how far an
 * import has come. run_picker loops on the calling thread, first taking a dialog's answer from
 * PendingPick, then handling one event, or drawing and sleeping when no event waits. run_import
 * gives the import to a worker thread and meanwhile polls its future, drawing from the progress
 * object that both threads share.
 */
#include "zelk/platform/run_entry/picker.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "zelk/core/gfx/wrap_text.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::run_entry {
namespace {

// Colours as the SDL layer takes them: 0x00BBGGRR.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (b << 16) | (g << 8) | r; }
// The first colour packs to 0x00281C18: blue 40 is 0x28, green 28 is 0x1C and red 24 is 0x18.
constexpr std::uint32_t background = rgb(24, 28, 40);
constexpr std::uint32_t text_colour = rgb(240, 240, 240);
constexpr std::uint32_t button_colour = rgb(60, 80, 140);
constexpr std::uint32_t message_colour = rgb(255, 190, 120);
constexpr std::uint32_t bar_colour = rgb(50, 56, 72);

constexpr int layout_height = 270;
// A full line holds 50 characters; drawn from x 40 it ends at 440, which leaves 40 units on the
// right of the 480 too.
constexpr int message_width = 400;  // layout units; a character is 8 units wide

struct Button {
    float x, y, w, h;
    float text_x, text_y;
    std::string_view text;
    bool zip;
    // The right and bottom edges are outside: the first button covers x from 40 up to, but not
    // including, 230.
    bool holds(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
constexpr Button buttons[] = {{40, 150, 190, 30, 52, 161, "Pick a folder", false},
                              {250, 150, 190, 30, 262, 161, "Pick a zip file", true}};
constexpr std::size_t button_count = std::size(buttons);
// One past the last index, so it can never be a button; draw_picker draws no frame for it.
constexpr std::size_t no_focus = button_count;
constexpr float focus_frame = 2;  // the width of the frame drawn around the button Tab reached

// The keys that reach and press the buttons (SDL's scancodes) and the Shift bits of the modifiers.
constexpr std::int32_t scancode_tab = 43, scancode_space = 44;
// One bit for the left Shift key and one for the right, so either turns Tab round.
constexpr std::uint16_t shift_bits = 0x0003;

// A monotonic relative sleep, resumed after an interruption.
void sleep_ms(long ms) {
    // The nanoseconds must stay below one second: 1500 ms becomes 1 s and 500,000,000 ns.
    timespec left{ms / 1000, (ms % 1000) * 1'000'000};
    // clock_nanosleep returns the error instead of setting errno, and writes the time still to
    // sleep into left, so each retry sleeps just the rest.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

// One SDL window with its registered renderer, drawn in a 480 by 270 layout scaled by s.
class LayoutWindow {
public:
    // A failure after create_window leaves window_ set; the destructor then closes it with the
    // default renderer handle.
    bool open() {
        if (!sdl::init_video()) return false;
        window_ = sdl::create_window("Oskevar", 960, 540, true, 320, 240);
        if (window_ == nullptr) return false;
        const auto handle = sdl::create_renderer(window_);
        if (!handle) return false;
        renderer_ = *handle;
        return true;
    }
    ~LayoutWindow() { close(); }
    // Both members are reset, so a second call, such as the destructor's, does nothing.
    void close() {
        if (window_ != nullptr) sdl::close_window(window_, renderer_.renderer, renderer_.token);
        window_ = nullptr;
        renderer_ = {};
    }

    // The scale of the layout: the window's pixel height over 270, at least 1; 2 when SDL gives no size.
    float scale() const {
        const auto size = sdl::window_pixel_size(window_);
        if (!size) return 2.0f;
        // A height of 540 pixels gives 2; a height of 200 would give 0.74 and is raised to 1.
        return std::max(static_cast<float>((*size)[1]) / layout_height, 1.0f);
    }

    void begin() {
        // Set anew for each frame, so the layout follows a resized window. run_picker divides
        // mouse positions by the same scale, and the two must agree for clicks to land on the
        // buttons.
        sdl::set_render_scale(renderer_.renderer, renderer_.token, scale());
        sdl::fill_rect(renderer_.renderer, renderer_.token, background, 0, 0, 4096, 4096);
    }
    void fill(float x, float y, float w, float h, std::uint32_t colour) {
        sdl::fill_rect(renderer_.renderer, renderer_.token, colour, x, y, w, h);
    }
    void text(float x, float y, std::string_view text, std::uint32_t colour) {
        sdl::draw_debug_text(renderer_.renderer, renderer_.token, colour, text, x, y);
    }
    void present() { sdl::present(renderer_.renderer, renderer_.token); }

private:
    SDL_Window* window_ = nullptr;
    sdl::RendererHandle renderer_;
};

// The folder and file dialogs' result, filled by their callbacks on any thread.
class PendingPick {
public:
    enum class State { NothingYet, NothingPicked, Picked };
    void reset() { put(State::NothingYet, {}); }
    void put(State state, std::string path) {
        std::lock_guard lock(lock_);
        state_ = state;
        path_ = std::move(path);
    }
    // Hands an answer out once: the state goes back to NothingYet under the same lock, so the next
    // pass of the picker's loop does not act on it again.
    std::pair<State, std::string> take() {
        std::lock_guard lock(lock_);
        auto result = std::pair(state_, std::move(path_));
        state_ = State::NothingYet;
        return result;
    }

private:
    std::mutex lock_;
    State state_ = State::NothingYet;
    std::string path_;
};

// SDL2 has no folder or file dialogs: the dialog ends at once with nothing picked, as a dialog
// that fails does. A folder or zip dropped on the window still picks it.
void open_dialog(PendingPick& pending, bool /*zip*/) {
    pending.reset();
    pending.put(PendingPick::State::NothingPicked, {});
}

void draw_picker(LayoutWindow& w, const std::string& message, std::size_t focus) {
    w.begin();
    w.text(40, 30, "Oskevar", text_colour);
    w.text(40, 60, "This folder has no game data.", text_colour);
    w.text(40, 76, "Pick the game's folder (installed, or the", text_colour);
    w.text(40, 88, "download / CD files) or a zip of it, or", text_colour);
    w.text(40, 100, "drop one on this window. Nothing is downloaded.", text_colour);
    if (focus < button_count) {
        const Button& b = buttons[focus];
        // The frame is a larger rectangle filled first; the button drawn over it leaves 2 units
        // showing on each side. For the first button it is 194 by 34 at (38, 148).
        w.fill(b.x - focus_frame, b.y - focus_frame, b.w + 2 * focus_frame, b.h + 2 * focus_frame, text_colour);
    }
    for (const Button& b : buttons) {
        w.fill(b.x, b.y, b.w, b.h, button_colour);
        w.text(b.text_x, b.text_y, b.text, text_colour);
    }
    const auto lines = message.empty() ? std::vector<std::string>{}
                                       : gfx::wrap_text(message, message_width, [](std::string_view line) {
                                             return static_cast<int>(8 * line.size());
                                         });
    // At most four lines are shown. The fourth starts at 232, clear of the line at 250; further
    // lines are dropped.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 4); ++i) {
        w.text(40, 196 + 12 * static_cast<float>(i), lines[i], message_colour);
    }
    w.text(40, 250, "Esc: quit", text_colour);
    w.present();
}

void draw_progress(LayoutWindow& w, const files::ImportProgress::Snapshot& now, long elapsed_ms) {
    w.begin();
    w.text(40, 30, "Oskevar", text_colour);
    // One, two and three dots take turns of 400 ms: at 1000 ms, 1000 / 400 is 2, which gives three
    // dots. A negative time gives one.
    const int dots = elapsed_ms >= 0 ? 1 + static_cast<int>((elapsed_ms / 400) % 3) : 1;
    w.text(40, 110, now.phase + std::string(static_cast<std::size_t>(dots), '.'), text_colour);
    w.fill(40, 140, 400, 16, bar_colour);
    // With a total of 0 there is no share to work out, so the bar stays empty and the division by
    // zero is avoided.
    if (now.total > 0) {
        // The smaller of the two keeps the bar within its 400 units should done pass total.
        const float part = static_cast<float>(std::min(now.done, now.total)) / static_cast<float>(now.total);
        w.fill(40, 140, part * 400.0f, 16, button_colour);
    }
    w.text(40, 166, progress_text(now.done, now.total), text_colour);
    w.text(40, 200, "Please wait: this takes a minute or so.", text_colour);
    w.present();
}

}  // namespace

// Megabytes are counted in units of 1,048,576 bytes and rounded down: 5 of 20 such units reads "5
// of 20 MB (25%)". When done passes total the percentage stops at 100, while the first number
// still shows done as it is.
std::string progress_text(std::uint64_t done, std::uint64_t total) {
    constexpr std::uint64_t mebibyte = 1u << 20;
    if (total == 0) return fmt::format("{} MB", done / mebibyte);
    const std::uint64_t part = std::min(done, total);
    // The product is taken in 128 bits, because 100 times a large 64-bit count could overflow.
    return fmt::format("{} of {} MB ({}%)", done / mebibyte, total / mebibyte,
                       static_cast<std::uint64_t>((static_cast<unsigned __int128>(part) * 100) / total));
}

// Blocks until something is picked, the user quits or no window can be opened. The outcome carries
// the latest message back, which may be the given one or the one set below after an empty dialog.
PickOutcome run_picker(std::string message, const std::function<void(std::string_view)>& say) {
    LayoutWindow window;
    if (!window.open()) return {PickOutcome::Kind::NoWindow, {}, message};
    PendingPick pending;
    std::size_t focus = no_focus;
    bool drawn = false;
    const auto press = [&](const Button& b) {
        if (say) say(fmt::format("the picker's button \"{}\" is pressed", b.text));
        open_dialog(pending, b.zip);
    };
    while (true) {
        // A dialog's answer is taken before the next event, so a quit that follows it keeps its message.
        auto [state, path] = pending.take();
        if (state == PendingPick::State::Picked) return {PickOutcome::Kind::Picked, std::move(path), message};
        if (state == PendingPick::State::NothingPicked) message = "Nothing was picked.";
        const std::optional<sdl::Event> event = sdl::poll_event();
        // Waiting events are handled one after another without drawing; a frame is drawn once the
        // queue is empty, then the loop sleeps 16 ms, about 60 frames a second.
        if (!event) {
            draw_picker(window, message, focus);
            // Said after the first frame is on the window, and just once.
            if (!drawn && say) say("the picker takes keys");
            drawn = true;
            sleep_ms(16);
            continue;
        }
        switch (event->kind) {
            case sdl::Event::Kind::Quit:
                return {PickOutcome::Kind::Quit, {}, message};
            case sdl::Event::Kind::Key: {
                // The release of a key is ignored, so one press acts once.
                if (!event->down) break;
                const std::int32_t code = event->scancode;
                if (code == sdl::scancode_escape) return {PickOutcome::Kind::Quit, {}, message};
                if (code == scancode_tab) {
                    // The first Tab reaches the first button (Shift+Tab the last); each further
                    // one the next, round.
                    const bool back = (event->modifiers & shift_bits) != 0;
                    if (focus == no_focus) focus = back ? button_count - 1 : 0;
                    else focus = (focus + (back ? button_count - 1 : 1)) % button_count;
                } else if (focus != no_focus && !event->repeat &&
                           (code == sdl::scancode_return || code == sdl::scancode_keypad_enter || code == scancode_space)) {
                    // Repeats from a held key are shut out above, so holding Enter does not press
                    // the button over and over. Tab may repeat.
                    press(buttons[focus]);
                }
                break;
            }
            case sdl::Event::Kind::MouseButton: {
                if (!event->down) break;
                // Mouse positions are brought back to layout units: at scale 2 a click at (100,
                // 320) becomes (50, 160), inside the first button.
                const float s = window.scale();
                for (const Button& b : buttons) {
                    if (b.holds(event->x / s, event->y / s)) press(b);
                }
                break;
            }
            case sdl::Event::Kind::Drop:
                return {PickOutcome::Kind::Picked, event->path, message};
            default:
                break;
        }
    }
}

// Returns what import returns, and an exception thrown by it comes out here on the calling thread,
// carried over by the promise.
Result<std::string> run_import(const std::string& path, const ImportFunction& import) {
    auto progress = std::make_shared<files::ImportProgress>();
    std::promise<Result<std::string>> promise;
    std::future<Result<std::string>> result = promise.get_future();
    std::thread worker;
    try {
        // import is held by reference, which works because the worker is joined before this
        // function returns. The lambda is mutable so that it can fulfil the promise it owns.
        worker = std::thread([&import, path, progress, promise = std::move(promise)]() mutable {
            try {
                promise.set_value(import(path, *progress));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
    } catch (const std::system_error&) {
        panic("failed to spawn thread");
    }
    // A wait of zero asks for the state without blocking.
    const auto finished = [&] { return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; };
    // An import that ends within about 200 ms opens no window, so nothing flashes up.
    for (int waited = 0; waited < 200 && !finished(); waited += 10) sleep_ms(10);
    if (!finished()) {
        LayoutWindow window;
        const bool shown = window.open();
        const auto opened = std::chrono::steady_clock::now();
        while (!finished()) {
            // Events are taken and dropped to keep the window responsive; closing it does not stop
            // the import.
            while (shown && sdl::poll_event()) {
            }
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - opened);
            if (shown) draw_progress(window, progress->snapshot(), static_cast<long>(elapsed.count()));
            // With no window the loop goes on waiting for the result, just polling more often.
            sleep_ms(shown ? 33 : 10);
        }
    }
    // The join comes before get(), since get() may throw, and destroying a thread that is still
    // joinable ends the process.
    worker.join();
    return result.get();
}

}  // namespace zelk::run_entry
