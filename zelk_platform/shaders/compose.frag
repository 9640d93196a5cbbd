#version 450
// The larger 3D: where the screen still holds the kept copy, the larger picture shows through.
layout(set = 2, binding = 0) uniform sampler2D screen_now;
layout(set = 2, binding = 1) uniform sampler2D screen_kept;
layout(set = 2, binding = 2) uniform sampler2D larger;
layout(location = 0) out vec4 result;

void main() {
    vec2 uv = gl_FragCoord.xy / vec2(textureSize(larger, 0));
    ivec2 size = textureSize(screen_now, 0);
    ivec2 q = min(ivec2(uv * vec2(size)), size - 1);
    if (texelFetch(screen_now, q, 0) == texelFetch(screen_kept, q, 0))
        result = vec4(texelFetch(larger, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
    else
        result = vec4(texture(screen_now, uv).rgb, 1.0);
}
