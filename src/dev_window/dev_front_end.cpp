/*
 * Fills the developer window once a frame: draw_dev_front_end records the window's rectangle,
 * draws the top row and then the tab bar, and draw_page draws the open tab by its index. The case
 * numbers must therefore keep the order of page_labels. The Dumps page and its log button both go
 * through dump_table and dump_row, so they format the rows alike. What must outlast a frame, such
 * as the two row tables' filters, sits in static state.
 */
#include "dev_window/dev_front_end.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <chrono>

#include "dev_window/gpu_page.hpp"
#include "dev_window/pages/dyno_page.hpp"
#include "dev_window/pages/effects_rows.hpp"
#include "dev_window/pages/owned_pages.hpp"
#include "dev_window/row_tables.hpp"
#include "dev_window/switches_page.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "shell/input/take_screenshot.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::dev_window {

namespace {

constexpr std::string_view probe_points_tip =
    "Where the physics asks for the ground (the last car simulated): green the first four (the wheels: "
    "their points feed `wheel_ground_*` and `wheel_lifted`), red at or under the ground, white the rest; "
    "the yellow line goes down to the ground found";

// The two numbers are the rows and the values in each row: the kept times give sixteen rows of
// ten, the other three tables one value a row. With the four titles, dump_lines returns 4 + 10 +
// 16 + 16 + 16 = 62 strings.
constexpr DumpTable dump_table[] = {
    {"League: the ten records' names (g_leagueNames)",
     "`race::copy_league_table` fills them; `physics::compare_split_times` reads them.", 10, 1, &league_name_word},
    {"League: kept times, sixteen rows of ten (g_leagueRows)",
     "A row a split, a column a record; hundredths of a second.", 16, 10, &league_row_word},
    {"Car 1's times at the splits",
     "Noted at each split; kept in the player's +0x20C after the race; hundredths of a second.", 16, 1,
     &car1_split_time},
    {"Car 2's times at the splits", "As car 1's.", 16, 1, &car2_split_time},
};

void grey_text(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    // Both ends are passed because a string_view need not end in a null. The text is also not
    // taken as a format, so a percent sign in it is harmless.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

void draw_top_row() {
    std::atomic<std::uint8_t>& frozen = gfx::race_frozen();
    // The flag is read afresh each frame and stored only on a click, so a change made elsewhere
    // shows in the box and is not written over.
    bool ticked = frozen.load() != 0;
    if (ImGui::Checkbox("Race frozen (Ctrl+F12)", &ticked)) {
        frozen.store(ticked ? 1 : 0);
        logfile::write_program_line(fmt::format("debug: race frozen {}", ticked ? 1 : 0));
    }
    ImGui::SameLine();
    bool probes = show_probe_points().load() != 0;
    if (ImGui::Checkbox("Probe points", &probes)) show_probe_points().store(probes ? 1 : 0);
    // This asks about the last item submitted, so it must stay directly after the checkbox.
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(probe_points_tip.data(), probe_points_tip.data() + probe_points_tip.size());
        ImGui::EndTooltip();
    }
    ImGui::SameLine();
    grey_text("Ctrl+F11 hides this");
}

void draw_dumps_page(Session& session) {
    if (ImGui::Button("Write the four to the log")) {
        for (const std::string& line : dump_lines(session)) logfile::write_program_line(line);
    }
    for (const DumpTable& dump : dump_table) {
        // The title is copied because Dear ImGui needs a null-terminated label. A closed header
        // skips its table, so only open tables read the session each frame.
        if (!ImGui::CollapsingHeader(std::string(dump.title).c_str(), 0)) continue;
        grey_text(dump.note);
        for (std::size_t r = 0; r < dump.rows; ++r) {
            std::string line;
            dump_row(line, dump.reader, session, dump.values, r);
            ImGui::TextUnformatted(line.c_str());
        }
    }
}

void draw_page(std::size_t page, const DevFrontEndInputs& inputs) {
    switch (page) {
        case 0:
            draw_row_table(display_sections(), inputs.rows, display_table_state());
            break;
        case 1:
            draw_row_table(watch_sections(), inputs.rows, watch_table_state());
            break;
        case 2:
            draw_dumps_page(inputs.session);
            break;
        case 3: {
            const auto [seconds, nanoseconds] = inputs.clock();
            draw_profiler_page(profiler_state(), inputs.profiler_readings(), seconds, nanoseconds);
            break;
        }
        case 4: {
            const auto [seconds, nanoseconds] = inputs.clock();
            // The whole set of profiler readings is fetched here for its frame rate alone.
            draw_gpu_page(gpu_page_state(), GpuPageInputs{inputs.renderer_kind(), inputs.profiler_readings().frame_rate,
                                                          render::render_stats().gpu_flushes.load(), seconds,
                                                          nanoseconds});
            break;
        }
        case 5:
            draw_kstar_page(inputs.session, inputs.sun());
            break;
        case 6:
            draw_switches_page(inputs.session);
            break;
        case 7:
            // Both pointers are needed, and either one being null leaves the page empty.
            if (inputs.rivals != nullptr && inputs.texts != nullptr) draw_rivals_page(*inputs.rivals, *inputs.texts);
            break;
        case 8:
            effects_page::draw_effects_page(effects_page::read_effects_record(inputs.session));
            break;
        case 9:
            draw_dyno_page(inputs.session, dyno_state());
            break;
        default:
            // Pages 10 to 12 (Players, Screens, Developers) arrive here. The index is passed on
            // unchanged, so draw_owned_page depends on the order of page_labels too.
            if (inputs.owners != nullptr) draw_owned_page(page, *inputs.owners);
            break;
    }
}

}  // namespace

std::array<std::int64_t, 2> monotonic_clock() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // 2,500,000,000 ns becomes 2 seconds and 500,000,000 nanoseconds.
    return {ns / 1'000'000'000, ns % 1'000'000'000};
}

DevTableState& display_table_state() {
    static DevTableState state;
    return state;
}

DevTableState& watch_table_state() {
    static DevTableState state;
    return state;
}

std::span<const DumpTable> dumps() {
    return dump_table;
}

std::vector<std::string> dump_lines(Session& session) {
    std::vector<std::string> lines;
    for (const DumpTable& dump : dump_table) {
        lines.emplace_back(dump.title);
        for (std::size_t r = 0; r < dump.rows; ++r) {
            std::string line;
            dump_row(line, dump.reader, session, dump.values, r);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void draw_dev_front_end(const DevFrontEndInputs& inputs) {
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // window_rect is a reference, so it can be written through the const inputs. The display size
    // is stored with the rectangle because window_placement compares it with a later frame's size
    // to decide whether to rescale.
    inputs.window_rect = {true, inputs.display_size, {position.x, position.y}, {size.x, size.y}};

    draw_top_row();
    // EndTabBar may be called only when BeginTabBar returned true, hence the return here. The same
    // holds for each tab item below.
    if (!ImGui::BeginTabBar("pages", 0)) return;
    for (std::size_t page = 0; page < page_labels.size(); ++page) {
        if (!ImGui::BeginTabItem(std::string(page_labels[page]).c_str(), nullptr, 0)) continue;
        // A size of zero takes the space that is left. The child scrolls by itself, so the top row
        // and the tabs stay in view, and its EndChild is due whatever BeginChild returned.
        ImGui::BeginChild("body", ImVec2(0.0f, 0.0f), false, 0);
        draw_page(page, inputs);
        ImGui::EndChild();
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

}  // namespace zelk::dev_window
