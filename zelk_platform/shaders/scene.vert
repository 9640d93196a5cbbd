#version 450
// The screen vertices of the noted drawing: pixels to clip space, w from the reciprocal.
layout(location = 0) in vec4 position;  // x, y, z, reciprocal of w
layout(location = 1) in vec4 colour;    // blue, green, red, alpha
layout(location = 2) in vec4 specular;  // the alpha is the fog factor
layout(location = 3) in vec2 texture_place;
layout(set = 1, binding = 0) uniform Screen { vec2 size; } screen;
layout(location = 0) noperspective out vec4 vertex_colour;
layout(location = 1) noperspective out float fog_factor;
layout(location = 2) out vec2 place;

void main() {
    float w = position.w > 0.0 ? 1.0 / position.w : 1.0;
    gl_Position = vec4(((position.x + 0.5) / screen.size.x * 2.0 - 1.0) * w,
                       (1.0 - (position.y + 0.5) / screen.size.y * 2.0) * w, position.z * w, w);
    vertex_colour = colour.zyxw;
    fog_factor = specular.w;
    place = texture_place;
}
