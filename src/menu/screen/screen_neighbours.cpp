// STAND-IN: see screen_neighbours.hpp.
#include "menu/screen/screen_neighbours.hpp"

namespace zelk::menu {
namespace {

void (*closing_path)(Owners&) = nullptr;

}  // namespace

std::uint32_t take_text_char(Owners&) { return 0; }

namespace net_screens {
Status lobby_loop(LoopContext&, std::uint8_t, const Invitation&) { return ok(); }
}  // namespace net_screens

void set_closing_path(void (*path)(Owners&)) {
    closing_path = path;
}

void close_from_screen(LoopContext& context) {
    if (!closing_path) panic("a window closed before the menus' closing path was set");
    closing_path(context.owners);
    panic("the closing path came back");
}

}  // namespace zelk::menu
