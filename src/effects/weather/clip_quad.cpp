#include "effects/weather/clip_quad.hpp"

#include <algorithm>
#include <bit>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "effects/init_marks.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::effects {
namespace {

using draw_calls::ScreenVertex;

// The settings' view part under their read borrow; "null marks settings" before the set-up,
// "no marks settings" without the record.
Result<std::uint32_t> clip_view_part(marks::MarksBlock& block) {
    InlineSection<Image<marks_settings::size>>* settings = nullptr;
    {
        const auto handover = block.handover.read();
        if (handover->handed != 1) return Error::bad_input(std::string(null_marks_settings));
        settings = handover->settings;
    }
    if (settings == nullptr) return Error::bad_input(std::string(no_marks_settings));
    return settings->read()->u32(marks_settings::view_part);
}

// One edge of the rectangle: the coordinate it compares (0 x, 1 y), its value, and whether the
// inside lies at or above it.
struct RectEdge {
    int axis;
    float limit;
    bool above;
};

float coordinate(const ScreenVertex& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

bool inside_edge(const ScreenVertex& v, const RectEdge& e) {
    const float c = coordinate(v, e.axis);
    return e.above ? c >= e.limit : c <= e.limit;
}

// The crossing of a and b at the edge, in plain f32; colour and specular are a's.
ScreenVertex rect_crossing(const ScreenVertex& a, const ScreenVertex& b, const RectEdge& e) {
    const float t = (e.limit - coordinate(a, e.axis)) / (coordinate(b, e.axis) - coordinate(a, e.axis));
    const auto at = [t](float p, float q) { return p + (q - p) * t; };
    ScreenVertex c = a;
    c.x = at(a.x, b.x);
    c.y = at(a.y, b.y);
    c.z = at(a.z, b.z);
    c.rhw = at(a.rhw, b.rhw);
    c.u = at(a.u, b.u);
    c.v = at(a.v, b.v);
    return c;
}

// Nothing left: empty.
std::vector<ScreenVertex> clip_to_rect(const std::array<ScreenVertex, 4>& quad, const ViewRect& rect) {
    const float x0 = static_cast<float>(rect.x0), y0 = static_cast<float>(rect.y0);
    const RectEdge edges[] = {{0, x0, true},
                              {0, static_cast<float>(rect.x0 + rect.width), false},
                              {1, y0, true},
                              {1, static_cast<float>(rect.y0 + rect.height), false}};
    std::vector<ScreenVertex> list(quad.begin(), quad.end());
    for (const RectEdge& e : edges) {
        std::vector<ScreenVertex> kept;
        kept.reserve(list.size() + 2);
        for (std::size_t k = 0; k < list.size(); ++k) {
            const ScreenVertex& a = list[k];
            const ScreenVertex& b = list[(k + 1) % list.size()];
            const bool a_in = inside_edge(a, e), b_in = inside_edge(b, e);
            if (a_in) kept.push_back(a);
            if (a_in != b_in) kept.push_back(rect_crossing(a, b, e));
        }
        if (kept.empty()) return {};
        list = std::move(kept);
    }
    if (list.size() <= 2) return {};
    return list;
}

// The split screen's boundaries by view part 1..4: boundary, axis (0 x, 1 y), kept side.
struct SplitRule {
    std::size_t boundary;
    int axis;
    bool keep_above;
};
constexpr SplitRule split_rules[] = {{3, 1, false}, {2, 1, true}, {1, 0, false}, {0, 0, true}};

bool inside_split(const ScreenVertex& v, const SplitRule& rule, float boundary) {
    const std::int32_t c = std::bit_cast<std::int32_t>(coordinate(v, rule.axis));
    const std::int32_t b = std::bit_cast<std::int32_t>(boundary);
    return rule.keep_above ? c >= b : c <= b;
}

// The crossing on the edge from a to b at the boundary: the other coordinate, u and v
// interpolated in the emulated arithmetic, the rest from the corner outside.
ScreenVertex split_crossing(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& outside,
                            const SplitRule& rule, float boundary) {
    const float other_a = rule.axis == 0 ? a.y : a.x, other_b = rule.axis == 0 ? b.y : b.x;
    const float pairs[6] = {other_b, other_a, b.u, a.u, b.v, a.v};
    float out[3];
    x87::interpolate3(out, pairs, boundary, coordinate(a, rule.axis), coordinate(b, rule.axis));
    ScreenVertex c = outside;
    if (rule.axis == 0) {
        c.x = boundary;
        c.y = out[0];
    } else {
        c.y = boundary;
        c.x = out[0];
    }
    c.u = out[1];
    c.v = out[2];
    return c;
}

}  // namespace

Result<bool> clip_quad(marks::MarksBlock& block, draw_calls::DrawRecorder& recorder, const ViewRect& rect,
                       std::uint32_t& fan_vertices) {
    const std::uint32_t part = ZELK_TRY(clip_view_part(block));
    const bool whole_rect = *block.clip_mode.read() != 0;
    if (!whole_rect && (part < 1 || part > 4)) return false;
    session::borrow_for_writing(recorder.fan_borrow);
    session::WriteHold hold(recorder.fan_borrow);
    const std::array<ScreenVertex, 4> quad{recorder.fan[0], recorder.fan[1], recorder.fan[2], recorder.fan[3]};
    std::vector<ScreenVertex> polygon;
    if (whole_rect) {
        polygon = clip_to_rect(quad, rect);
        if (polygon.empty()) return true;
    } else {
        const SplitRule& rule = split_rules[part - 1];
        const float boundary = block.screen.read()->halves[rule.boundary];
        std::array<bool, 4> in{};
        std::size_t count = 0;
        for (std::size_t k = 0; k < 4; ++k) count += (in[k] = inside_split(quad[k], rule, boundary)) ? 1 : 0;
        if (count == 0) return true;
        if (count == 4) return false;
        std::size_t first = 0;  // the first inside corner after an outside one
        while (!(in[first] && !in[(first + 3) % 4])) ++first;
        std::size_t last = first;
        while (in[(last + 1) % 4]) last = (last + 1) % 4;
        for (std::size_t k = first;; k = (k + 1) % 4) {
            polygon.push_back(quad[k]);
            if (k == last) break;
        }
        const ScreenVertex& after = quad[(last + 1) % 4];
        const ScreenVertex& before = quad[(first + 3) % 4];
        polygon.push_back(split_crossing(quad[last], after, after, rule, boundary));
        polygon.push_back(split_crossing(before, quad[first], before, rule, boundary));
    }
    const std::size_t n = std::min(polygon.size(), recorder.fan.size());
    for (std::size_t k = 0; k < n; ++k) recorder.fan[k] = polygon[k];
    fan_vertices = static_cast<std::uint32_t>(n);
    return false;
}

}  // namespace zelk::effects
