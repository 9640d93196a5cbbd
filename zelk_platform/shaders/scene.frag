#version 450
// One batch's texture, alpha test and fog, with the developer cuts in the flags' high bits.
layout(location = 0) noperspective in vec4 vertex_colour;
layout(location = 1) noperspective in float fog_factor;
layout(location = 2) in vec2 place;
layout(set = 2, binding = 0) uniform sampler2D picture;
layout(set = 3, binding = 0) uniform Pass {
    vec4 fog_colour;
    float alpha_reference;
    int alpha_compare;
    int texture_mode;
    int flags;
} pass;
layout(location = 0) out vec4 result;

bool passes(float a, float r, int compare) {
    switch (compare) {
        case 1: return false;
        case 2: return a < r;
        case 3: return a == r;
        case 4: return a <= r;
        case 5: return a > r;
        case 6: return a != r;
        case 7: return a >= r;
        default: return true;
    }
}

void main() {
    if ((pass.flags & 0x2000) != 0) {
        result = vertex_colour;
        return;
    }
    vec4 c = vertex_colour;
    if ((pass.flags & 1) != 0) {
        vec4 t;
        if ((pass.flags & 0x400) != 0) t = vec4(0.5);
        else if ((pass.flags & 0x800) != 0) t = texture(picture, vec2(0.5));
        else t = texture(picture, place);
        if (pass.texture_mode == 1) c = t;
        else if (pass.texture_mode == 4) c = t * c;
        else c = vec4(t.rgb * c.rgb, (pass.flags & 2) != 0 ? t.a : c.a);
    }
    if (pass.alpha_compare != 0 && (pass.flags & 0x200) == 0 && !passes(c.a, pass.alpha_reference, pass.alpha_compare))
        discard;
    if ((pass.flags & 0x100) == 0 && (pass.flags & 4) != 0) {
        float f = clamp(fog_factor, 0.0, 1.0);
        c.rgb = c.rgb * f + pass.fog_colour.rgb * (1.0 - f);
    }
    result = c;
}
