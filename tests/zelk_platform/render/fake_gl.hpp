// A GL table of stubs for the tests of the guarded operations: every entry does nothing and
// gives 0, so a test sets only the entries whose answers it needs.
#pragma once

#include <type_traits>

#include "zelk/platform/ffi/gl_state.hpp"

namespace zelk::test {

template <typename F>
struct GlStub;
template <typename R, typename... A>
struct GlStub<R(A...)> {
    static R call(A...) {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// Hands out fresh object names, as a driver's glGen* does.
inline void stub_gen_names(gl::GLsizei count, gl::GLuint* names) {
    static gl::GLuint next = 1;
    for (gl::GLsizei i = 0; i < count; ++i) names[i] = next++;
}

inline gl::GlFunctions stub_gl_functions() {
    using namespace gl;
    GlFunctions table;
#define ZELK_GL_FUNCTION(name, result, parameters) table.name = &GlStub<result parameters>::call;
#include "zelk/platform/ffi/gl_functions.def"
#undef ZELK_GL_FUNCTION
    table.glGenTextures = table.glGenSamplers = table.glGenBuffers = table.glGenVertexArrays =
        table.glGenFramebuffers = table.glGenRenderbuffers = &stub_gen_names;
    return table;
}

}  // namespace zelk::test
