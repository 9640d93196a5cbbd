/*
 * Turns raw state values into the small codes of a pipeline key, folding each coded value outside
 * its range onto a fixed fallback. The result depends on the values alone, so equal values give
 * equal keys and note_fan can share snapshots by comparing values.
 */
#include "draw_calls/states/states.hpp"

namespace zelk::draw_calls::states {
namespace {

std::uint8_t code_in(std::int32_t value, std::int32_t low, std::int32_t high, std::uint8_t otherwise) {
    return value >= low && value <= high ? static_cast<std::uint8_t>(value) : otherwise;
}

// 1 and 7 share one code; whatever is neither these nor 4 becomes 0.
std::uint8_t texture_blend_code(std::int32_t value) {
    switch (value) {
        case 1:
        case 7: return 1;
        case 4: return 4;
        default: return 0;
    }
}

// 0 is taken as 3, while other values outside 1 to 3, such as 4 or -1, become 1.
std::uint8_t cull_code(std::int32_t value) {
    if (value >= 1 && value <= 3) return static_cast<std::uint8_t>(value);
    return value == 0 ? 3 : 1;
}

}  // namespace

StateSnapshotData state_pipeline_key(const StateValues& v) {
    StateSnapshotData data;
    data.values = v;
    PipelineKey& k = data.key;
    k.fog_colour = v[state::fog_colour];
    k.alpha_reference = static_cast<std::uint8_t>(v[state::alpha_reference] & 0xFF);
    k.source_blend = code_in(v[state::source_blend], 1, 11, 2);
    k.destination_blend = code_in(v[state::destination_blend], 1, 11, 2);
    k.depth_compare = code_in(v[state::depth_compare], 1, 7, 8);
    k.alpha_compare = code_in(v[state::alpha_compare], 1, 7, 8);
    k.texture_blend = texture_blend_code(v[state::texture_blend]);
    k.cull = cull_code(v[state::cull]);
    k.depth_test = v[state::depth_test] != 0;
    k.depth_write = v[state::depth_write] != 0;
    k.alpha_test = v[state::alpha_test] != 0;
    k.blending = v[state::blending] != 0;
    k.fog = v[state::fog] != 0;
    const std::int32_t min_filter = v[state::min_filter];
    // A min filter of 6 sets both this and mip_linear; 2 sets only this.
    k.linear_filter = v[state::mag_filter] == 2 || min_filter == 2 || min_filter == 5 || min_filter == 6;
    k.mip_linear = min_filter == 6;
    k.clamp = v[state::addressing] == 3;
    return data;
}

}  // namespace zelk::draw_calls::states
