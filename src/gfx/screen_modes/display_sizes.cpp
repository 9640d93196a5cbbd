/*
 * Gathers the sizes a display offers and turns them into a clean list of candidates for the menu.
 * display_sizes takes its data from the two environment variables, read through ListedSizes and
 * parse_size, or else from SDL. Its modes go through unique_sorted_sizes, and the result goes with
 * the desktop size into screen_size_choices, which drops what is too small, listed or repeated.
 * Nothing is stored here between calls; the screen slot is read under its lock.
 */
#include "gfx/screen_modes/display_sizes.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "gfx/screen/screen.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/platform/ffi/sdl_display_modes.hpp"

namespace zelk::gfx {

namespace {

constexpr FrameSize common_sizes[] = {
    {1280, 960},  {1400, 1050}, {1280, 800},  {1440, 900},  {1680, 1050}, {1920, 1200}, {2560, 1600},
    {1280, 720},  {1366, 768},  {1600, 900},  {1920, 1080}, {2560, 1440}, {3840, 2160}, {2560, 1080},
    {3440, 1440}, {3840, 1600}, {3840, 1080}, {5120, 1440}, {5120, 2160}, {7680, 2160}, {7680, 4320},
};

// One leading "+" is taken off by hand because std::from_chars does not accept it. The digit test
// then refuses "+-5" and an empty rest. Text left over, as in "1080p", and a value past 32 bits,
// such as 4294967296, give no number.
std::optional<std::uint32_t> parse_number(std::string_view text) {
    text = text::trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool by_size(const FrameSize& a, const FrameSize& b) {
    // Width decides first, so 1280 x 960 comes before 1366 x 768 although it is taller.
    return a.width != b.width ? a.width < b.width : a.height < b.height;
}

// The variable's text when it is set and valid UTF-8.
std::optional<std::string_view> environment_text(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !text::is_utf8(value)) return std::nullopt;
    // The view points into the environment's own storage, so it must not be used after the
    // variable is changed.
    return std::string_view(value);
}

// Gives null when the lock is poisoned or no screen has been opened yet; display_sizes passes that
// null on to SDL's query. The lock covers the reading of the pointer, not its later use.
SDL_Window* open_screen_window() {
    shell::ScreenSlot& slot = shell::screen_slot();
    PoisonGuard guard(slot.lock);
    if (slot.lock.poisoned() || slot.record.state == shell::no_screen_yet) return nullptr;
    return slot.record.window;
}

}  // namespace

std::optional<FrameSize> parse_size(std::string_view text) {
    text = text::trim(text);
    // The split is at the first x, so "1920x1080x2" leaves "1080x2" as the height, which
    // parse_number refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = parse_number(text.substr(0, x));
    const auto height = parse_number(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return FrameSize{*width, *height};
}

std::optional<MonitorMode> ListedSizes::next_listed_size() {
    // An unset rest_ marks the end of the list, while an empty string is still one last piece to
    // try. From "1920x1080,bad,1280x720" the first call gives 1920 x 1080, the second skips "bad"
    // and gives 1280 x 720, and the third gives none.
    while (rest_) {
        const std::size_t comma = rest_->find(',');
        const std::string_view piece = rest_->substr(0, comma);
        if (comma == std::string_view::npos) {
            rest_.reset();
        } else {
            rest_ = rest_->substr(comma + 1);
        }
        if (const auto size = parse_size(piece)) return MonitorMode{size->width, size->height, 60.0f};
    }
    return std::nullopt;
}

DisplaySizes display_sizes() {
    DisplaySizes found;
    const auto monitor = environment_text("ZELK_MONITOR_SIZES");
    const auto desktop = environment_text("ZELK_DESKTOP_SIZE");
    const auto desktop_size = desktop ? parse_size(*desktop) : std::nullopt;
    if (monitor) {
        ListedSizes list(*monitor);
        while (const auto mode = list.next_listed_size()) found.modes.push_back(*mode);
    }
    if (desktop_size) found = {found.modes, 1, desktop_size->width, desktop_size->height};
    // A set monitor list is final even if none of its pieces parsed, and a usable desktop size
    // alone leaves the modes empty: SDL is asked in neither case. A desktop text that does not
    // parse counts as not set.
    if (monitor || desktop_size) return found;

    const sdl::DisplayModes sdl_modes = sdl::display_modes(open_screen_window());
    for (const sdl::DisplayMode& mode : sdl_modes.modes) found.modes.push_back({mode.width, mode.height, mode.refresh});
    if (sdl_modes.desktop) found = {found.modes, 1, sdl_modes.desktop->width, sdl_modes.desktop->height};
    return found;
}

std::vector<FrameSize> unique_sorted_sizes(std::span<const MonitorMode> modes) {
    std::vector<FrameSize> sizes;
    for (const MonitorMode& mode : modes) {
        // The refresh rate is dropped, so one size offered at 60 and at 144 hertz becomes a single
        // entry.
        const FrameSize size{mode.width, mode.height};
        if (size.width == 0 || size.height == 0) continue;
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    std::stable_sort(sizes.begin(), sizes.end(), by_size);
    return sizes;
}

std::vector<FrameSize> screen_size_choices(std::span<const FrameSize> listed, std::span<const FrameSize> sorted,
                                           const DisplaySizes& desktop, const SizeFlagged& custom) {
    std::vector<FrameSize> taken;
    const auto consider = [&](FrameSize size) {
        if (size.width < 640 || size.height < 480) return;
        if (std::find(listed.begin(), listed.end(), size) != listed.end()) return;
        if (std::find(taken.begin(), taken.end(), size) != taken.end()) return;
        taken.push_back(size);
    };
    for (const FrameSize& size : sorted) consider(size);
    if (desktop.desktop_flag == 1) {
        for (const FrameSize& size : common_sizes) {
            // Both sides must fit: a 1920 x 1080 desktop admits 1680 x 1050 but not 1920 x 1200.
            // The monitor's sizes and the custom size are not held to the desktop here;
            // keep_sizes_of_the_desktop deals with that later.
            if (size.width <= desktop.desktop_width && size.height <= desktop.desktop_height) consider(size);
        }
    }
    if (custom.flag == 1) consider({custom.width, custom.height});
    std::stable_sort(taken.begin(), taken.end(), by_size);
    return taken;
}

}  // namespace zelk::gfx
