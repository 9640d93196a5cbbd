#version 450
// A 2D quad's corner: screen pixels to clip space, its atlas texel and its mode pair.
layout(location = 0) in vec4 corner;  // x, y, u, v
layout(location = 1) in vec2 mode;
layout(set = 1, binding = 0) uniform Screen { vec2 size; } screen;
layout(location = 0) out vec2 texel;
layout(location = 1) flat out vec2 quad_mode;

void main() {
    gl_Position = vec4(corner.x / screen.size.x * 2.0 - 1.0, 1.0 - corner.y / screen.size.y * 2.0, 0.0, 1.0);
    texel = corner.zw;
    quad_mode = mode;
}
