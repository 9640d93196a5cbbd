/*
 * Turns the options' kept video choices into the render dialog's starting state and back, and
 * builds the size and rate lists it offers. Defaults are left out on the way to the options and
 * filled in again on the way back, so kept_of and starting_choices must agree on them. The lists
 * come out sorted without repeats, and starting_choices adds the kept size and rate so that the
 * state's own values are found in them.
 */
#include "menu/replay_viewer/render_dialog/dialog_choices.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "gfx/screen_modes/display_sizes.hpp"
#include "settings/running_settings.hpp"
#include "video/encoder/choice_words.hpp"
#include "zelk/core/gfx/frame_limit.hpp"

namespace zelk::menu::replay_viewer::render_dialog {

namespace {

constexpr std::uint32_t default_rate = 60, highest_rate = 480;
constexpr std::uint8_t high_quality = 2;

template <typename T>
void add_sorted(std::vector<T>& list, const T& value) {
    // std::unique drops only neighbouring repeats, so the sort has to come first; the list may
    // arrive in any order.
    list.push_back(value);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool reads_software(std::string_view word) {
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
    while (!word.empty() && std::isspace(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    constexpr std::string_view software = "software";
    // The lengths are compared first so that std::equal cannot read past the shorter text. Letter
    // case and outer spaces do not count: " Software " matches.
    return word.size() == software.size() && std::equal(word.begin(), word.end(), software.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

RenderDialogState starting_choices(const saves::options_state::KeptVideoChoices& kept, bool has_marks,
                                   std::vector<FrameSize> sizes, std::vector<std::uint32_t> rates) {
    RenderDialogState state;
    state.row = race::render_dialog::render_button;
    state.has_marks = has_marks;
    state.part = 0;
    // 0xFF stands for no kept quality; like any other value above 3 it becomes high_quality on the
    // next line.
    const std::uint8_t quality = kept.quality ? video::parse_quality(*kept.quality) : 0xFF;
    state.quality = quality <= 3 ? quality : high_quality;
    state.encoder = kept.encoder && reads_software(*kept.encoder) ? 1 : 0;
    // A kept 480 is taken, while 0 or 500 falls back to 60, as does any rate whose frames_stored
    // is not 1.
    state.fps = kept.frames_stored == 1 && kept.frames >= 1 && kept.frames <= highest_rate ? kept.frames : default_rate;
    if (kept.size_stored == 1) state.size = FrameSize{kept.width, kept.height};
    state.sound = kept.sound != 0;
    // Sorted here because add_sorted runs on the sizes only when one was kept; the rates always
    // pass through it.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    if (state.size) add_sorted(sizes, *state.size);
    add_sorted(rates, state.fps);
    state.sizes = std::move(sizes);
    state.fps_list = std::move(rates);
    return state;
}

options::document::VideoChoices kept_of(const RenderDialogState& state) {
    constexpr const char* quality_words[] = {"low", "medium", "high", "best"};
    options::document::VideoChoices kept;
    // Quality 2 stays absent and reads back as 2. The others index the words, and a value above 3
    // is held to the last one.
    if (state.quality != high_quality) kept.quality = quality_words[std::min<std::uint8_t>(state.quality, 3)];
    if (state.encoder == 1) kept.encoder = "software";
    if (state.fps != default_rate) kept.fps = state.fps;
    if (state.size) kept.size = options::document::Size{state.size->first, state.size->second};
    if (!state.sound) kept.sound = false;
    return kept;
}

void keep_video_choices(const options::document::VideoChoices& choices) {
    settings::running_settings().video.write(choices);
}

std::vector<FrameSize> offered_sizes() {
    const gfx::DisplaySizes display = gfx::display_sizes();
    const std::vector<gfx::FrameSize> sorted = gfx::unique_sorted_sizes(display.modes);
    const gfx::SizeFlagged custom = gfx::with_screen_sizes([](gfx::ScreenSizes& s) { return s.custom_size; });
    std::vector<FrameSize> sizes;
    for (const gfx::FrameSize& size : gfx::screen_size_choices({}, sorted, display, custom))
        sizes.emplace_back(size.width, size.height);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::optional<double> display_refresh() {
    const gfx::DisplaySizes display = gfx::display_sizes();
    std::optional<double> first;
    // The search goes on past the first usable mode, since a later one of the desktop's size takes
    // precedence.
    for (const gfx::MonitorMode& mode : display.modes) {
        if (mode.refresh <= 0) continue;
        if (display.desktop_flag == 1 && mode.width == display.desktop_width && mode.height == display.desktop_height)
            return mode.refresh;
        if (!first) first = mode.refresh;
    }
    return first;
}

std::vector<std::uint32_t> offered_rates(std::optional<double> refresh) {
    const bool known = refresh && *refresh >= 24 && *refresh <= 1000;
    const double rate = known ? *refresh : 60.0;
    std::vector<std::uint32_t> rates;
    for (const gfx::FrameLimitChoice& choice : gfx::frame_limit_choices(rate, known, false)) {
        std::uint32_t value = 0;
        if (choice.kind == gfx::FrameLimitChoice::Rate) value = choice.value;
        // The display's own rate is rounded to a whole number: 59.94 gives 60, which merges with
        // the 60 added below. Choices of any other kind leave value at 0 and are dropped.
        if (choice.kind == gfx::FrameLimitChoice::Display) value = static_cast<std::uint32_t>(std::lround(rate));
        if (value != 0) rates.push_back(value);
    }
    rates.insert(rates.end(), {30, 60});
    std::sort(rates.begin(), rates.end());
    rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
    return rates;
}

}  // namespace zelk::menu::replay_viewer::render_dialog
