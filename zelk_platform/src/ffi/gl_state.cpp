/*
 * Holds the panic for refused GL calls and the constructor that takes the extent record for
 * writing.
 */
#include "zelk/platform/ffi/gl_ops.hpp"

namespace zelk::gl {

void refuse(std::string_view reason) { panic(std::string(past_what_it_holds) + std::string(reason)); }

ExtentHold::ExtentHold(GlState& state) : extent_(&state.extent) {
    session::borrow_for_writing(state.extent_flag);
    hold_ = session::WriteHold(state.extent_flag);
}

}  // namespace zelk::gl
