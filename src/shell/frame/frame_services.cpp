/*
 * Forwards the current menu query to a replaceable function pointer, giving 0 while none is set.
 */
#include "shell/frame/frame_services.hpp"

namespace zelk::shell {
namespace {
CurrentMenuReader current_menu_reader = nullptr;
}  // namespace

void set_current_menu_reader(CurrentMenuReader reader) {
    current_menu_reader = reader;
}

std::uint32_t current_menu() {
    return current_menu_reader ? current_menu_reader() : 0;
}

}  // namespace zelk::shell
