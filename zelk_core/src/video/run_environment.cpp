/*
 * Answers questions about the process environment, keeping each answer for the life of the
 * process.
 */
#include "zelk/core/video/run_environment.hpp"

#include <cstdlib>

namespace zelk::video {

// Matches the whole name, ignoring ASCII case: "OffScreen" passes, a longer list containing it
// doesn't.
bool names_offscreen(const char* driver) {
    if (driver == nullptr) return false;
    constexpr std::string_view offscreen = "offscreen";
    const std::string_view name(driver);
    if (name.size() != offscreen.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != offscreen[i]) return false;
    }
    return true;
}

bool is_headless() {
    // Read once, on the first call; later environment changes have no effect.
    static const bool headless = names_offscreen(std::getenv("SDL_VIDEODRIVER"));
    return headless;
}

bool sound_hash_wanted() {
    // Presence alone counts, even with an empty value.
    static const bool wanted = std::getenv("ZELK_SOUND_HASH") != nullptr;
    return wanted;
}

}  // namespace zelk::video
