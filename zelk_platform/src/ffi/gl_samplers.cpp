/*
 * Derives the settings of eight samplers from their index and the anisotropy level, and writes
 * them to the GL sampler objects. The index is a set of bits: 1 for linear filtering, 2 for
 * clamping, 4 for mipmaps; so the order of the samplers array carries meaning, and index 3 is
 * linear, clamped and without mipmaps.
 */
#include "zelk/platform/ffi/gl_ops.hpp"

namespace zelk::gl {

SamplerSettings sampler_settings(unsigned index, std::uint32_t anisotropy, bool context_anisotropic) {
    const bool linear = index & 1u;
    const bool clamp = index & 2u;
    const bool mipmaps = index & 4u;
    // At anisotropy 8, index 1 is not plain and gets a maximum level of 0, while index 5 has
    // mipmaps and keeps 1000.
    const bool plain = anisotropy < 2 || mipmaps;
    SamplerSettings settings;
    settings.max_lod = plain ? 1000.0f : 0.0f;
    if (!linear) {
        settings.min_filter = NEAREST;
    } else if (!plain) {
        // An anisotropic sampler without mipmaps: a mipmapped filter held at level 0.
        settings.min_filter = LINEAR_MIPMAP_LINEAR;
    } else if (mipmaps) {
        settings.min_filter = anisotropy < 2 ? LINEAR_MIPMAP_NEAREST : LINEAR_MIPMAP_LINEAR;
    } else {
        settings.min_filter = LINEAR;
    }
    settings.mag_filter = linear ? LINEAR : NEAREST;
    settings.wrap = clamp ? CLAMP_TO_EDGE : REPEAT;
    // Left unset without context support, so that make_samplers skips the parameter.
    if (context_anisotropic) settings.max_anisotropy = linear ? static_cast<float>(anisotropy) : 1.0f;
    return settings;
}

void make_samplers(GlState& state, const std::array<GLuint, 8>& samplers) {
    auto& gl = state.gl;
    for (unsigned i = 0; i < samplers.size(); ++i) {
        SamplerSettings s = sampler_settings(i, state.anisotropy, state.anisotropy_supported > 1);
        GLuint sampler = samplers[i];
        gl.glSamplerParameteri(sampler, TEXTURE_MIN_FILTER, static_cast<GLint>(s.min_filter));
        gl.glSamplerParameteri(sampler, TEXTURE_MAG_FILTER, static_cast<GLint>(s.mag_filter));
        gl.glSamplerParameteri(sampler, TEXTURE_WRAP_S, static_cast<GLint>(s.wrap));
        gl.glSamplerParameteri(sampler, TEXTURE_WRAP_T, static_cast<GLint>(s.wrap));
        gl.glSamplerParameterf(sampler, TEXTURE_MAX_LOD, s.max_lod);
        if (s.max_anisotropy) gl.glSamplerParameterf(sampler, TEXTURE_MAX_ANISOTROPY, *s.max_anisotropy);
    }
}

}  // namespace zelk::gl
