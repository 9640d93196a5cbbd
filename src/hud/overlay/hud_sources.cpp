#include "hud/overlay/hud_sources.hpp"

#include <vector>

#include "hud/elements/hud_words.hpp"
#include "hud/elements/map_cars.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;

std::vector<float> run_of(const race::HudRecord& record, const HudSource& source) {
    std::vector<float> words(5, 0.0f);
    for (std::uint32_t k = 0; k < source.run_words && k < 5; ++k) words[k] = record.f32(source.run + 4 * k);
    return words;
}

}  // namespace

namespace sources {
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
    const std::vector<float> run = run_of(r, source);
    r.set_f32(hr::map_position, draw.state.f32(source.values));
    r.set_f32(hr::map_position + 4, draw.state.f32(source.values + 4));
    r.set_f32(hr::map_rotation, draw.state.f32(source.values + 8));
    r.set_f32(hr::map_radius, run[0]);
    r.set_f32(hr::map_car_scale, run[1]);
    r.set_f32(hr::map_centre, run[2]);
    const bool other = source.other_y && draw.state.u32(words::stage_bar_shown) == 0;
    r.set_f32(hr::map_centre + 4, other ? run[4] : run[3]);
}

Status draw_source_disc(HudDraw& draw, engine_tables::Payload sines, const HudSource& source) {
    prepare_map(draw, source);
    const race::HudRecord& r = draw.record;
    HudRecord shape;
    shape.sprite.alpha = r.u32(hr::pen_alpha);
    const auto fill = [&](DiscFields& d) {
        d.radius = r.f32(hr::map_radius);
        d.texture_radius = r.f32(hr::map_car_scale);
        d.cx = r.f32(hr::map_centre);
        d.cy = r.f32(hr::map_centre + 4);
        d.uc = r.f32(hr::map_position);
        d.vc = r.f32(hr::map_position + 4);
        d.turn = r.f32(hr::map_rotation);
        d.offset = r.f32(hr::map_constants);
        d.divisor = r.f32(hr::map_constants + 4);
        d.turn_a = r.f32(hr::map_car_factors + 4);
        d.turn_b = r.f32(hr::map_car_factors);
    };
    return draw_disc(shape, sines, fill,
                     [&](std::span<const draw_calls::ScreenVertex> v) { return add_scratch_polygon(draw, v); });
}

Status draw_source_gauge(HudDraw& draw, engine_tables::Payload sines, const GaugeFields& curve, const HudSource& source) {
    const race::HudRecord& r = draw.record;
    HudRecord shape;
    shape.gauge = curve;
    shape.gauge.x0 = r.f32(hr::needle_shape);
    shape.gauge.y0 = r.f32(hr::needle_shape + 4);
    shape.gauge.x1 = r.f32(hr::needle_shape + 8);
    shape.gauge.y1 = r.f32(hr::needle_shape + 12);
    shape.gauge.origin = {r.f32(hr::gauge_constants), r.f32(hr::gauge_constants + 4)};
    shape.sprite.alpha = r.u32(hr::pen_alpha);
    shape.sprite.divisor = r.f32(hr::texel_divisors);
    GaugeStep step;
    const std::vector<float> run = run_of(r, source);
    step.words.assign(run.begin(), run.begin() + source.run_words);
    step.value = draw.state.i32(source.values);
    step.flag = source.other_y ? 1 : 0;
    step.plain_flag = draw.state.u32(words::stage_bar_shown) != 0;
    return draw_gauge(shape, sines, step,
                      [&](std::span<const draw_calls::ScreenVertex> v) { return add_scratch_polygon(draw, v); });
}

Status draw_source_map_cars(HudDraw& draw, const HudSource& source, std::uint32_t row) {
    prepare_map(draw, source);
    return draw_map_cars(draw, row, true);
}

}  // namespace zelk::hud
