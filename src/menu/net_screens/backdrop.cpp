/*
 * Builds the backdrop in a fixed order: picture, surface, title, wash. A failing step returns at
 * once, so the frame is shown only after all of them succeed.
 */
#include "menu/net_screens/backdrop.hpp"

#include "net/store.hpp"

namespace zelk::menu::net_screens {
namespace {

constexpr std::uint32_t title_slot = 45;
constexpr std::int32_t backdrop_title_x = 790, backdrop_title_y = 47;

}  // namespace

strings::TextId backdrop_title(std::uint8_t role, bool networked) {
    // An open session outranks the role: a networked host, role 1, gets 346 and not 331.
    if (networked) return 346;
    switch (role) {
        case 1: return 331;
        case 2:
        case 3: return 332;
        default: return 354;
    }
}

Status show_lobby_backdrop(NetScreen& screen) {
    net::ScreenPort& port = screen.port;
    ZELK_TRY(port.load_picture(lobby_picture));
    // Tested before the buffer is made the surface that the title is printed on.
    if (!port.has_picture_buffer()) return Error::bad_input(std::string(gfx::no_picture_buffer));
    ZELK_TRY(port.picture_as_surface());
    const strings::TextId title =
        backdrop_title(net::store::role(screen.store), screen.store.race_networked.load() != 0);
    ZELK_TRY(port.print_game_text(title, title_slot, backdrop_title_x, backdrop_title_y));
    ZELK_TRY(port.wash());
    port.show_frame();
    return ok();
}

}  // namespace zelk::menu::net_screens
