// The installer's own three files for a game folder, all synthetic: the bar's glyph table
// (files\d\gfx\install.bun, glyphs 0 and 1 the bar's two 200-pixel halves), the installer's
// palette (install.pal) and its one-colour backdrop (backdrop.pcx).
#pragma once

#include <string>
#include <vector>

#include "zelk/demo/files/pictures.hpp"

namespace zelk::test {

// The palette entry of the backdrop's colour.
inline constexpr int installer_backdrop_colour = 7;

struct InstallerFile {
    std::string path;  // below the game folder, with "/"
    Bytes bytes;
};

std::vector<InstallerFile> installer_files();

}  // namespace zelk::test
