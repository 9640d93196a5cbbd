/*
 * Draws a filterable table of game values in sections, and turns runs of game words into lines of
 * text. draw_row_table takes the filter under the state's lock, counts the visible rows of each
 * section, lets layout_columns and distribute_sections decide where the sections go, and has
 * draw_section draw them column by column. The count and the drawing share row_visible and the
 * same lower-cased filter, so the heights used for placing match the rows an open section shows.
 * The word readers at the end share one signature, which lets dump_row print through any of them.
 */
#include "dev_window/dev_tables.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::dev_window {

namespace {

constexpr float column_width_at_13 = 460.0f;
constexpr std::size_t most_columns = 8;

void draw_section(const DevRowSection& section, const RowSource& source, std::string_view filter) {
    // The name is copied because ImGui wants a terminated string, which a string_view need not be.
    // A closed section returns here, before any of its rows is read.
    if (!ImGui::CollapsingHeader(std::string(section.name).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
    const ImGuiTableFlags flags = ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders;
    // EndTable may be called only after a BeginTable that gave true, hence the plain return.
    if (!ImGui::BeginTable(std::string(section.name).c_str(), 4, flags)) return;
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch, 3.0f);
    ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch, 1.2f);
    ImGui::TableSetupColumn("Bar", ImGuiTableColumnFlags_WidthStretch, 1.5f);
    ImGui::TableSetupColumn("Original", ImGuiTableColumnFlags_WidthStretch, 1.2f);
    ImGui::TableHeadersRow();
    for (std::size_t i = 0; i < section.rows.size(); ++i) {
        const DevRow& row = section.rows[i];
        if (!row_visible(row, filter)) continue;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row.name.data(), row.name.data() + row.name.size());
        // Read once and kept, so the value, the bar and the tooltip agree even if the game changes
        // the value meanwhile.
        const std::uint32_t bits = read_dev_row(row, source);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(value_text(bits, row.kind).c_str());
        ImGui::TableNextColumn();
        if (row.bar) {
            ImGui::PushID(static_cast<int>(i));
            // The bar takes the bits as a float in percent whatever the row's kind: 50.0 fills
            // half of it. A row with integer bits would get a meaningless length.
            ImGui::ProgressBar(std::bit_cast<float>(bits) / 100.0f, ImVec2(-1.0f, 0.0f), "");
            ImGui::PopID();
        }
        ImGui::TableNextColumn();
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
        ImGui::TextUnformatted(row.key.data(), row.key.data() + row.key.size());
        ImGui::PopStyleColor();
        // The hover test refers to the item submitted last, so it has to follow the key's text
        // directly.
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::TextUnformatted(key_tooltip(row, bits).c_str());
            ImGui::EndTooltip();
        }
    }
    ImGui::EndTable();
}

}  // namespace

std::string lower_text(std::string_view text) {
    // Maps A to Z alone, whatever the locale; other bytes, those of multi-byte characters
    // included, pass unchanged.
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Lowers the row's texts but not the filter, so a filter that still holds a capital from A to Z
// can never match.
bool row_visible(const DevRow& row, std::string_view lower_filter) {
    if (lower_filter.empty()) return true;
    return lower_text(row.name).find(lower_filter) != std::string::npos ||
           lower_text(row.key).find(lower_filter) != std::string::npos;
}

std::size_t layout_columns(float available_width, float font_size, std::size_t kept_sections) {
    // The column width grows with the font: at size 26 it is 920 pixels, so 2000 available pixels
    // give floor(2.17) = 2 columns.
    const float quotient = std::floor(available_width / (column_width_at_13 * font_size / 13.0f));
    // A font size of 0 makes the quotient infinite or NaN, and a negative width makes it negative.
    // Converting those to an unsigned integer is undefined, so they become 0 and then one column.
    const std::size_t n = quotient > 0.0f && std::isfinite(quotient) ? static_cast<std::size_t>(quotient) : 0;
    if (n == 0) return 1;
    return std::min({n, std::max<std::size_t>(kept_sections, 1), most_columns});
}

// Greedy placing in the given order. With 2 columns and visible rows 10, 3 and 4 the heights go
// 12/0, 12/5, 12/11, so section 0 stands alone and 1 and 2 share the second column.
std::vector<std::vector<std::size_t>> distribute_sections(std::span<const std::size_t> visible_rows,
                                                          std::size_t columns) {
    // At least one column, so that min_element has a height to point at.
    std::vector<std::vector<std::size_t>> placed(std::max<std::size_t>(columns, 1));
    std::vector<std::size_t> heights(placed.size(), 0);
    for (std::size_t s = 0; s < visible_rows.size(); ++s) {
        const auto lowest = static_cast<std::size_t>(std::min_element(heights.begin(), heights.end()) - heights.begin());
        placed[lowest].push_back(s);
        heights[lowest] += visible_rows[s] + 2;
    }
    return placed;
}

void draw_row_table(std::span<const DevRowSection> sections, const RowSource& source, DevTableState& state) {
    std::lock_guard hold(state.lock);
    std::string edited = state.filter;
    ImGui::InputText("Filter", &edited);
    // Cuts the text at the first NUL; without one, find gives npos and substr keeps the whole
    // text.
    state.filter = edited.substr(0, edited.find('\0'));
    const std::string filter = lower_text(state.filter);

    // The two lists grow together, so an index from distribute_sections names the same section in
    // both.
    std::vector<const DevRowSection*> kept;
    std::vector<std::size_t> counts;
    for (const DevRowSection& section : sections) {
        const auto visible = static_cast<std::size_t>(std::count_if(
            section.rows.begin(), section.rows.end(), [&](const DevRow& row) { return row_visible(row, filter); }));
        if (visible == 0) continue;
        kept.push_back(&section);
        counts.push_back(visible);
    }
    const std::size_t columns = layout_columns(ImGui::GetContentRegionAvail().x, ImGui::GetFontSize(), kept.size());
    const auto placed = distribute_sections(counts, columns);
    if (!ImGui::BeginTable("layout", static_cast<int>(columns), 0)) return;
    ImGui::TableNextRow();
    for (const auto& column : placed) {
        // One cell of a single layout row per inner list, so placed must hold exactly as many
        // lists as the table has columns.
        ImGui::TableNextColumn();
        for (std::size_t s : column) draw_section(*kept[s], source, filter);
    }
    ImGui::EndTable();
}

namespace {

// Hands a valid index back so that it can stand inside an offset expression. The four readers
// below run it before they borrow their record.
template <std::size_t Count>
std::size_t checked(std::size_t index, std::string_view what) {
    if (index >= Count) panic(fmt::format("an index past {} ({} of {})", what, index, Count));
    return index;
}

constexpr std::size_t split_times_at = race::state_cell::race_records + 4;
// Car 2's times lie 29 words after car 1's: its index 3 reads at split_times_at + 4 * (29 + 3),
// which is 128 bytes on.
constexpr std::size_t split_run_words = 29;

std::uint32_t race_state_word(Session& session, std::size_t byte) {
    auto state = session.race.state.read();
    return state->u32(byte);
}

}  // namespace

std::uint32_t league_name_word(Session& session, std::size_t index) {
    const std::size_t i = checked<10>(index, "g_leagueNames");
    auto league = session.race.league.read();
    return league->u32(race::league_cell::names + 4 * i);
}

std::uint32_t league_row_word(Session& session, std::size_t index) {
    const std::size_t i = checked<160>(index, "g_leagueRows");
    auto league = session.race.league.read();
    return league->u32(race::league_cell::rows + 4 * i);
}

std::uint32_t car1_split_time(Session& session, std::size_t index) {
    return race_state_word(session, split_times_at + 4 * checked<16>(index, "car 1's split times"));
}

std::uint32_t car2_split_time(Session& session, std::size_t index) {
    return race_state_word(session,
                           split_times_at + 4 * (split_run_words + checked<16>(index, "car 2's split times")));
}

// Row r starts at index n * r: with n = 10 and r = 2 the reader is asked for 20 to 29. The caller
// keeps the row within the reader's range, since the readers here panic past it, and adds any line
// break itself.
void dump_row(std::string& out, DumpReader reader, Session& session, std::size_t n, std::size_t r) {
    std::string values;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) values += "  ";
        values += fmt::format("{}", static_cast<std::int32_t>(reader(session, n * r + i)));
    }
    out += fmt::format("{:>2}: {}", r, values);
}

}  // namespace zelk::dev_window
