/*
 * Draws the tyre-change dial from the record that the tyre-change screen filled. It picks a layout
 * by the split arrangement, writes the chosen rectangles and the hub's corner back into the
 * record, and then records textured quads. Background, hub and needle come first, then the banner
 * and label from the text texture, then the panel from the dial texture. Each quad passes through
 * the recorder's one shared fan, which is filled, scaled and recorded before the next quad
 * overwrites it.
 */
#include "hud/tyre/draw_dial.hpp"

#include <bit>

#include "draw_calls/states/states.hpp"
#include "draw_calls/fans/screen_rects.hpp"
#include "hud/tyre/dial_cells.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace fans = draw_calls::fans;

// Texture blend modulate, fog off, blending by the source's alpha, clamped texels, linear
// filters, no depth test or writes, no alpha test.
constexpr std::array<std::array<std::uint32_t, 2>, 11> dial_states{
    {{21, 2}, {28, 0}, {19, 5}, {20, 6}, {27, 1}, {3, 3}, {17, 2}, {18, 2}, {7, 0}, {14, 0}, {15, 0}}};
constexpr std::uint32_t dial_colour = 0x00FFFFFF;

struct DialDraw {
    draw_calls::DrawRecorder& recorder;
    fans::RectScales scales;
    fans::ScreenSize screen;
};

// One quad of the four corners (top-left, top-right, bottom-left, bottom-right) with the texels of
// the source rectangle, scaled to the screen and recorded.
void record_quad(const DialDraw& d, const std::array<std::array<float, 2>, 4>& corners,
                 const std::array<std::int32_t, 4>& source) {
    {
        // The write hold on the fan ends with this block, before the scaling and recording calls
        // below are handed the same recorder.
        session::borrow_for_writing(d.recorder.fan_borrow);
        session::WriteHold hold(d.recorder.fan_borrow);
        for (std::size_t i = 0; i < 4; ++i) d.recorder.fan[i] = {corners[i][0], corners[i][1], 0.0f, 1.0f, dial_colour, 0, 0, 0};
    }
    // Both out values, this one and the draw result, are required by the calls and not read
    // afterwards.
    float scratch = 0;
    fans::add_scaled_rect(d.recorder, {source[0], source[1], source[2], source[3]}, d.scales, d.screen, {}, scratch);
    std::int32_t result = 0;
    fans::record_draw(result, d.recorder);
}

void record_rect(const DialDraw& d, const std::array<std::int32_t, 4>& rect, const std::array<std::int32_t, 4>& source) {
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    // The far edges are summed as integers before the conversion: the rectangle (10, 20, 100, 50)
    // gives corners at x 10 and 110 and at y 20 and 70.
    const float x0 = f(rect[0]), y0 = f(rect[1]), x1 = f(rect[0] + rect[2]), y1 = f(rect[1] + rect[3]);
    record_quad(d, {{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}}, source);
}

// The needle at the frame clock: its sine, cosine and products kept in the record.
std::array<std::array<float, 2>, 4> needle(DialRecord& r, std::uint32_t clock) {
    using x87::Value;
    const float two_pi = std::bit_cast<float>(0x40C90FDBu);
    // The rate counts whole turns, hence the factor two pi: a rate of 0.01 at clock 25 is a
    // quarter turn, so the needle points right. The angle follows the clock's value alone, so no
    // state carries over from the frame before.
    const double theta = (Value(static_cast<double>(clock)) * Value(r.rate) * Value(two_pi)).f64();
    const auto corners = needle_corners(r.centre[0], r.centre[1], r.needle, theta);
    const auto [s, c] = x87::sin_cos(theta);
    r.sine_cosine = {Value(s).f32(), Value(c).f32()};
    const float h2 = r.needle[2], h3 = r.needle[3];
    // The same narrowing to float as in needle_corners, so the record keeps the products the
    // corners were built from.
    r.products = {(Value(h3) * Value(r.sine_cosine[0])).f32(), (Value(-h3) * Value(r.sine_cosine[1])).f32(),
                  (Value(h2) * Value(r.sine_cosine[1])).f32(), (Value(h2) * Value(r.sine_cosine[0])).f32()};
    return corners;
}

}  // namespace

Status draw_tyre_change_dial(Session& session, FrameContext& context) {
    const auto snapshot = ZELK_TRY(frame_view::car_snapshot(session, 0));
    const auto state = snapshot.i32(frame_view::snapshot_at::tyre_change_state);
    // Leaving here keeps the record and the recorder's states untouched.
    if (state == 0 || state == -1) return ok();
    const std::uint32_t arrangement = owner_shared::split_mode(session);
    const DialLayout layout = dial_layout(arrangement);
    draw_calls::DrawRecorder& recorder = *context.owner.scratch[0].recorder;
    auto r = context.owner.hud.dial.write();
    const auto& chosen = r->layouts[layout.layout];
    r->dial = {chosen[0], chosen[1], chosen[2], chosen[3]};
    r->banner_panel = {chosen[4], chosen[5], chosen[6], chosen[7]};
    // Must come before the needle and the panel cells, which both start from this corner. With a
    // dial at x 100 and 200 wide, a hub 40 wide and a shift of -170, the corner's x is 100 + 80 -
    // 170 = 10.
    r->centre = dial_centre(r->dial, r->hub[0], r->hub[1], layout.shift);
    // The drawing below reads label width 0 and label variant 0, so the record is set to the
    // matching player. The painter reads this field to choose its rows and its width slot.
    r->label_player = 0;

    // The table holds the state's number first, while set_state takes the value first.
    for (const auto& [number, value] : dial_states) draw_calls::states::set_state(recorder, static_cast<std::int32_t>(value), number);
    draw_calls::states::set_texture(recorder, r->dial_texture);
    // The texel and screen scales are the frame's 2D draw information's (the views owner's screen
    // record; a frame given none reads the record as it is built).
    static const viewer_screen_store::ScreenRecord built = viewer_screen_store::initial_screen_record();
    const fans::RectScales scales = fans::scales_of(context.draw_info != nullptr ? *context.draw_info : built);
    const DialDraw d{recorder, scales, {context.frame.width(), context.frame.height()}};
    // With the depth test off, the order of recording decides what covers what: the hub lies over
    // the background and the needle over both.
    record_rect(d, r->dial, r->sources[0]);
    record_rect(d, {r->centre[0], r->centre[1], r->hub[0], r->hub[1]}, r->sources[1]);
    record_quad(d, needle(*r, context.after_words.frame_clock), r->sources[2]);

    const std::vector<DialCell> banner = dial_banner_cells(r->banner_panel[0], r->banner_panel[1], r->banner_width);
    std::vector<DialCell> panel =
        dial_panel_cells(r->banner_panel[2], r->banner_panel[3], r->centre[0], r->centre[1], r->hub[0]);
    std::vector<DialCell> label;
    // The painter stores at least 1 for a label it has painted, so 0 means there is none. A label
    // is drawn at the same height, 50 above the panel position, as panel entries 2 to 4, so those
    // three are taken out to make room for it. The hub texts, the count row and the strip stay.
    if (r->label_widths[0] != 0) {
        panel.erase(panel.begin() + 2, panel.begin() + 5);
        label = dial_label_cells(r->banner_panel[2], r->banner_panel[3], r->label_widths[0], 0);
    }
    // Banner and label are cut from the text texture and the panel from the dial texture, so the
    // texture must change before and after these two loops.
    draw_calls::states::set_texture(recorder, r->text_texture);
    for (const DialCell& cell : banner) record_rect(d, cell.dest, cell.source);
    for (const DialCell& cell : label) record_rect(d, cell.dest, cell.source);
    draw_calls::states::set_texture(recorder, r->dial_texture);
    for (const DialCell& cell : panel) record_rect(d, cell.dest, cell.source);
    return ok();
}

}  // namespace zelk::race
