// The table widget of the Display and Watch list pages: a filter box over a layout of columns of
// collapsible sections, each a four-column table of rows ("Name", "Value", "Bar", "Original");
// and the dump rows of the Dumps page with their readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dev_window/dev_rows.hpp"

namespace zelk {
struct Session;
}

namespace zelk::dev_window {

// A table's kept filter, under the lock the widget holds for its whole call.
struct DevTableState {
    std::mutex lock;
    std::string filter;
};

// The filter in lower case; a row is visible when it is empty or the row's name or key, in
// lower case, contains it.
std::string lower_text(std::string_view text);
bool row_visible(const DevRow& row, std::string_view lower_filter);

// The layout's columns: a 460-pixel column at a 13-pixel font, at least 1 and at most the
// sections kept and 8.
std::size_t layout_columns(float available_width, float font_size, std::size_t kept_sections);
// Each section (by its visible rows) goes to the lowest column, the first on a tie, whose height
// then grows by rows + 2. Gives the sections' indexes per column.
std::vector<std::vector<std::size_t>> distribute_sections(std::span<const std::size_t> visible_rows,
                                                          std::size_t columns);

// Draws the filter and the table; each visible row of an open section is read once.
void draw_row_table(std::span<const DevRowSection> sections, const RowSource& source, DevTableState& state);

// The Dumps page's readers: the league names (0..9) and kept times (0..159), and cars 1's and 2's
// split times (0..15). An index past the end is a fault that stops the program.
using DumpReader = std::uint32_t (*)(Session& session, std::size_t index);
std::uint32_t league_name_word(Session& session, std::size_t index);
std::uint32_t league_row_word(Session& session, std::size_t index);
std::uint32_t car1_split_time(Session& session, std::size_t index);
std::uint32_t car2_split_time(Session& session, std::size_t index);

// Appends row r of n values: r right-aligned in two places, ": ", the values in signed decimal
// two spaces apart.
void dump_row(std::string& out, DumpReader reader, Session& session, std::size_t n, std::size_t r);

}  // namespace zelk::dev_window
