/*
 * Runs one UI frame on the calling thread's developer state. run_frame turns away sizes without
 * area, then frame_on fills the io record, opens the frame, draws the overlays and the window,
 * renders, and hands the draw data to the renderer. The io values must be set before NewFrame,
 * which reads them, and the font texture must be ensured before the hand-over. The overlay
 * switches, the kept rectangle and the counter readings are process-wide: the switches are
 * atomics, the other two have their own locks.
 */
#include "dev_window/dev_frame.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "debug/dev_counters.hpp"
#include "debug/imgui_context.hpp"
#include "debug/imgui_sdl.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::dev_window {

std::atomic<std::uint8_t>& show_probe_points() {
    static std::atomic<std::uint8_t> on{0};
    return on;
}
std::atomic<std::uint8_t>& mark_sun_point() {
    static std::atomic<std::uint8_t> on{0};
    return on;
}
KeptWindowRect& kept_window_rect() {
    static KeptWindowRect kept;
    return kept;
}
FrameCountDeltas& frame_count_deltas() {
    static FrameCountDeltas deltas;
    return deltas;
}

void note_frame_counts(std::uint64_t fans, std::uint32_t searches, std::uint32_t found) {
    FrameCountDeltas& deltas = frame_count_deltas();
    std::lock_guard hold(deltas.lock);
    // The first call has nothing to compare with, so it only stores the readings. After that,
    // unsigned subtraction stays right across a wrap: searches going from 0xFFFFFFFE to 5 gives 7.
    if (deltas.present) {
        fields::FrameCounters& counters = fields::frame_counters();
        counters.fans_drawn.store(static_cast<std::uint32_t>(fans - deltas.fans));
        counters.ground_searches.store(searches - deltas.searches);
        counters.ground_found.store(found - deltas.found);
    }
    deltas.fans = fans;
    deltas.searches = searches;
    deltas.found = found;
    deltas.present = true;
}

float font_scale(std::int32_t height) {
    return std::max(static_cast<float>(height) / 720.0f, 0.7f);
}

float frame_seconds(std::chrono::steady_clock::time_point last, std::chrono::steady_clock::time_point now) {
    // Dear ImGui asserts that the time step is above zero after its first frame, so two equal
    // clock readings must give the floor as well.
    if (now <= last) return 0.0001f;
    return std::max(std::chrono::duration<float>(now - last).count(), 0.0001f);
}

WindowPlacement window_placement(const KeptRect& kept, std::array<float, 2> display) {
    // Kept at 1280 x 720 with position (100, 50), a display of 1920 x 1080 gives the ratio 1.5 and
    // the position (150, 75). No side of kept.display may be 0, as both divide here. Once the
    // content stores the new display size, this branch stops matching and the user can move the
    // window again.
    if (kept.present && (kept.display[0] != display[0] || kept.display[1] != display[1])) {
        const std::array<float, 2> ratio = {display[0] / kept.display[0], display[1] / kept.display[1]};
        return {{kept.position[0] * ratio[0], kept.position[1] * ratio[1]},
                {kept.size[0] * ratio[0], kept.size[1] * ratio[1]},
                true};
    }
    // With an unchanged display these figures serve only for first use, so a place the UI already
    // remembers wins over them.
    return {{40.0f, 40.0f}, {760.0f, 560.0f}, false};
}

std::array<float, 2> overlay_scale(std::array<float, 2> display, std::array<std::uint32_t, 2> game_screen) {
    return {display[0] / static_cast<float>(std::max<std::uint32_t>(game_screen[0], 1)),
            display[1] / static_cast<float>(std::max<std::uint32_t>(game_screen[1], 1))};
}

std::vector<ProbeMark> probe_marks(const ProbeCameraView& camera, std::span<const ProbePoint> points,
                                   std::array<float, 2> scale) {
    const auto& m = camera.m;
    // The matrix is stored by columns: elements 2, 6, 10 and 14 form the row that gives the depth,
    // and place uses the two rows before it.
    const auto depth = [&](double x, double y, double z) { return m[2] * x + m[6] * y + m[10] * z + m[14]; };
    const auto place = [&](double x, double y, double z, double d) -> std::array<float, 2> {
        const double px = m[0] * x + m[4] * y + m[8] * z + m[12];
        const double py = m[1] * x + m[5] * y + m[9] * z + m[13];
        const double s = camera.focal / d;
        // Screen y grows downwards, so the camera's upward y is subtracted from the centre. The
        // scale then turns game pixels into display pixels.
        return {static_cast<float>(camera.cx + s * px) * scale[0], static_cast<float>(camera.cy - s * py) * scale[1]};
    };
    std::vector<ProbeMark> marks;
    const std::size_t count = std::min(points.size(), most_probe_points);
    for (std::size_t i = 0; i < count; ++i) {
        const ProbePoint& p = points[i];
        const double x = p.x, y = p.y, z = p.z;
        const double d = depth(x, y, z);
        // This test must come before place, which divides by the depth: it keeps out zero and
        // negative depths as well as points that are too near.
        if (d < nearest_depth) continue;
        ProbeMark mark;
        // The index is the point's place in the input, so numbers stay with their points when
        // earlier ones are skipped.
        mark.index = i;
        mark.place = place(x, y, z, d);
        if (p.kind == 1) {
            const double g = p.ground;
            // The ground end has its own depth. When that is too near, the point keeps its mark
            // but gets no line.
            if (const double d2 = depth(x, g, z); d2 >= nearest_depth) mark.ground = place(x, g, z, d2);
        }
        // Red is tested first: point 2 of kind 1 with above_ground 0 is red, not green, while
        // point 2 of another kind is green whatever its height.
        mark.colour = p.kind == 1 && p.above_ground <= 0 ? mark_red : i < 4 ? mark_green : mark_white;
        marks.push_back(mark);
    }
    return marks;
}

namespace {

void draw_overlays(const FrameGame& game, std::array<float, 2> display) {
    // The foreground list is drawn after the UI's windows, so the marks also lie over the "Debug"
    // window.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const std::array<float, 2> scale = overlay_scale(display, game.game_screen);
    if (show_probe_points().load() != 0 && game.probe_points) {
        ProbeCameraView camera;
        {
            debug::ProbeCamera& shared = debug::probe_camera();
            std::lock_guard hold(shared.lock);
            // The view is copied so that the lock is not held while the points are fetched and
            // drawn.
            camera = shared.view;
        }
        if (camera.present) {
            const float r = ImGui::GetFontSize() * 0.25f;
            const std::vector<ProbePoint> points = game.probe_points();
            for (const ProbeMark& mark : probe_marks(camera, points, scale)) {
                const ImVec2 at(mark.place[0], mark.place[1]);
                // The line goes in before the circle, which then covers its upper end.
                if (mark.ground) list->AddLine(at, ImVec2((*mark.ground)[0], (*mark.ground)[1]), mark_yellow, 1.0f);
                list->AddCircleFilled(at, r, mark.colour, 0);
                const std::string number = fmt::format("{}", mark.index);
                list->AddText(ImVec2(at.x + 1.5f * r, at.y - 2.0f * r), mark.colour, number.c_str());
            }
        }
    }
    if (mark_sun_point().load() != 0 && game.sun_point) {
        if (const auto sun = game.sun_point()) {
            const ImVec2 centre(static_cast<float>((*sun)[0]) * scale[0], static_cast<float>((*sun)[1]) * scale[1]);
            list->AddCircle(centre, ImGui::GetFontSize() * 0.5f, mark_yellow, 0, 2.0f);
        }
    }
}

void frame_on(debug::DeveloperState& state, debug::DearImGuiContext& ui, std::array<std::int32_t, 2> window,
              std::array<std::int32_t, 2> output, UiRenderer& renderer, const FrameGame& game,
              const DevContent& content) {
    ui.make_current();
    ImGuiIO& io = ImGui::GetIO();
    const auto [w, h] = window;
    // The scale is set again only when the height changes: 1080 gives 1.5, and 360 gives 0.5,
    // raised to 0.7.
    if (h != state.last_height) {
        io.FontGlobalScale = font_scale(h);
        state.last_height = h;
    }
    const auto now = std::chrono::steady_clock::now();
    io.DeltaTime = frame_seconds(state.last_time, now);
    state.last_time = now;
    const std::array<float, 2> display = {static_cast<float>(w), static_cast<float>(h)};
    io.DisplaySize = ImVec2(display[0], display[1]);
    // A window 800 wide with an output 1600 wide gives 2. The divisors are at least 1 because
    // run_frame refuses smaller sides.
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(output[0]) / display[0],
                                        static_cast<float>(output[1]) / display[1]);
    ImGui::NewFrame();
    note_frame_counts(render::render_stats().fans.load(), debug::ground_searches().load(),
                      debug::ground_found().load());
    draw_overlays(game, display);
    {
        KeptWindowRect& kept = kept_window_rect();
        // The lock stays held while the content runs, since the content is given the rectangle by
        // reference. Content that locked kept_window_rect again would deadlock.
        std::lock_guard hold(kept.lock);
        const WindowPlacement placed = window_placement(kept.rect, display);
        const ImGuiCond condition = placed.always ? ImGuiCond_Always : ImGuiCond_FirstUseEver;
        ImGui::SetNextWindowSize(ImVec2(placed.size[0], placed.size[1]), condition);
        ImGui::SetNextWindowPos(ImVec2(placed.position[0], placed.position[1]), condition, ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowBgAlpha(0.6f);
        // End must be called whatever Begin returned. Begin is false when the window is collapsed
        // or fully clipped, and the content is then left out.
        if (ImGui::Begin("Debug", nullptr, 0) && content) content(kept.rect, display);
        ImGui::End();
    }
    ImGui::Render();
    ui.frame_ran();
    ++state.frames;
    std::optional<std::string_view> failure =
        ensure_font_texture(*io.Fonts, state.textures, state.next_texture, renderer);
    // The draw data is valid from Render until the next NewFrame, so it is handed over within this
    // frame, and only if the font texture is there.
    if (!failure) failure = hand_over(*ImGui::GetDrawData(), state.textures, renderer);
    if (failure) logfile::write_program_line(fmt::format("debug: the UI not drawn: {}", *failure));
}

}  // namespace

void run_frame(std::optional<std::array<std::int32_t, 2>> window_size,
               std::optional<std::array<std::int32_t, 2>> output_size, UiRenderer& renderer, const FrameGame& game,
               const DevContent& content) {
    // Checked before the state is asked for, so a window without area does not cause a context to
    // be made.
    if (!window_size || (*window_size)[0] < 1 || (*window_size)[1] < 1) return;
    if (!output_size || (*output_size)[0] < 1 || (*output_size)[1] < 1) return;
    debug::with_developer_state([&](debug::DeveloperState& state) {
        // Another kind of UiContext may be installed through the maker; the frame is then skipped.
        auto* ui = dynamic_cast<debug::DearImGuiContext*>(state.context.get());
        if (!ui) return;
        frame_on(state, *ui, *window_size, *output_size, renderer, game, content);
    });
}

}  // namespace zelk::dev_window
