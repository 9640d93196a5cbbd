/*
 * Draws map discs, gauge needles and map cars from HudSource rows, which say where the values lie
 * and which run of the HUD record holds the layout. source_step wraps a row as a step record, and
 * run_step_record works it out against the draw state. For maps, prepare_map stores the result in
 * the HUD record's map fields, which hold one source at a time, so both map functions prepare
 * their own source first. Gauges leave those fields alone and pass their words on in a GaugeStep.
 */
#include "hud/overlay/hud_sources.hpp"

#include <vector>

#include "hud/elements/hud_words.hpp"
#include "hud/elements/map_cars.hpp"
#include "hud/shapes/step_record.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;

// The source's step record: its run of the HUD record as the words, its place (two f32) and its
// heading or value from the HUD values, the run's last word the other y when the source has one.
StepRecord source_step(const race::HudRecord& record, const HudSource& source) {
    StepRecord step;
    // The callbacks hold references to the record and the source, so the step must be run while
    // both are alive; the callers here run it at once.
    step.words = [&record, &source] {
        std::array<std::uint32_t, 5> words{};
        // Words past the run stay 0, and a run longer than five is cut off.
        for (std::uint32_t k = 0; k < source.run_words && k < words.size(); ++k) words[k] = record.u32(source.run + 4 * k);
        return words;
    };
    step.values = [&source](const race::HudStateRecord& copy) {
        // The first word goes into the low half and the second into the high half. The second is
        // widened before the shift, since shifting a 32-bit value by 32 is undefined.
        return StepValues{copy.u32(source.values) | std::uint64_t{copy.u32(source.values + 4)} << 32,
                          copy.u32(source.values + 8)};
    };
    step.flag = source.other_y;
    return step;
}

}  // namespace

namespace sources {
// View, left and upper rows read player0's words, right and lower rows player1's. Only the upper
// rows set other_y, and their runs are one word longer to hold it.
const HudSource disc_view{words::player0.map_offset, hr::disc_view, 4, false};
const HudSource disc_left{words::player0.map_offset, hr::disc_left, 4, false};
const HudSource disc_right{words::player1.map_offset, hr::disc_right, 4, false};
const HudSource disc_upper{words::player0.map_offset, hr::disc_upper, 5, true};
const HudSource disc_lower{words::player1.map_offset, hr::disc_lower, 4, false};
const HudSource gauge_view{words::player0.revs, hr::gauge_view, 3, false};
const HudSource gauge_left{words::player0.revs, hr::gauge_left, 3, false};
const HudSource gauge_right{words::player1.revs, hr::gauge_right, 3, false};
const HudSource gauge_upper{words::player0.revs, hr::gauge_upper, 4, true};
const HudSource gauge_lower{words::player1.revs, hr::gauge_lower, 3, false};
}  // namespace sources

void prepare_map(HudDraw& draw, const HudSource& source) {
    race::HudRecord& r = draw.record;
    const StepOutput out = run_step_record(draw.state, words::stage_bar_shown, source_step(r, source));
    r.set_f32(hr::map_position, out.wide_f32(0));
    r.set_f32(hr::map_position + 4, out.wide_f32(1));
    // From here on the words are copied as raw bits; draw_source_disc reads them back as floats.
    r.set_u32(hr::map_rotation, out.values.value);
    r.set_u32(hr::map_radius, out.words[0]);
    r.set_u32(hr::map_car_scale, out.words[1]);
    r.set_u32(hr::map_centre, out.words[2]);
    r.set_u32(hr::map_centre + 4, out.words[3]);
}

Status draw_source_disc(HudDraw& draw, engine_tables::Payload sines, const HudSource& source) {
    prepare_map(draw, source);
    const race::HudRecord& r = draw.record;
    // Inside this namespace the plain name is the shape's record, a different type from
    // race::HudRecord.
    HudRecord shape;
    shape.sprite.alpha = r.u32(hr::pen_alpha);
    const auto fill = [&](DiscFields& d) {
        d.radius = r.f32(hr::map_radius);
        // The run's second word serves both as the map cars' scale and as the disc's texture
        // radius.
        d.texture_radius = r.f32(hr::map_car_scale);
        d.cx = r.f32(hr::map_centre);
        d.cy = r.f32(hr::map_centre + 4);
        d.uc = r.f32(hr::map_position);
        d.vc = r.f32(hr::map_position + 4);
        d.turn = r.f32(hr::map_rotation);
        d.offset = r.f32(hr::map_constants);
        d.divisor = r.f32(hr::map_constants + 4);
        // The pair is taken crosswise: turn_a is the second factor and turn_b the first.
        d.turn_a = r.f32(hr::map_car_factors + 4);
        d.turn_b = r.f32(hr::map_car_factors);
    };
    return draw_disc(shape, sines, fill,
                     [&](std::span<const draw_calls::ScreenVertex> v) { return add_scratch_polygon(draw, v); });
}

Status draw_source_gauge(HudDraw& draw, engine_tables::Payload sines, const GaugeFields& curve, const HudSource& source) {
    const race::HudRecord& r = draw.record;
    HudRecord shape;
    // The curve is copied whole first; the needle's shape and origin from the HUD record then
    // replace its own, so the order matters.
    shape.gauge = curve;
    shape.gauge.x0 = r.f32(hr::needle_shape);
    shape.gauge.y0 = r.f32(hr::needle_shape + 4);
    shape.gauge.x1 = r.f32(hr::needle_shape + 8);
    shape.gauge.y1 = r.f32(hr::needle_shape + 12);
    shape.gauge.origin = {r.f32(hr::gauge_constants), r.f32(hr::gauge_constants + 4)};
    shape.sprite.alpha = r.u32(hr::pen_alpha);
    shape.sprite.divisor = r.f32(hr::texel_divisors);
    // The gauge's words come through its step record as they are: the needle's own placement
    // reads its flag (its other y is the run's third word and its scale the fourth, where a disc
    // takes its fifth for its fourth).
    StepRecord record = source_step(r, source);
    record.flag = false;
    // A gauge has a single value word, so the wide part is 0; the callback from source_step would
    // read the two words after it as well.
    record.values = [&source](const race::HudStateRecord& copy) { return StepValues{0, copy.u32(source.values)}; };
    const StepOutput out = run_step_record(draw.state, words::stage_bar_shown, record);
    GaugeStep step;
    // Passes on just the words of the run: three for gauge_left, four for gauge_upper.
    for (std::uint32_t k = 0; k < source.run_words && k < out.words.size(); ++k) step.words.push_back(out.word_f32(k));
    step.value = static_cast<std::int32_t>(out.values.value);
    // The other-y flag withheld from the step record above reaches the needle here.
    step.flag = source.other_y ? 1 : 0;
    step.plain_flag = draw.state.u32(words::stage_bar_shown) != 0;
    return draw_gauge(shape, sines, step,
                      [&](std::span<const draw_calls::ScreenVertex> v) { return add_scratch_polygon(draw, v); });
}

Status draw_source_map_cars(HudDraw& draw, const HudSource& source, std::uint32_t row) {
    // Must come first, because draw_map_cars works from the map fields this fills.
    prepare_map(draw, source);
    return draw_map_cars(draw, row, true);
}

}  // namespace zelk::hud
