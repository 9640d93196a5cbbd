// The table of GL entry points, loaded by name once per context in the order of
// gl_functions.def. A missing entry fails the load with "the GL has no {name}".
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/gl_types.hpp"

namespace zelk::gl {

struct GlFunctions {
#define ZELK_GL_FUNCTION(name, result, parameters) result(*name) parameters = nullptr;
#include "zelk/platform/ffi/gl_functions.def"
#undef ZELK_GL_FUNCTION
};

inline constexpr std::array gl_function_names = {
#define ZELK_GL_FUNCTION(name, result, parameters) std::string_view(#name),
#include "zelk/platform/ffi/gl_functions.def"
#undef ZELK_GL_FUNCTION
};
static_assert(gl_function_names.size() == 73);

// Gives the address of a GL entry point by name, or null (SDL_GL_GetProcAddress on the GL thread).
using GlLookup = std::function<void*(const char* name)>;

// Looks every entry up in table order; the first missing one stops the load.
Result<GlFunctions> load_gl_functions(const GlLookup& lookup);

}  // namespace zelk::gl
