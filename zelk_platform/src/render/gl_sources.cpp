/*
 * Supplies the GLSL ES 3.00 text for full-screen passes, 2D quads and the 3D scene. The
 * full-screen vertex shaders work out their triangle from gl_VertexID and need no vertex buffer; a
 * fragment shader pairs with the one that declares its inputs. The scene pair depends on #define
 * lines made from the batch's kind. Its vertex shader multiplies colours and fog by w and its
 * fragment shader divides them by the interpolated weight, so they vary evenly across the screen,
 * while the texture places keep their perspective.
 */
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

// Places a picture inside the window. window_coord runs from 0 to 1 over the window, and coord
// does so over the rectangle that starts at fit.xy and is fit.zw in size, both as fractions of the
// window. With fit (0.125, 0, 0.75, 1), x 0.125 gives 0, 0.5 gives 0.5, 0.875 gives 1, and the
// window's left edge gives about -0.17, which the present shaders take as outside. flip mirrors
// coord within that rectangle and leaves window_coord alone. Neither part of fit.zw may be zero,
// as both are divisors.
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

// The shared start of the present shaders, as string literals that the compiler joins with the
// body after them, which keeps #version on the first line, where GLSL needs it. Its inputs are
// fit_vertex's outputs; flip_vertex has no window_coord and does not fit it. The border is black
// when bars is set or there is no wash, else the wash's colour at that window place. inside_coord
// stays half a texel from the edges, so linear filtering cannot reach past them: on a canvas 640
// wide, x is held between 1/1280 and 1279/1280.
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

// The canvas holds blue in its first channel, so the sample's b and r change places: a pure red
// texel, stored as 0, 0, 1, reads as r 0 and b 1 and comes out as 1, 0, 0. Places off the picture
// are answered by border first, since inside_coord would otherwise smear the canvas's edge colour
// over them. Alpha is fixed at 1, so what the canvas holds there does not reach the target.
const std::string_view present_blue_first = ZELK_PRESENT_HEAD R"(
void main() {
    if (outside()) { colour = border(); return; }
    vec4 texel = texture(canvas, inside_coord());
    colour = vec4(texel.b, texel.g, texel.r, 1.0);
}
)";

// For a canvas whose channels already stand in red, green, blue order, so the sample's rgb goes
// out as it is; a blue-first canvas would come out with red and blue exchanged. The wash is a
// separate matter: border still swaps it, so it must be stored blue first whichever canvas order
// is shown.
const std::string_view present_red_first = ZELK_PRESENT_HEAD R"(
void main() {
    if (outside()) { colour = border(); return; }
    colour = vec4(texture(canvas, inside_coord()).rgb, 1.0);
}
)";

// Chooses for each fragment between two pictures. Where the canvas still equals kept, high is
// shown; where it differs, the canvas itself is. texelFetch reads stored texels without filtering,
// so neighbours do not blur the comparison, and it covers all four channels: a change in alpha
// alone picks the canvas. kept must have the canvas's size, as one texel place serves both, while
// high is sampled by fraction and may be larger. The clamp matters at the far edge, where coord
// 1.0 on a 640 wide canvas gives 640 and must become 639.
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

// A smaller picture scaled up sharp: a small texel keeps its colour over the middle of its width
// and blends into its neighbour across its edge over one screen pixel; the four texels around the
// place mixed bilinearly. The small picture is in the lower-left corner of its texture.
const std::string_view sharp_fragment = R"(#version 300 es
precision highp float;
uniform sampler2D small_picture;
uniform vec4 sizes;
out vec4 colour;
void main() {
    vec2 s = sizes.xy / sizes.zw;
    vec2 x = (floor(gl_FragCoord.xy) + 0.5) / s;
    vec2 cell = floor(x);
    vec2 d = x - cell - 0.5;
    vec2 edge = max(0.5 - 0.5 / s, vec2(0.0));
    vec2 moved = d - clamp(d, -edge, edge);
    vec2 place = clamp(cell + 0.5 + moved * s, vec2(0.5), sizes.zw - 0.5) - 0.5;
    ivec2 top = ivec2(sizes.zw) - 1;
    ivec2 low = clamp(ivec2(floor(place)), ivec2(0), top);
    ivec2 high = min(low + 1, top);
    vec2 t = place - floor(place);
    vec4 below = mix(texelFetch(small_picture, low, 0), texelFetch(small_picture, ivec2(high.x, low.y), 0), t.x);
    vec4 above = mix(texelFetch(small_picture, ivec2(low.x, high.y), 0), texelFetch(small_picture, high, 0), t.x);
    colour = mix(below, above, t.y);
}
)";

// The mirror's picture from the frame: pixel (x, y) takes the frame's texel at (x * frame width /
// picture width, frame height - 1 - y * frame height / picture height), blue first, opaque.
const std::string_view stretch_fragment = R"(#version 300 es
precision highp float;
uniform sampler2D frame;
uniform vec2 picture;
out vec4 colour;
void main() {
    ivec2 size = textureSize(frame, 0);
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 shown = max(ivec2(picture), ivec2(1));
    ivec2 from = ivec2(at.x * size.x / shown.x, size.y - 1 - at.y * size.y / shown.y);
    vec4 texel = texelFetch(frame, clamp(from, ivec2(0), size - 1), 0);
    colour = vec4(texel.b, texel.g, texel.r, 1.0);
}
)";

// The target's texel at the fragment's own pixel: a multisample set filled with what the target
// holds before the 3D is drawn over it.
const std::string_view copy_fragment = R"(#version 300 es
precision highp float;
uniform sampler2D frame;
out vec4 colour;
void main() {
    colour = texelFetch(frame, ivec2(gl_FragCoord.xy), 0);
}
)";

// corner holds the screen pixel in xy, y downwards, and the atlas texel in zw. On a 640 by 480
// target the pixel (320, 120) lands at (0, 0.5) in clip space. texel is interpolated, and
// quad_fragment floors it to a whole texel; palette_at is flat because it is a code, not a
// quantity to blend, so a quad's vertices should all carry the same one. A solid colour is sent as
// x = -(2 + red * 256 + green) and y = blue: red 1 and green 2 give -260, which unpacks to 258,
// then to 1 and 2.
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

// Screen pixels to clip space (y down, pixel centres at the half), everything the fragments
// interpolate multiplied by w; the kind's defines choose what is passed on.
const std::string_view scene_vertex = R"(#version 300 es
layout(location = 0) in vec4 place;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec4 specular;
layout(location = 3) in vec2 uv;
layout(location = 4) in vec4 colour2;
layout(location = 5) in vec4 specular2;
layout(location = 6) in vec2 uv2;
layout(location = 7) in vec4 layers;
uniform vec2 size;
out vec4 shade;
out float weight;
#ifdef FIRST_TEXTURE
out vec2 first_uv;
flat out vec2 first_layer;
#endif
#ifdef FIRST_FOG
out float first_fog;
#endif
#ifdef SECOND
out vec4 shade2;
#ifdef SECOND_TEXTURE
out vec2 second_uv;
flat out vec2 second_layer;
#endif
#ifdef SECOND_FOG
out float second_fog;
#endif
#endif
void main() {
    float w = place.w > 0.0 ? 1.0 / place.w : 1.0;
    gl_Position = vec4(((place.x + 0.5) / size.x * 2.0 - 1.0) * w, (1.0 - (place.y + 0.5) / size.y * 2.0) * w,
                       (clamp(place.z, 0.0, 1.0) * 2.0 - 1.0) * w, w);
    shade = colour.zyxw * w;
    weight = w;
#ifdef FIRST_TEXTURE
    first_uv = uv;
    first_layer = layers.xy;
#endif
#ifdef FIRST_FOG
    first_fog = specular.a * w;
#endif
#ifdef SECOND
    shade2 = colour2.zyxw * w;
#ifdef SECOND_TEXTURE
    second_uv = uv2;
    second_layer = layers.zw;
#endif
#ifdef SECOND_FOG
    second_fog = specular2.a * w;
#endif
#endif
}
)";

// Up to two texture passes over the vertex colour: texels from the array pair the vertex names
// (unit 0 the first of the pair), mixed, alpha tested, fogged; the second pass put over the
// first pass's colour rounded to eight bits a channel.
const std::string_view scene_fragment = R"(#version 300 es
precision highp float;
precision highp int;
precision highp sampler2DArray;
uniform sampler2DArray picture_a;
uniform sampler2DArray picture_b;
uniform sampler2DArray picture2_a;
uniform sampler2DArray picture2_b;
uniform vec4 fog_colour;
uniform float alpha_reference;
uniform vec4 fog_colour2;
uniform float alpha_reference2;
in vec4 shade;
in float weight;
#ifdef FIRST_TEXTURE
in vec2 first_uv;
flat in vec2 first_layer;
#endif
#ifdef FIRST_FOG
in float first_fog;
#endif
#ifdef SECOND
in vec4 shade2;
#ifdef SECOND_TEXTURE
in vec2 second_uv;
flat in vec2 second_layer;
#endif
#ifdef SECOND_FOG
in float second_fog;
#endif
#endif
out vec4 result;

bool alpha_passes(int function, float alpha, float reference) {
#ifdef CUT_ALPHA
    return true;
#else
    if (function == ALPHA_NEVER) return false;
    if (function == ALPHA_LESS) return alpha < reference;
    if (function == ALPHA_EQUAL) return alpha == reference;
    if (function == ALPHA_LESS_OR_EQUAL) return alpha <= reference;
    if (function == ALPHA_GREATER) return alpha > reference;
    if (function == ALPHA_NOT_EQUAL) return alpha != reference;
    if (function == ALPHA_GREATER_OR_EQUAL) return alpha >= reference;
    return true;
#endif
}

// The texel, bytes stored blue first, from the pair's array the unit names.
vec4 texel_of(sampler2DArray a, sampler2DArray b, vec2 at, vec2 unit_layer) {
#ifdef CUT_TEX
    return vec4(0.5, 0.5, 0.5, 1.0);
#else
#ifdef CUT_TEXHOT
    at = vec2(0.5);
#endif
    vec3 where = vec3(at, unit_layer.y);
    vec4 from_a = texture(a, where);
    vec4 from_b = texture(b, where);
    return (unit_layer.x < 0.5 ? from_a : from_b).zyxw;
#endif
}

vec4 mixed(vec4 texel, vec4 colour, int mixing, int flags) {
    if (mixing == MIXING_TEXEL) return texel;
    if (mixing == MIXING_PRODUCT) return texel * colour;
    return vec4(texel.rgb * colour.rgb, (flags & FLAG_TEXTURE_HAS_ALPHA) != 0 ? texel.a : colour.a);
}

void main() {
    vec4 colour = shade / weight;
#ifndef CUT_FLAT
#if defined(FIRST_TEXTURE) && (FLAGS & FLAG_TEXTURED) != 0
    colour = mixed(texel_of(picture_a, picture_b, first_uv, first_layer), colour, MIXING, FLAGS);
#endif
#ifndef NO_DISCARD
    if (!alpha_passes(ALPHA_FUNCTION, colour.a, alpha_reference)) discard;
#endif
#if defined(FIRST_FOG) && !defined(CUT_FOG)
    float kept = clamp(first_fog / weight, 0.0, 1.0);
    colour.rgb = colour.rgb * kept + fog_colour.rgb * (1.0 - kept);
#endif
#if defined(SECOND) && !defined(CUT_SECOND)
    vec4 under = floor(colour * 255.0 + 0.5) / 255.0;
    vec4 source = shade2 / weight;
#ifdef SECOND_TEXTURE
    source = mixed(texel_of(picture2_a, picture2_b, second_uv, second_layer), source, MIXING2, FLAGS2);
#endif
    if (ALPHA_FUNCTION2 == 0 || alpha_passes(ALPHA_FUNCTION2, source.a, alpha_reference2)) {
#if defined(SECOND_FOG) && !defined(CUT_FOG)
        float kept2 = clamp(second_fog / weight, 0.0, 1.0);
        source.rgb = source.rgb * kept2 + fog_colour2.rgb * (1.0 - kept2);
#endif
#ifdef SECOND_ADDS
        colour = vec4(source.rgb * source.a + under.rgb, source.a * source.a + under.a);
#else
        colour = vec4(source.rgb * source.a + under.rgb * (1.0 - source.a),
                      source.a * source.a + under.a * (1.0 - source.a));
#endif
    } else {
        colour = under;
    }
#endif
#endif
    result = colour;
}
)";

}  // namespace zelk::render::gl_sources
