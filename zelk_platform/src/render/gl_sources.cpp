#include "zelk/platform/render/gl_sources.hpp"

namespace zelk::render::gl_sources {

// The full-screen triangle: corners (0,0), (2,0), (0,2) from the vertex number, y downwards.
const std::string_view flip_vertex = R"(#version 300 es
uniform float flip;
out vec2 coord;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    coord = flip > 0.5 ? vec2(corner.x, 1.0 - corner.y) : corner;
    gl_Position = vec4(2.0 * corner.x - 1.0, 1.0 - 2.0 * corner.y, 0.0, 1.0);
}
)";

const std::string_view fit_vertex = R"(#version 300 es
uniform float flip;
uniform vec4 fit;
out vec2 window_coord;
out vec2 coord;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    window_coord = corner;
    vec2 picture = (corner - fit.xy) / fit.zw;
    coord = flip > 0.5 ? vec2(picture.x, 1.0 - picture.y) : picture;
    gl_Position = vec4(2.0 * corner.x - 1.0, 1.0 - 2.0 * corner.y, 0.0, 1.0);
}
)";

// The canvas is stored blue first; the unwritten mark (FF 00 FF A5) is discarded.
const std::string_view overlay_fragment = R"(#version 300 es
precision mediump float;
uniform sampler2D canvas;
in vec2 coord;
out vec4 colour;
void main() {
    vec4 texel = texture(canvas, coord);
    ivec4 bytes = ivec4(texel * 255.0 + 0.5);
    if (bytes == ivec4(255, 0, 255, 165)) discard;
    float alpha = (bytes.a > 0 && bytes.a < 255) ? texel.a : 1.0;
    colour = vec4(texel.b, texel.g, texel.r, alpha);
}
)";

#define ZELK_PRESENT_HEAD                                                                                \
    "#version 300 es\n"                                                                                  \
    "precision mediump float;\n"                                                                         \
    "uniform sampler2D canvas;\n"                                                                        \
    "uniform sampler2D wash;\n"                                                                          \
    "uniform float bars;\n"                                                                              \
    "uniform float has_wash;\n"                                                                          \
    "in vec2 window_coord;\n"                                                                            \
    "in vec2 coord;\n"                                                                                   \
    "out vec4 colour;\n"                                                                                 \
    "bool outside() { return any(lessThan(coord, vec2(0.0))) || any(greaterThan(coord, vec2(1.0))); }\n" \
    "vec4 border() {\n"                                                                                  \
    "    if (bars > 0.5 || has_wash < 0.5) return vec4(0.0, 0.0, 0.0, 1.0);\n"                           \
    "    vec4 w = texture(wash, window_coord);\n"                                                        \
    "    return vec4(w.b, w.g, w.r, 1.0);\n"                                                             \
    "}\n"                                                                                                \
    "vec2 inside_coord() {\n"                                                                            \
    "    vec2 half_texel = 0.5 / vec2(textureSize(canvas, 0));\n"                                        \
    "    return clamp(coord, half_texel, 1.0 - half_texel);\n"                                           \
    "}\n"

const std::string_view present_blue_first = ZELK_PRESENT_HEAD R"(
void main() {
    if (outside()) { colour = border(); return; }
    vec4 texel = texture(canvas, inside_coord());
    colour = vec4(texel.b, texel.g, texel.r, 1.0);
}
)";

const std::string_view present_red_first = ZELK_PRESENT_HEAD R"(
void main() {
    if (outside()) { colour = border(); return; }
    colour = vec4(texture(canvas, inside_coord()).rgb, 1.0);
}
)";

const std::string_view present_mixed = ZELK_PRESENT_HEAD R"(
uniform sampler2D kept;
uniform sampler2D high;
void main() {
    if (outside()) { colour = border(); return; }
    vec2 at = inside_coord();
    ivec2 size = textureSize(canvas, 0);
    ivec2 texel_at = clamp(ivec2(coord * vec2(size)), ivec2(0), size - 1);
    vec4 now = texelFetch(canvas, texel_at, 0);
    vec4 before = texelFetch(kept, texel_at, 0);
    colour = vec4((now == before ? texture(high, at) : texture(canvas, at)).rgb, 1.0);
}
)";

#undef ZELK_PRESENT_HEAD

const std::string_view quad_vertex = R"(#version 300 es
layout(location = 0) in vec4 corner;
layout(location = 1) in vec2 palette;
uniform vec2 size;
out vec2 texel;
flat out vec2 palette_at;
void main() {
    texel = corner.zw;
    palette_at = palette;
    gl_Position = vec4(2.0 * corner.x / size.x - 1.0, 1.0 - 2.0 * corner.y / size.y, 0.0, 1.0);
}
)";

// A palette x of -2 or less packs a solid colour; otherwise the atlas texel (blue first), with
// its red as an index into the palettes when palette x is 0 or more.
const std::string_view quad_fragment = R"(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D atlas;
uniform sampler2D palettes;
in vec2 texel;
flat in vec2 palette_at;
out vec4 colour;
void main() {
    if (palette_at.x <= -2.0) {
        int solid = int(-palette_at.x - 2.0);
        colour = vec4(float(solid >> 8) / 255.0, float(solid & 255) / 255.0, palette_at.y / 255.0, 1.0);
        return;
    }
    vec4 t = texelFetch(atlas, ivec2(floor(texel)), 0);
    if (t.a < 0.5) discard;
    vec3 rgb = vec3(t.b, t.g, t.r);
    if (palette_at.x >= 0.0) {
        int index = int(t.b * 255.0 + 0.5);
        vec4 p = texelFetch(palettes, ivec2(int(palette_at.x) + index, int(palette_at.y)), 0);
        rgb = vec3(p.b, p.g, p.r);
    }
    colour = vec4(rgb, 1.0);
}
)";

const std::string_view scene_vertex = R"(#version 300 es
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 diffuse;
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 texcoord;
layout(location = 4) in vec4 diffuse2;
layout(location = 5) in vec4 specular2;
layout(location = 6) in vec2 texcoord2;
layout(location = 7) in vec4 extra;
out vec4 colour_in;
out vec2 coord_in;
out float fog_in;
void main() {
    colour_in = diffuse;
#if SECOND_PASS
    colour_in = diffuse2 + specular2 * 0.0;
#endif
    coord_in = texcoord + texcoord2 * 0.0 + extra.xy * 0.0;
    fog_in = specular.a;
    gl_Position = vec4(position.xy, position.z, 1.0);
}
)";

const std::string_view scene_fragment = R"(#version 300 es
precision mediump float;
uniform sampler2D first_texture;
uniform vec4 fog_colour;
uniform float alpha_reference;
in vec4 colour_in;
in vec2 coord_in;
in float fog_in;
out vec4 colour;
void main() {
#if defined(CUT_FLAT)
    colour = colour_in;
#else
#if defined(CUT_TEX)
    vec4 texel = vec4(0.5, 0.5, 0.5, 1.0);
#elif defined(CUT_TEXHOT)
    vec4 texel = texture(first_texture, vec2(0.5));
#else
    vec4 texel = texture(first_texture, coord_in);
#endif
    vec4 lit = texel * colour_in;
#if !defined(CUT_ALPHA)
    if (lit.a < alpha_reference) discard;
#endif
#if !defined(CUT_FOG)
    lit.rgb = mix(fog_colour.rgb, lit.rgb, fog_in);
#endif
#if FIRST_BLEND && !defined(CUT_SECOND)
    lit.a = lit.a * 1.0;
#endif
    colour = lit;
#endif
}
)";

}  // namespace zelk::render::gl_sources
