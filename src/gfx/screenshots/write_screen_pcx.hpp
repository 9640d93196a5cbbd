// Screenshots: the locked screen's rows become an 8-bit RGB PNG file, by default the next
// three-digit number in "savedata\snapshot". The PNG is made whole in memory before the file is
// opened, and a file that could not be written whole is removed again, so a failed screenshot
// leaves no partial file and uses up no number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::string_view snapshot_folder = "savedata\\snapshot";

// The largest number made by the first three characters of a "savedata\snapshot\???.png" name
// when those are decimal digits; 0 when there is none.
std::uint32_t highest_screenshot_number();
// The game path of the next screenshot: one more than the highest, 999 wrapping to 000.
std::string next_screenshot_path();

// The locked screen as 8-bit RGB rows, top to bottom (red, green, blue a pixel).
Result<std::vector<std::uint8_t>> screen_rgb_rows(const GfxOwner& owner, const shell::WindowRecord& window);

// Writes the locked screen (the caller locked it) to the path, or to the next screenshot path.
// True: written; false: not written, the failure was logged; an error (Recoverable): the surface
// could not be read. The flag changes nothing written.
Result<bool> write_screen_pcx(std::optional<std::string_view> path, std::uint32_t flag, const GfxOwner& owner,
                              const shell::WindowRecord& window);

}  // namespace zelk::gfx
