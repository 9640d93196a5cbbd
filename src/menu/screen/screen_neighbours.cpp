/*
 * Gives the menu screens the typed character, the lobby and the program's closing path, which
 * stays null until `set_closing_path` is called.
 */
#include "menu/screen/screen_neighbours.hpp"

#include <algorithm>

#include "menu/net_screens/owned_lobby.hpp"

namespace zelk::menu {
namespace {

void (*closing_path)(Owners&) = nullptr;

}  // namespace

std::uint32_t take_text_char(Owners& owners) {
    // Reading and clearing are one exchange, so a character is taken once; without an input store
    // the answer is 0.
    return owners.input ? owners.input->text_char.exchange(0) : 0;
}

namespace net_screens {
Status lobby_loop(LoopContext& context, std::uint8_t mode, const Invitation& invitation) {
    LobbyEntry entry;
    entry.kind = invitation.tag;
    // Payload bytes 0 to 15 become the session, 16 to 31 the connection.
    std::copy_n(invitation.payload.begin(), 16, entry.session.begin());
    std::copy_n(invitation.payload.begin() + 16, 16, entry.connection.begin());
    ZELK_TRY(run_lobby(context.owners, mode, entry, std::nullopt, &context.plain));
    return ok();
}
}  // namespace net_screens

void set_closing_path(void (*path)(Owners&)) {
    closing_path = path;
}

void close_from_screen(LoopContext& context) {
    if (!closing_path) panic("a window closed before the menus' closing path was set");
    closing_path(context.owners);
    // The function is declared `[[noreturn]]`, so a path that returns has to end in a panic.
    panic("the closing path came back");
}

}  // namespace zelk::menu
