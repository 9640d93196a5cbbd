// The one entry point that loads a picture by its path into the owner's current picture buffer:
// it picks the reader (PCX, PNG), applies the ending fallback and the nopngdecode setting, and
// reports a picture that cannot be used to the log and, once a run, to the player.
#pragma once

#include <string>
#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"

namespace zelk::gfx {

inline constexpr std::string_view chatzone_picture = "files\\d\\gfx\\chatzone.pcx";

Result<LoadResult> load_picture(PathSource& path, GfxOwner& owner);

// A ".png" or ".avi" path whose file does not open (or close) takes the ending ".pcx" or ".mpg",
// in the source text too.
Result<std::string> picture_path_fallback(PathSource& path);

// Codes 1 to 4 are logged as "gfx: the picture {path} was not read: {reason}" and give not
// loaded; code 0 gives not loaded quietly; done gives loaded; a refusal text is passed on.
Result<LoadResult> settle_pcx_result(std::string_view path, Result<PcxOutcome> outcome);
// settle_pcx_result, with a refusal reported as a picture that cannot be used.
LoadResult finish_pcx_load(std::string_view path, Result<PcxOutcome> outcome);

// "gfx: the picture {name} cannot be used: {text}" in the log, and the notice once a run, in the
// language of the thread that holds it (the game thread), else in English.
void report_bad_picture(std::string_view path, std::string_view text);

}  // namespace zelk::gfx
