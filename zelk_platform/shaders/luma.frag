#version 450
// The Y plane of a frame for video.
layout(set = 2, binding = 0) uniform sampler2D frame;
layout(location = 0) out vec4 result;

void main() {
    vec3 c = texelFetch(frame, ivec2(gl_FragCoord.xy), 0).rgb;
    result = vec4((16.0 + 65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255.0, 0.0, 0.0, 1.0);
}
