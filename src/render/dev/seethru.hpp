// The see-through report: how much of each frame is drawn with blending, how much of it could
// take a cheaper path, per draw class, per texture and per combination of render states, logged
// every five seconds while ZELK_SEETHRU_AREA is on; with ZELK_SEETHRU_DUMP it writes the textures
// that show most of what is behind them as PNG files, once per process.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "render/textures/pending_changes.hpp"
#include "zelk/platform/render/noted_drawing.hpp"

namespace zelk::render::dev::seethru {

// Fans, triangles and screen pixels of one class.
struct Totals {
    std::uint64_t fans = 0, triangles = 0;
    double area = 0;
    void add(const Totals& more) {
        fans += more.fans;
        triangles += more.triangles;
        area += more.area;
    }
};

// The ten classes, in the report's order.
enum Class : std::size_t {
    solid,
    see_through,
    no_alpha_test,
    blend_off,
    either,
    changes_nothing,
    shows_behind,
    texture_opaque,
    texture_alpha,
    no_texture,
    class_count
};

struct TextureKey {
    bool textured = false;
    std::uint32_t slot = 0, generation = 0;
    friend auto operator<=>(const TextureKey&, const TextureKey&) = default;
};
struct TextureTotals {
    std::uint64_t width = 0, height = 0, bytes_per_pixel = 0;
    bool has_alpha = false;
    Totals all, behind;
};

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// What a report runs with: the switch, the dump folder, the texture store and the clock.
struct ReportSettings {
    bool on = false;
    std::optional<std::string> dump_folder;
    textures::HeldPixels held = textures::store_pixels;
    Clock now = [] { return std::chrono::steady_clock::now(); };
};

// The report's totals under one lock; the process keeps one (`process_report`), tests make their own.
class Report {
  public:
    explicit Report(ReportSettings settings) : settings_(std::move(settings)) {}

    // Adds the frame's fans; a texture the store no longer holds stops the program.
    void classify_draws(const draw_calls::NotedDrawing& drawing, std::uint32_t width, std::uint32_t height);
    // Counts a frame; logs the report and starts a new window once the window is five seconds old.
    void end_frame();

    // What the tests look at: the current window's class totals and frames, whether the dump is
    // armed and which textures wait to be written.
    Totals totals(Class c) const;
    std::uint64_t frames() const;
    bool dump_armed() const;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> dump_list() const;
    // How many textures' pixels were fetched to learn whether they are opaque.
    std::uint64_t opaque_lookups() const;

  private:
    struct State;
    bool opaque_texture(State& s, const draw_calls::TextureItem& item);
    void dump_texture(const draw_calls::TextureItem& item);
    void log_report(State& s);

    ReportSettings settings_;
    mutable std::mutex lock_;
    std::shared_ptr<State> state_;  // none until the first classified frame
};

// The area in pixels of a triangle clipped to (0, 0)..(width, height); 0 for a vertex that is not
// finite or when fewer than three points are left.
double clipped_area(const draw_calls::ScreenVertex& a, const draw_calls::ScreenVertex& b,
                    const draw_calls::ScreenVertex& c, std::uint32_t width, std::uint32_t height);

// The process's report, switched and given its dump folder by the developer checks.
Report& process_report();
// Both do nothing (one byte test) while the report is off.
void classify_draws(const draw_calls::NotedDrawing& drawing, std::uint32_t width, std::uint32_t height);
void end_frame();

}  // namespace zelk::render::dev::seethru
