/*
 * Measures how many screen pixels the fans of each frame cover and sorts them into overlapping
 * classes by blending, alpha test and opacity. classify_draws adds a frame's fans to the shared
 * State, and end_frame counts the frame and has log_report write and clear the window once it is
 * old enough. A report can also arm a list of textures, which later classify_draws calls write out
 * as they meet them again. The public methods of Report that touch State take lock_, and the
 * private helpers rely on their caller holding it.
 */
#include "render/dev/seethru.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "fatal/refuse.hpp"
#include "render/dev/write_file_in.hpp"
#include "zelk/core/gfx/png_write.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/dev_checks.hpp"

namespace zelk::render::dev::seethru {

using draw_calls::ScreenVertex;

// Defined here so that the header needs only the name; the shared_ptr in Report can be destroyed
// where State is incomplete. The window's totals are cleared by log_report, while opaque,
// opaque_lookups, dump_list and dump_armed outlive the window.
struct Report::State {
    std::optional<std::chrono::steady_clock::time_point> window_start;
    std::uint64_t frames = 0;
    std::uint32_t width = 0, height = 0;
    std::array<Totals, class_count> classes{};
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> opaque;  // kept for the process
    std::uint64_t opaque_lookups = 0;
    std::map<TextureKey, TextureTotals> textures;
    std::map<std::string, Totals> states;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> dump_list;
    bool dump_armed = false;
};

namespace {

// Indexed by Class, so the order must follow the enum. A class added without a label would leave a
// null pointer here, which log_class_line cannot turn into a string_view.
constexpr std::array<const char*, class_count> seethru_class_labels = {
    "solid",
    "see-through",
    "fast path: no alpha test",
    "fast path: blend off",
    "fast path: either",
    "  of it, blend changes nothing",
    "  of it, shows what is behind",
    "  of it, texture opaque",
    "  of it, texture with alpha",
    "  of it, no texture",
};

struct Point {
    double x, y;
};

// One side of the clip: the points kept on the inside of x (or y) against the limit.
std::vector<Point> clip_side(const std::vector<Point>& in, bool on_x, double limit, bool keep_below) {
    std::vector<Point> out;
    const auto inside = [&](const Point& p) {
        const double v = on_x ? p.x : p.y;
        return keep_below ? v <= limit : v >= limit;
    };
    // Walks the closed outline edge by edge, the last point joining the first. An empty input
    // skips the loop, so the modulo by in.size() never divides by zero.
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % in.size()];
        const bool a_in = inside(a), b_in = inside(b);
        if (a_in) out.push_back(a);
        if (a_in != b_in) {
            const double av = on_x ? a.x : a.y, bv = on_x ? b.x : b.y;
            // The ends lie on different sides of the limit, so bv - av cannot be 0. An edge from x
            // = -10 to x = 30 against limit 0 gives t = 10 / 40 = 0.25, a quarter of the way
            // along.
            const double t = (limit - av) / (bv - av);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

// Alpha is the top byte of the colour word: 0x80FFFFFF gives 128.
std::uint8_t vertex_alpha(const ScreenVertex& v) {
    return static_cast<std::uint8_t>(v.diffuse >> 24);
}

// The text is both the map key and the label in the log, so draws that differ only in a state not
// named here share one total.
std::string state_key(const draw_calls::PipelineKey& k, bool textured) {
    return fmt::format("blend {}/{} depth_write={} {} fog={} alpha_test={}", k.source_blend, k.destination_blend,
                       k.depth_write, textured ? "textured" : "plain", k.fog, k.alpha_test);
}

// Turns window sums into averages per frame; frames and screen must not be 0, which log_report
// ensures. With 3,000,000 pixels over 2 frames on a 1000x1000 target it prints 1.50 screens, so a
// value above 1 means pixels covered more than once.
void log_class_line(std::string_view label, const Totals& t, double frames, double screen, std::string_view tail = {}) {
    logfile::write_program_line(fmt::format("seethru: {}: {:.1f} fans, {:.1f} triangles, {} pixels = {:.2f} screens a frame{}",
                                            label, static_cast<double>(t.fans) / frames,
                                            static_cast<double>(t.triangles) / frames, t.area / frames,
                                            t.area / frames / screen, tail));
}

}  // namespace

// Clips the triangle against the four screen edges in turn, then sums the cross products around
// the outline. On a 100x100 target, (-10,0), (10,0), (10,20) becomes (0,0), (10,0), (10,20),
// (0,10); the sum is 300 and the area 150.
double clipped_area(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, std::uint32_t width,
                    std::uint32_t height) {
    // An infinite or NaN coordinate would spread through the clip into the area and spoil the
    // totals for the rest of the window.
    for (const ScreenVertex* v : {&a, &b, &c})
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) return 0;
    std::vector<Point> points = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    points = clip_side(points, true, 0, false);
    points = clip_side(points, true, width, true);
    points = clip_side(points, false, 0, false);
    points = clip_side(points, false, height, true);
    if (points.size() < 3) return 0;
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % points.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    // The sum is negative for one winding direction, so the sign is dropped and both windings
    // count alike.
    return std::abs(twice) / 2;
}

// Converts the pixels only the first time an id and generation pair is met; a new generation of
// the same id is looked at afresh. The scan reads every fourth byte from index 3 and stops at the
// first alpha below 255.
bool Report::opaque_texture(State& s, const draw_calls::TextureItem& item) {
    const std::pair key{item.texture_id, item.generation};
    if (const auto it = s.opaque.find(key); it != s.opaque.end()) return it->second;
    const auto pixels = settings_.held(item.texture_id, item.generation);
    if (!pixels) fatal::refuse("a texture's pixels", "a noted texture's level is gone");
    ++s.opaque_lookups;
    const std::vector<std::uint8_t> rgba = textures::to_rgba(*pixels, item);
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    s.opaque.emplace(key, opaque);
    return opaque;
}

// Writes the colours and the alpha as two pictures, so that the colour of fully transparent texels
// can still be seen. The names carry id, generation and size: id 7, generation 2 at 64x32 gives
// 7_2_64x32.png and 7_2_64x32_a.png.
void Report::dump_texture(const draw_calls::TextureItem& item) {
    if (!settings_.dump_folder) return;
    const auto pixels = settings_.held(item.texture_id, item.generation);
    if (!pixels) fatal::refuse("a texture's pixels", "a noted texture's level is gone");
    const std::vector<std::uint8_t> rgba = textures::to_rgba(*pixels, item);
    const std::size_t texels = rgba.size() / 4;
    std::vector<std::uint8_t> rgb(texels * 3), alpha(texels);
    for (std::size_t i = 0; i < texels; ++i) {
        // The converted texel is a word 0xAARRGGBB: blue first in memory.
        rgb[3 * i] = rgba[4 * i + 2];
        rgb[3 * i + 1] = rgba[4 * i + 1];
        rgb[3 * i + 2] = rgba[4 * i];
        alpha[i] = rgba[4 * i + 3];
    }
    const auto w = static_cast<std::uint32_t>(item.width), h = static_cast<std::uint32_t>(item.height);
    const std::string stem = fmt::format("{}_{}_{}x{}", item.texture_id, item.generation, w, h);
    (void)write_file_in(*settings_.dump_folder, stem + ".png", gfx::png_write(w, h, rgb));
    (void)write_file_in(*settings_.dump_folder, stem + "_a.png", gfx::png_write_grey(w, h, alpha));
    logfile::write_program_line(
        fmt::format("seethru: saved texture {}", (std::filesystem::path(*settings_.dump_folder) / stem).string()));
}

void Report::classify_draws(const draw_calls::NotedDrawing& drawing, std::uint32_t width, std::uint32_t height) {
    if (!settings_.on) return;
    std::lock_guard guard(lock_);
    if (!state_) state_ = std::make_shared<State>();
    State& s = *state_;
    s.width = width;
    s.height = height;
    // log_report empties the start, so a window begins with the next classified frame and idle
    // time before it is not counted in the seconds.
    if (!s.window_start) s.window_start = settings_.now();

    for (const draw_calls::DrawRecord& d : drawing.draws) {
        // The test for fewer than 3 vertices also keeps the vertex_count - 2 below from wrapping
        // around.
        if (d.kind == draw_calls::DrawKind::Clear || d.vertex_count < 3) continue;
        // Added in 64 bits, since a 32-bit sum could wrap and slip under the size of the vertex
        // list.
        const std::uint64_t end = std::uint64_t{d.first_vertex} + d.vertex_count;
        if (end > drawing.vertices.size()) continue;  // a fan past the vertices draws nothing
        const ScreenVertex* v = drawing.vertices.data() + d.first_vertex;
        Totals fan{1, d.vertex_count - 2u, 0};
        // A fan's triangles share vertex 0: 6 vertices give (0,1,2), (0,2,3), (0,3,4) and (0,4,5),
        // which are the 4 triangles counted above. Overlapping triangles are counted in full.
        for (std::uint32_t i = 1; i + 1 < d.vertex_count; ++i) fan.area += clipped_area(v[0], v[i], v[i + 1], width, height);

        // A draw without a snapshot is judged by the default key's states.
        const draw_calls::PipelineKey k = d.snapshot ? d.snapshot->key : draw_calls::PipelineKey{};
        const bool textured = d.kind == draw_calls::DrawKind::TexturedFan;
        // A plain fan counts as having an opaque texture, so its vertex alpha alone decides; the
        // store is not asked for it.
        const bool texture_opaque = !textured || opaque_texture(s, d.texture);
        const bool vertices_opaque =
            std::all_of(v, v + d.vertex_count, [](const ScreenVertex& x) { return vertex_alpha(x) == 255; });
        const bool everything_opaque = texture_opaque && vertices_opaque;

        const bool test_always = k.alpha_compare == 0 || k.alpha_compare >= 8;
        // With compare 5 to 7 the test is dropped only for fully opaque fans and a reference of at
        // most 254.5, so 254 qualifies and 255 does not.
        const bool test_passes_opaque = k.alpha_compare >= 5 && k.alpha_compare <= 7 && everything_opaque &&
                                        static_cast<double>(k.alpha_reference) / 255.0 * 255.0 <= 254.5;
        const bool test_removable = k.alpha_test == 0 || test_always || test_passes_opaque;
        // The pair 2/1 qualifies whatever the alpha, while 5/6 needs opaque texture and vertices.
        const bool blend_removable =
            k.blending != 0 && ((k.source_blend == 2 && k.destination_blend == 1) ||
                                (k.source_blend == 5 && k.destination_blend == 6 && everything_opaque));
        // These three classes overlap. A fan of 100 pixels that could lose both its test and its
        // blending adds 100 to each of them, so either is not the sum of the other two.
        if (test_removable) s.classes[no_alpha_test].add(fan);
        if (k.blending != 0 && blend_removable) s.classes[blend_off].add(fan);
        if (test_removable || (k.blending != 0 && blend_removable)) s.classes[either].add(fan);

        // Fans without blending stop here, so the texture and state tables below hold blended fans
        // only.
        if (k.blending == 0) {
            s.classes[solid].add(fan);
            continue;
        }
        s.classes[see_through].add(fan);
        const bool plain_blend =
            (k.source_blend == 5 && k.destination_blend == 6) || (k.source_blend == 2 && k.destination_blend == 1);
        const bool behind = !(vertices_opaque && texture_opaque && plain_blend);
        // From here a blended fan falls into exactly one class of this pair and one of the three
        // texture classes, so each group adds up to see_through.
        s.classes[behind ? shows_behind : changes_nothing].add(fan);
        s.classes[!textured ? no_texture : texture_opaque ? Class::texture_opaque : texture_alpha].add(fan);

        // All plain fans share the key with zeros; the textured flag keeps it apart from a texture
        // whose id and generation are 0.
        const TextureKey key{textured, textured ? d.texture.texture_id : 0, textured ? d.texture.generation : 0};
        TextureTotals& t = s.textures[key];
        if (textured) {
            t.width = d.texture.width;
            t.height = d.texture.height;
            t.bytes_per_pixel = d.texture.bytes_per_texel;
            t.has_alpha = d.texture.masks[3] != 0;
        }
        t.all.add(fan);
        if (behind) t.behind.add(fan);
        s.states[state_key(k, textured)].add(fan);

        if (!textured) continue;
        const auto listed = std::find(s.dump_list.begin(), s.dump_list.end(),
                                      std::pair{d.texture.texture_id, d.texture.generation});
        if (listed == s.dump_list.end()) continue;
        // Removed before writing, so a listed texture is written once. It waits for a later
        // blended draw because dump_texture needs that draw's TextureItem to convert the pixels.
        s.dump_list.erase(listed);
        dump_texture(d.texture);
    }
}

// Needs lock_ held and window_start set, both of which end_frame sees to. Calling a public reader
// such as totals from here would lock the same mutex twice.
void Report::log_report(State& s) {
    // At least 1 for the frames and for both sides of the target, so the averages never divide by
    // zero.
    const double frames = static_cast<double>(std::max<std::uint64_t>(s.frames, 1));
    const double screen = static_cast<double>(std::max<std::uint32_t>(s.width, 1)) *
                          static_cast<double>(std::max<std::uint32_t>(s.height, 1));
    const double seconds = std::chrono::duration<double>(settings_.now() - *s.window_start).count();
    logfile::write_program_line(
        fmt::format("seethru: window {:.1f} s, {} frames, target {}x{}", seconds, s.frames, s.width, s.height));
    for (std::size_t c = 0; c < class_count; ++c) log_class_line(seethru_class_labels[c], s.classes[c], frames, screen);

    using Entry = std::pair<TextureKey, const TextureTotals*>;
    // The entries point into s.textures, so they must not be used after the clear at the end.
    std::vector<Entry> entries;
    for (const auto& [key, totals] : s.textures) entries.emplace_back(key, &totals);
    const auto name_of = [&](const Entry& e) {
        if (!e.first.textured) return std::string("no texture");
        const TextureTotals& t = *e.second;
        std::string known;
        if (const auto it = s.opaque.find({e.first.slot, e.first.generation}); it != s.opaque.end())
            known = it->second ? " (all opaque)" : " (real alpha)";
        return fmt::format("texture {}.{} {}x{} {}B/px{}{}", e.first.slot, e.first.generation, t.width, t.height,
                           t.bytes_per_pixel, t.has_alpha ? " alpha" : "", known);
    };
    const auto list = [&](std::string_view label, bool by_behind) {
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            return by_behind ? a.second->behind.area > b.second->behind.area : a.second->all.area > b.second->all.area;
        });
        logfile::write_program_line(fmt::format("seethru: top textures by {}", label));
        for (std::size_t i = 0; i < entries.size() && i < 12; ++i)
            log_class_line(name_of(entries[i]), entries[i].second->all, frames, screen,
                           fmt::format("; of it shows what is behind: {:.2f} screens",
                                       entries[i].second->behind.area / frames / screen));
    };
    list("area", false);
    // This list must come last: it leaves entries sorted by the area that shows what is behind,
    // and the dump candidates are taken from the front of that order.
    list("area that shows what is behind", true);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;
    for (const Entry& e : entries)
        if (e.first.textured && candidates.size() < 8) candidates.emplace_back(e.first.slot, e.first.generation);

    std::vector<std::pair<const std::string*, const Totals*>> states;
    for (const auto& [key, totals] : s.states) states.emplace_back(&key, &totals);
    std::stable_sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a.second->area > b.second->area; });
    for (std::size_t i = 0; i < states.size() && i < 6; ++i) log_class_line(*states[i].first, *states[i].second, frames, screen);

    // Armed by the first window whose blended fans average at least one full screen a frame.
    // dump_armed is not reset, so later windows do not refill the list.
    if (!s.dump_armed && settings_.dump_folder && s.classes[see_through].area / frames / screen >= 1.0) {
        s.dump_armed = true;
        s.dump_list = std::move(candidates);
        std::error_code ignored;
        std::filesystem::create_directories(*settings_.dump_folder, ignored);
    }

    s.window_start.reset();
    s.frames = 0;
    s.classes = {};
    s.textures.clear();
    s.states.clear();
}

// Frames are counted only once State exists, that is after the first classified frame. Without an
// open window the frame still counts, but no report is due.
void Report::end_frame() {
    if (!settings_.on) return;
    std::lock_guard guard(lock_);
    if (!state_) return;
    State& s = *state_;
    s.frames += 1;
    if (!s.window_start || settings_.now() - *s.window_start < std::chrono::seconds(5)) return;
    log_report(s);
}

// Shows the running window only, so it returns zeros right after a report. c must be below
// class_count, which is the array's size and not a class.
Totals Report::totals(Class c) const {
    std::lock_guard guard(lock_);
    return state_ ? state_->classes[c] : Totals{};
}
std::uint64_t Report::frames() const {
    std::lock_guard guard(lock_);
    return state_ ? state_->frames : 0;
}
bool Report::dump_armed() const {
    std::lock_guard guard(lock_);
    return state_ && state_->dump_armed;
}
std::vector<std::pair<std::uint32_t, std::uint32_t>> Report::dump_list() const {
    std::lock_guard guard(lock_);
    return state_ ? state_->dump_list : std::vector<std::pair<std::uint32_t, std::uint32_t>>{};
}
std::uint64_t Report::opaque_lookups() const {
    std::lock_guard guard(lock_);
    return state_ ? state_->opaque_lookups : 0;
}

// Built on the first call, with the switch and folder fixed from then on; the texture store and
// the clock keep their defaults.
Report& process_report() {
    static Report report([] {
        const DevChecks& checks = read_dev_checks();
        ReportSettings settings;
        settings.on = checks.seethru_area;
        settings.dump_folder = checks.seethru_dump;
        return settings;
    }());
    return report;
}

void classify_draws(const draw_calls::NotedDrawing& drawing, std::uint32_t width, std::uint32_t height) {
    // Tested before process_report, so the report is not even built while the switch is off.
    if (!read_dev_checks().seethru_area) return;
    process_report().classify_draws(drawing, width, height);
}

void end_frame() {
    if (!read_dev_checks().seethru_area) return;
    process_report().end_frame();
}

}  // namespace zelk::render::dev::seethru
