#version 450
// A picture rescaled by whole-number steps onto an output of another size.
layout(set = 2, binding = 0) uniform sampler2D source;
layout(set = 3, binding = 0) uniform Output { ivec2 size; } output_size;
layout(location = 0) out vec4 result;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 from = textureSize(source, 0);
    result = vec4(texelFetch(source, p * from / output_size.size, 0).rgb, 1.0);
}
