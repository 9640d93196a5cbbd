#version 450
// One mip level of the mirror's picture: the exact 2 x 2 average, rounded half up.
layout(set = 2, binding = 0) uniform sampler2D source;
layout(location = 0) out vec4 result;

void main() {
    ivec2 size = textureSize(source, 0);
    ivec2 a = 2 * ivec2(gl_FragCoord.xy);
    ivec2 b = min(a + 1, size - 1);
    ivec4 sum = ivec4(round(texelFetch(source, a, 0) * 255.0)) + ivec4(round(texelFetch(source, ivec2(b.x, a.y), 0) * 255.0)) +
                ivec4(round(texelFetch(source, ivec2(a.x, b.y), 0) * 255.0)) + ivec4(round(texelFetch(source, b, 0) * 255.0));
    result = vec4((sum + 2) >> 2) / 255.0;
}
