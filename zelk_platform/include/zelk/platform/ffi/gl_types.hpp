// The GL's scalar types and the few enumerants the backend passes, as the OpenGL 3.3 core and
// OpenGL ES 3.0 interfaces define them, so that callers need no GL header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk::gl {

using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;

inline constexpr GLenum FRAGMENT_SHADER = 35632;
inline constexpr GLenum VERTEX_SHADER = 35633;
inline constexpr GLenum COMPILE_STATUS = 35713;
inline constexpr GLenum LINK_STATUS = 35714;
inline constexpr GLenum TEXTURE_2D = 0x0DE1;
inline constexpr GLenum TEXTURE_2D_ARRAY = 0x8C1A;
// Unit n is selected as TEXTURE0 + n, so unit 5 is 0x84C5.
inline constexpr GLenum TEXTURE0 = 0x84C0;
inline constexpr GLenum RGBA = 0x1908;
// The sized internal format a texture is stored in; RGBA describes the layout of pixels being
// transferred.
inline constexpr GLenum RGBA8 = 0x8058;
inline constexpr GLenum BYTE = 0x1400;
inline constexpr GLenum UNSIGNED_BYTE = 0x1401;
inline constexpr GLenum SHORT = 0x1402;
inline constexpr GLenum UNSIGNED_SHORT = 0x1403;
inline constexpr GLenum FLOAT = 0x1406;
inline constexpr GLenum NEAREST = 9728;
inline constexpr GLenum LINEAR = 9729;
// The mipmap filters are valid for minification only; magnification accepts just NEAREST or
// LINEAR. This one samples the nearest level, the next blends two levels.
inline constexpr GLenum LINEAR_MIPMAP_NEAREST = 9985;
inline constexpr GLenum LINEAR_MIPMAP_LINEAR = 9987;
inline constexpr GLenum TEXTURE_MAG_FILTER = 0x2800;
inline constexpr GLenum TEXTURE_MIN_FILTER = 0x2801;
inline constexpr GLenum TEXTURE_WRAP_S = 0x2802;
inline constexpr GLenum TEXTURE_WRAP_T = 0x2803;
inline constexpr GLenum TEXTURE_MAX_LEVEL = 0x813D;
inline constexpr GLenum TEXTURE_MAX_LOD = 0x813B;
// Anisotropic filtering is an extension in both OpenGL 3.3 and ES 3.0, so these two enumerants
// need a context that supports it.
inline constexpr GLenum TEXTURE_MAX_ANISOTROPY = 34046;
inline constexpr GLenum MAX_TEXTURE_MAX_ANISOTROPY = 0x84FF;
inline constexpr GLenum REPEAT = 0x2901;
inline constexpr GLenum CLAMP_TO_EDGE = 0x812F;
inline constexpr GLenum ARRAY_BUFFER = 0x8892;
inline constexpr GLenum STREAM_DRAW = 0x88E0;
inline constexpr GLenum TRIANGLES = 0x0004;
// The GL's default front face is counter-clockwise, so clockwise winding must be set explicitly.
inline constexpr GLenum CW = 0x0900;
inline constexpr GLenum VERSION = 0x1F02;
inline constexpr GLenum EXTENSIONS = 0x1F03;
// A core profile context rejects a single EXTENSIONS string query; the names are read one by one
// by index, up to this count.
inline constexpr GLenum NUM_EXTENSIONS = 0x821D;
inline constexpr GLenum MAX_SAMPLES = 0x8D57;
// Binding to FRAMEBUFFER replaces both the read and the draw binding; the two separate targets let
// a blit copy between different framebuffers.
inline constexpr GLenum FRAMEBUFFER = 0x8D40;
inline constexpr GLenum READ_FRAMEBUFFER = 0x8CA8;
inline constexpr GLenum DRAW_FRAMEBUFFER = 0x8CA9;
inline constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;
inline constexpr GLenum DEPTH_ATTACHMENT = 0x8D00;
inline constexpr GLenum RENDERBUFFER = 0x8D41;
inline constexpr GLenum DEPTH_COMPONENT24 = 0x81A6;
inline constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
inline constexpr GLenum DEPTH_TEST = 0x0B71;
inline constexpr GLenum BLEND = 0x0BE2;
inline constexpr GLenum CULL_FACE = 0x0B44;
inline constexpr GLenum SCISSOR_TEST = 0x0C11;
// With these two factors a source alpha of 0.25 gives a quarter of the source plus three quarters
// of the destination.
inline constexpr GLenum SRC_ALPHA = 0x0302;
inline constexpr GLenum ONE_MINUS_SRC_ALPHA = 0x0303;
// The clear masks are separate bits, so both buffers can be cleared in one call with 0x4100.
inline constexpr GLbitfield COLOR_BUFFER_BIT = 0x00004000;
inline constexpr GLbitfield DEPTH_BUFFER_BIT = 0x00000100;

}  // namespace zelk::gl
