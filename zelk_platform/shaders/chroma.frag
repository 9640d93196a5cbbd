#version 450
// The half-size UV plane of a frame for video.
layout(set = 2, binding = 0) uniform sampler2D frame;
layout(location = 0) out vec4 result;

void main() {
    ivec2 p = 2 * ivec2(gl_FragCoord.xy);
    vec3 m = (texelFetch(frame, p, 0).rgb + texelFetch(frame, p + ivec2(1, 0), 0).rgb +
              texelFetch(frame, p + ivec2(0, 1), 0).rgb + texelFetch(frame, p + ivec2(1, 1), 0).rgb) / 4.0;
    float cb = (128.0 - 37.797 * m.r - 74.203 * m.g + 112.0 * m.b) / 255.0;
    float cr = (128.0 + 112.0 * m.r - 93.786 * m.g - 18.214 * m.b) / 255.0;
    result = vec4(cb, cr, 0.0, 1.0);
}
