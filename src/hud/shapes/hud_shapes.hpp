// The HUD's three shapes, each filled into HUD vertices and handed to the HUD batch as one
// polygon or a run of them: a sprite rectangle, a disc of sixteen triangles whose texture turns
// against its fixed rim, and a needle quad turned by a gauge's value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/engine_tables.hpp"

namespace zelk::hud {

// Adds the vertices as one polygon to the frame's HUD batch (hud::add_polygon).
using AddPolygon = std::function<Status(std::span<const draw_calls::ScreenVertex>)>;

struct SpriteFields {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint32_t alpha = 0, colour = 0;
    std::array<std::array<std::int32_t, 2>, 4> texture{};  // one pair a vertex
    float divisor = 1.0f, second_divisor = 1.0f;           // F1, F2
};

struct DiscFields {
    float radius = 0, texture_radius = 0;  // k
    float cx = 0, cy = 0, uc = 0, vc = 0;
    float turn = 0;
    float offset = 0, divisor = 1.0f;  // o, d
    float turn_a = 0, turn_b = 0;      // Ta, Tb
    // Positions sine, positions cosine, texture sine, texture cosine; entry 0 is never written.
    std::array<std::array<float, 17>, 4> tables{};
};

struct GaugeFields {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::array<float, 2> origin{};
    std::array<float, 85> parameters{};  // 76 scale, 77..83 the curve, 84 the value
    std::uint32_t mode = 0;
    float minimum = 0;
    float factor2 = 1.0f, factor3 = 1.0f;
    float cx = 0, cy = 0;
    float rotated_x = 0, rotated_y = 0;
};

// The rev dial's curve: the revs turn the needle clockwise from straight up, a twelfth of a turn a
// thousand, up to the dial's last figure (the demo folder's dial draws 0 to 9 over three quarters
// of its face to match).
GaugeFields rev_dial_curve();

// The fields of the HUD record these shapes read and write.
struct HudRecord {
    SpriteFields sprite;
    DiscFields disc;
    GaugeFields gauge;
    std::int32_t angle = 0;  // what the disc and the gauge leave behind
};

// The four sprite corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) with (alpha << 24) | colour and
// texture pairs divided by F1 then F2.
Status add_sprite_quad(const HudRecord& record, const AddPolygon& add);

// (((value x radius) x k) + o + base) / d, every step in the thread's mode.
float disc_texcoord(const DiscFields& disc, float value, float base);

// The disc's fields from its step record (session::run_step_record), then sixteen triangles
// (0, j, j + 1) round its rim; the first failing triangle's result ends it.
Status draw_disc(HudRecord& record, engine_tables::Payload sines, const std::function<void(DiscFields&)>& fill,
                 const AddPolygon& add);

// ((0x80000 - 16 angle) mod 2^32) >> 20.
std::uint32_t gauge_table_step(std::int32_t angle);

// What the gauge's step record gives: up to four words, the value and the flag byte.
struct GaugeStep {
    std::vector<float> words;
    std::int32_t value = 0;
    std::uint8_t flag = 0;
    bool plain_flag = false;  // the race plain slot's flag word, not 0
};
Status draw_gauge(HudRecord& record, engine_tables::Payload sines, const GaugeStep& step, const AddPolygon& add);

}  // namespace zelk::hud
