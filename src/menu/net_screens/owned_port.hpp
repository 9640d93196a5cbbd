// The network screens' port over the owners: the game window, the picture owner's frame and
// typefaces, the language's texts, the input store's last key and the net store's fields.
#pragma once

#include <cstdint>
#include <memory>

#include "menu/loops/loop_context.hpp"
#include "menu/net_screens/net_screen.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::menu::net_screens {

// The keys the screens do not take go here (screenshot, lexicon recompile): set at start-up.
using CommonKeyHook = Status (*)(Owners& owners, std::uint32_t key);
void set_common_key_hook(CommonKeyHook hook);

std::unique_ptr<net::ScreenPort> owned_screen_port(Owners& owners);

// Runs a network screen over the owners: the port made, the context filled.
Status with_owned_screen(Owners& owners, Status (*screen)(NetScreen&));

// The menu action's network settings screen.
Status network_settings(LoopContext& context);

}  // namespace zelk::menu::net_screens
