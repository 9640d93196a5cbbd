// The developer window's content: the top row (the race freeze, the probe points and the hint),
// then the tab bar of its thirteen pages, of which only the open one is drawn and read. Here are
// the Display and Watch list pages (the row table over their rows), the Dumps page, and the
// Profiler, GPU, Kstar modes, Switches and Rivals pages; the last five pages are in `pages/`.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dev_window/dev_frame.hpp"
#include "dev_window/kstar_page.hpp"
#include "dev_window/profiler_page.hpp"
#include "dev_window/rivals_page.hpp"
#include "render/renderer_choice.hpp"
#include "dev_window/dev_rows.hpp"
#include "dev_window/dev_tables.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::dev_window {

inline constexpr std::array<std::string_view, 13> page_labels = {
    "Display",  "Watch list", "Dumps",   "Profiler", "GPU",     "Kstar modes", "Switches",
    "Rivals",   "Effects",    "Dyno",    "Players",  "Screens", "Developers",
};

// The steady clock as seconds and nanoseconds.
std::array<std::int64_t, 2> monotonic_clock();

struct DevFrontEndInputs {
    KeptRect& window_rect;
    std::array<float, 2> display_size{};
    Session& session;
    RowSource rows;  // what the Display and Watch list rows read
    // What the Profiler and GPU pages read of the game, asked only while their page is open.
    std::function<ProfilerReadings()> profiler_readings = [] { return ProfilerReadings{}; };
    std::function<render::RendererKind()> renderer_kind = [] { return render::RendererKind::Software; };
    // The monotonic clock, seconds and nanoseconds.
    std::function<std::array<std::int64_t, 2>()> clock = monotonic_clock;
    // The sun's point the race frame left (the Kstar modes page).
    std::function<SunReading()> sun = [] { return SunReading{}; };
    // The Rivals page's table and the texts of their names (none: the page shows nothing).
    const physics::SplitRanking* rivals = nullptr;
    const string_table::TextContext* texts = nullptr;
    // The owners the Players, Screens and Developers pages read (none: those pages show nothing).
    Owners* owners = nullptr;
};

// The tables' kept filters.
DevTableState& display_table_state();
DevTableState& watch_table_state();

// The window's content of one frame, between the window's Begin and End.
void draw_dev_front_end(const DevFrontEndInputs& inputs);

// The Dumps page's four dumps, as text lines: each title, then its rows.
struct DumpTable {
    std::string_view title;
    std::string_view note;
    std::size_t rows;
    std::size_t values;
    DumpReader reader;
};
std::span<const DumpTable> dumps();
// The lines "Write the four to the log" writes.
std::vector<std::string> dump_lines(Session& session);

}  // namespace zelk::dev_window
