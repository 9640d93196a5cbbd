#version 450
// A 2D quad: a solid colour, a glyph's atlas texels, or a glyph through a palette row.
layout(location = 0) in vec2 texel;
layout(location = 1) flat in vec2 quad_mode;
layout(set = 2, binding = 0) uniform sampler2D atlas;
layout(location = 0) out vec4 result;

void main() {
    if (quad_mode.x <= -2.0) {
        int n = int(-quad_mode.x) - 2;
        result = vec4(float(n >> 8) / 255.0, float(n & 255) / 255.0, quad_mode.y / 255.0, 1.0);
        return;
    }
    vec4 t = texelFetch(atlas, ivec2(floor(texel)), 0);
    if (t.a < 0.5) discard;
    if (quad_mode.x >= 0.0) {
        int column = int(quad_mode.x) + int(t.r * 255.0 + 0.5);
        result = vec4(texelFetch(atlas, ivec2(column, int(quad_mode.y)), 0).rgb, 1.0);
    } else {
        result = vec4(t.rgb, 1.0);
    }
}
