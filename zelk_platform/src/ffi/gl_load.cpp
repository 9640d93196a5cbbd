/*
 * Fills a table of GL function pointers with one macro expansion for each entry of
 * gl_functions.def, and stops with an error naming the first function that the lookup does not
 * find.
 */
#include "zelk/platform/ffi/gl_functions.hpp"

#include <string>

namespace zelk::gl {

Result<GlFunctions> load_gl_functions(const GlLookup& lookup) {
    GlFunctions table;
// The entry's name serves as both lookup string and table member.
#define ZELK_GL_FUNCTION(name, result, parameters)                                      \
    if (void* address = lookup(#name)) {                                                \
        table.name = reinterpret_cast<result(*) parameters>(address);                   \
    } else {                                                                            \
        return Error::bad_input("the GL has no " #name);                                \
    }
#include "zelk/platform/ffi/gl_functions.def"
#undef ZELK_GL_FUNCTION
    return table;
}

}  // namespace zelk::gl
