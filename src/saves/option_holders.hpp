// STAND-IN for the holders of option variables whose owners are not built yet: the screen-mode
// settings and the display values of the renderer and the shell. (The host password and the remembered
// host are the options state's own, each under its own lock.) Each group is a small record
// behind a lock of its own, held only while one value is copied in or out, as the owners will
// hold them; the options state reaches them only through these names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/options/display.hpp"
#include "zelk/core/options/profiles.hpp"

namespace zelk::saves::holders {

// (The menu and race mode words are the graphics owner's screen-mode keys.)
// (The texture-levels switch is the graphics owner's screen modes'; the window mode is the SDL
// binding's window mode byte.)
struct ScreenModeSettings {
    std::uint8_t pointer = 0;  // the game's pointer mode
};

// (The volumes are the sound settings'; the option pages' switch and audio words, the services
// and event words are the menu stores'.)

// (The draw threads, the HUD box and the split layout are the display options the race takes,
// render::display_options; the anisotropy and multisampling are the renderer's frame settings.)
struct DisplayValues {
    std::uint32_t discord_status = 1;
    std::optional<std::string> discord_application_id;
    options::document::VideoChoices video;
};

struct OptionHolders {
    GuardedSlot<ScreenModeSettings> screen_modes;
    // (The host password is the network's kept key, net::host_password_key; the last host
    // joined is the network's remembered host, net::remembered_host.)
    // (The players' remembered controllers and their control profiles are the input store's.)
    GuardedSlot<DisplayValues> display;
};

OptionHolders& option_holders();

}  // namespace zelk::saves::holders
