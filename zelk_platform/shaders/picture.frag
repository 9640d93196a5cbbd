#version 450
// A screen-size picture over the target; the untouched fill is not drawn.
layout(set = 2, binding = 0) uniform sampler2D picture;
layout(location = 0) out vec4 result;

void main() {
    vec4 t = texelFetch(picture, ivec2(gl_FragCoord.xy), 0);
    ivec4 b = ivec4(round(t * 255.0));
    if (b == ivec4(255, 0, 255, 165)) discard;
    result = (b.a == 0 || b.a == 255) ? vec4(t.rgb, 1.0) : t;
}
