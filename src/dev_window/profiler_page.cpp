/*
 * Draws the timing page from two sources: the counters, sampled into the shared ProfilerState, and
 * the ProfilerReadings that the caller passes in. Each draw first takes a sample, then scales the
 * graph from the frame ring, draws it in one of two ways and ends with the tables. The state's
 * lock is held throughout, so the graph and the tables show the same sample. The small functions
 * at the end hold the sums for the time texts, the scale and the graph's x positions.
 */
#include "dev_window/profiler_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <numeric>
#include <string_view>
#include <vector>

#include "debug/dev_counters.hpp"
#include "owners/owners.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::dev_window {

namespace {

struct GraphLine {
    Series series;
    std::string_view name;
    std::array<float, 4> rgba;
    ImVec4 colour() const { return {rgba[0], rgba[1], rgba[2], rgba[3]}; }
};
// The order here is both the drawing order, later lines lying over earlier ones, and the order of
// the legend. Frame, Pixels and Fans have no entry because draw_by_hand draws them apart.
constexpr GraphLine graph_lines[] = {
    {Series::Input, "Input", {0.6f, 0.6f, 1.0f, 1.0f}},
    {Series::Physics, "Physics", {0.3f, 1.0f, 0.3f, 1.0f}},
    {Series::Scene, "Scene", {1.0f, 0.6f, 0.2f, 1.0f}},
    {Series::SoundCommands, "Sound commands", {1.0f, 0.4f, 1.0f, 1.0f}},
    {Series::Rasteriser, "Rasteriser", {1.0f, 0.25f, 0.25f, 1.0f}},
    {Series::Noting, "Noting", {1.0f, 1.0f, 0.3f, 1.0f}},
    {Series::Showing, "Showing", {0.3f, 1.0f, 1.0f, 1.0f}},
    {Series::Rest, "The rest", {0.7f, 0.7f, 0.7f, 1.0f}},
};

void text(const std::string& line) {
    ImGui::TextUnformatted(line.c_str());
}

// PlotLines takes one contiguous run of floats, which the ring's deque does not give, hence the
// copy.
std::vector<float> values_of(const Ring& ring) {
    return {ring.values.begin(), ring.values.end()};
}

// The scale starts at 0; a max of FLT_MAX leaves ImGui to take the top from the values themselves.
// A width of -1 in size stretches the plot to the right edge.
void plot(const char* id, const Ring& ring, const std::string& overlay, float max, ImVec2 size) {
    const std::vector<float> values = values_of(ring);
    ImGui::PlotLines(id, values.data(), static_cast<int>(values.size()), 0, overlay.c_str(), 0.0f, max, size);
}

void draw_by_hand(const ProfilerState& state, const std::string& average, float top, float h) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float height = 2 * h;
    // Draw list calls do not move the layout's cursor, so this reserves the graph's room; without
    // it the legend would be drawn over the graph.
    ImGui::Dummy(ImVec2(w, height));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(p, ImVec2(p.x + w, p.y + height), 0xB2191919u);
    auto line = [&](const Ring& ring, ImU32 colour, float thickness) {
        const std::size_t n = ring.values.size();
        std::vector<ImVec2> points;
        points.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The top comes from the frame times alone, so another series may pass it and is cut
            // to the top edge: 30 against a top of 24 is 1.25, drawn as 1. Screen y grows
            // downwards, so the height is taken off the bottom edge.
            const float v = std::min(ring.values[i] / top, 1.0f);
            points.emplace_back(graph_x(p.x, w, i, n), p.y + height - v * height);
        }
        if (points.size() >= 2) list->AddPolyline(points.data(), static_cast<int>(points.size()), colour, 0, thickness);
    };
    for (const GraphLine& g : graph_lines) line(state.ring(g.series), ImGui::GetColorU32(g.colour()), 1.0f);
    // Drawn after the parts, so that the thicker white frame line stays visible over them.
    line(state.ring(Series::Frame), ImGui::GetColorU32(ImVec4(1, 1, 1, 1)), 2.0f);
    list->AddText(ImVec2(p.x + 4, p.y + 2), ImGui::GetColorU32(ImVec4(1, 1, 1, 1)), average.c_str());
    ImGui::TextUnformatted("Total");
    for (const GraphLine& g : graph_lines) {
        ImGui::SameLine();
        ImGui::TextColored(g.colour(), "%s", std::string(g.name).c_str());
    }
    plot("##pixels", state.ring(Series::Pixels), fmt::format("Pixels drawn: {:.2f} screens", state.pixels), FLT_MAX,
         ImVec2(-1, h / 2));
    plot("##fans", state.ring(Series::Fans), fmt::format("Triangle fans: {:.0f}", state.fans), FLT_MAX,
         ImVec2(-1, h / 2));
}

struct TableRow {
    std::string_view label;
    std::string value;
};

// The title is also the table's id, so two sections on the page should not share one. EndTable may
// be called only after BeginTable returned true, hence the early returns.
void section(const char* title, std::initializer_list<TableRow> rows) {
    if (!ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (!ImGui::BeginTable(title, 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) return;
    for (const TableRow& row : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // A string_view need not end in a NUL, so the label's end is passed with it.
        ImGui::TextUnformatted(row.label.data(), row.label.data() + row.label.size());
        ImGui::TableNextColumn();
        text(row.value);
    }
    ImGui::EndTable();
}

void draw_tables(const ProfilerState& s, const ProfilerReadings& r) {
    using P = TimedPart;
    // part() gives the time of one run, while the rasteriser, noting, showing and rest figures are
    // per frame. All are smoothed, so the rows need not add up to the latest frame.
    section("The frame", {
                             {"Input", time_text(s.part(P::Input))},
                             {"Physics (all ticks)", time_text(s.part(P::Physics))},
                             {"Scene (all its 3D work)", time_text(s.part(P::Scene))},
                             {"  of which the course's faces", time_text(s.part(P::CourseFaces))},
                             {"  of which the depth-sorted entries", time_text(s.part(P::SortedEntries))},
                             {"  of which the mirror", time_text(s.part(P::Mirror))},
                             {"  of which the effects", time_text(s.part(P::Effects))},
                             {"  of which the rasteriser", time_text(s.rasteriser_ms)},
                             {"  of which noting the triangles", time_text(s.noting_ms)},
                             {"Sound commands", time_text(s.part(P::SoundCommands))},
                             {"Showing the frame", time_text(s.showing_ms)},
                             {"The rest (not timed, and the wait)", time_text(s.rest_ms)},
                         });
    section("Physics", {
                           {"Ticks a frame", fmt::format("{:.1f}", s.ticks)},
                           {"Cars in the race", fmt::format("{}", r.cars)},
                       });
    section("Drawing", {
                           {"Triangle fans a frame", fmt::format("{:.0f}", s.fans)},
                           {"Pixels drawn", fmt::format("{:.2f} screens", s.pixels)},
                       });
    // sample_profiler has just stored the new snapshot in previous, so these are the current
    // counts, not smoothed; the zeros serve a state that was never sampled.
    const std::uint32_t playing = s.previous ? s.previous->voices_playing : 0;
    const std::uint32_t stopping = s.previous ? s.previous->voices_stopping : 0;
    section("Sound (its own thread)", {
                                          {"A turn's work (every 20 ms)", time_text(s.part(P::AudioTurn))},
                                          {"Voices playing", fmt::format("{}", playing)},
                                          {"Voices stopping", fmt::format("{}", stopping)},
                                          {"Voices made (for the race's sounds)", fmt::format("{}", r.voices_made)},
                                          {"Channels in use", fmt::format("{}", r.channels_in_use)},
                                          {"Mode's bits", fmt::format("{:08x}", r.mode_bits)},
                                      });
    section("Machine", {{"Course memory", fmt::format("{} KiB", r.course_memory_bytes / 1024)}});
}

}  // namespace

// 0.25 gives "250.0 µs" and 1.5 gives "1.50 ms"; exactly 1 is already in milliseconds.
std::string time_text(float ms) {
    if (ms < 1.0f) return fmt::format("{:.1f} µs", ms * 1000.0f);
    return fmt::format("{:.2f} ms", ms);
}

float scale_top(const Ring& frames) {
    // On an empty ring max_element returns end, which must not be dereferenced.
    const float largest = frames.values.empty() ? 0.0f : *std::max_element(frames.values.begin(), frames.values.end());
    // A largest frame of 30 ms gives 36, one of 10 ms gives 20. The floor also keeps the result
    // above zero, which draw_by_hand needs as it divides by it.
    return std::max(1.2f * largest, 20.0f);
}

float graph_x(float left, float width, std::size_t i, std::size_t n) {
    // In a full ring value 0 lands at left and value 239 at left + width. With 60 values the first
    // lands at 180/239 of the width, so a short ring fills from the right. The casts come before
    // the subtraction because i - n in unsigned numbers would wrap.
    return left + (static_cast<float>(i) - static_cast<float>(n) + static_cast<float>(ring_size)) * width /
                      static_cast<float>(ring_size - 1);
}

ProfilerReadings read_profiler_readings(Owners& owners) {
    ProfilerReadings r;
    Session& session = *owners.session;
    r.frame_rate = debug::race_frame_rate().load(std::memory_order_relaxed);
    r.cars = race::owner_shared::car_count(session);
    {
        // The braces end the hold once both sizes are copied, before the other records are read.
        const shell::WindowRecord& window = owners.system->window_record;
        session::borrow_for_reading(window.screen_flag);
        session::ReadHold hold(window.screen_flag);
        r.screen_width = window.screen.width;
        r.screen_height = window.screen.height;
    }
    // Without audio the three sound figures keep their defaults of 0.
    if (owners.audio) {
        const audio::SoundDeviceState& device = owners.audio->device;
        r.mode_bits = device.flags.load();
        r.voices_made = device.voices_created.load();
        r.channels_in_use = device.busy_channels.load();
    }
    r.course_memory_bytes = session.course_lists[0].read()->size;
    return r;
}

void draw_profiler_page(ProfilerState& state, const ProfilerReadings& readings, std::int64_t seconds,
                        std::int64_t nanoseconds) {
    // sample_profiler and the drawing functions use the state without locking it; std::mutex is
    // not recursive, so none of them may lock it again.
    std::lock_guard hold(state.lock);
    // One side is widened to 64 bits first, so the product of the two 32-bit sizes cannot
    // overflow.
    sample_profiler(state, take_profile_snapshot(seconds, nanoseconds),
                    std::uint64_t{readings.screen_width} * readings.screen_height);

    text(fmt::format("Frame rate (the game's, over 16 frames): {:.1f}", readings.frame_rate));
    ImGui::Checkbox("Each part in the graph", &state.each_part_in_graph);
    const Ring& frames = state.ring(Series::Frame);
    const float largest = frames.values.empty() ? 0.0f : *std::max_element(frames.values.begin(), frames.values.end());
    const float mean = frames.values.empty()
                           ? 0.0f
                           : std::accumulate(frames.values.begin(), frames.values.end(), 0.0f) /
                                 static_cast<float>(frames.values.size());
    const std::string average = fmt::format("{:.1f} ms a frame on average, {:.1f} the worst", mean, largest);
    // Scales with the font: a size of 13 gives 90 pixels, 26 gives 180. draw_by_hand makes its
    // graph twice this high.
    const float h = ImGui::GetFontSize() * 90.0f / 13.0f;
    const float top = scale_top(frames);
    if (state.each_part_in_graph) {
        draw_by_hand(state, average, top, h);
    } else {
        plot("##frames", frames, average, top, ImVec2(-1, h));
    }
    draw_tables(state, readings);
}

}  // namespace zelk::dev_window
