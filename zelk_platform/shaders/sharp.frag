#version 450
// A smaller picture scaled up with its texels kept sharp inside and blended across their edges.
layout(set = 2, binding = 0) uniform sampler2D source;
layout(set = 3, binding = 0) uniform Sizes { vec4 sizes; vec4 unused; } sizes;  // target w, h, source w, h
layout(location = 0) out vec4 result;

void main() {
    vec2 target = sizes.sizes.xy, from = sizes.sizes.zw;
    vec2 s = target / from;
    vec2 p = floor(gl_FragCoord.xy) + 0.5;
    vec2 x = p / s;
    vec2 cell = floor(x);
    vec2 d = x - cell - 0.5;
    vec2 d2 = d - clamp(d, 0.5 / s - 0.5, 0.5 - 0.5 / s);
    vec2 coordinate = clamp(cell + 0.5 + d2 * s, vec2(0.5), from - 0.5);
    result = texture(source, coordinate / vec2(textureSize(source, 0)));
}
