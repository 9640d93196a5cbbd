#include "zelk/demo/files/installer_files.hpp"

#include <array>
#include <cstdlib>

#include "zelk/demo/files/glyph_records.hpp"

namespace zelk::test {

namespace {

// The bar is drawn at (225, 300) on a ground 31 high: each half is 200 wide, its band seven rows
// high from the ground's twelfth row.
constexpr int bar_half_width = 200, bar_rows = 7;
constexpr std::uint16_t bar_top = 11;

// The installer's palette (the project's own colours): light text on a dark blue backdrop, a
// near-black ground under the bar (entry 0), a light frame (42) and the bar's two greens.
Bytes installer_palette() {
    Bytes palette(768, 0);
    const auto put = [&](int entry, std::array<std::uint8_t, 3> rgb) {
        for (std::size_t c = 0; c < 3; ++c) palette[3 * static_cast<std::size_t>(entry) + c] = rgb[c];
    };
    for (int entry = 0; entry < 256; ++entry) put(entry, {220, 220, 228});
    put(0, {10, 12, 24});
    put(installer_backdrop_colour, {18, 28, 72});
    put(42, {200, 200, 210});
    return palette;
}

}  // namespace

std::vector<InstallerFile> installer_files() {
    // The bar's halves are drawn without a palette, so their pixels are 32-bit colours; the
    // installer reads the first 12,288 bytes of the table, which hold seven rows of each half: a
    // band of green, lighter at its middle, across the middle of the bar's ground.
    std::vector<std::vector<std::int64_t>> rows;
    for (int y = 0; y < bar_rows; ++y) {
        const int light = 3 - std::abs(y - 3);
        const std::int64_t colour = 0xFF000000 | (0x28 + 12 * light) << 16 | (0x96 + 24 * light) << 8 | (0x3C + 12 * light);
        rows.emplace_back(bar_half_width, colour);
    }
    const std::vector<GlyphBytes> halves{long_glyph(0, bar_top, rows), long_glyph(0, bar_top, rows)};
    const GlyphBytes table = glyph_table(halves);
    const Bytes palette = installer_palette();
    // The backdrop at the pages' own size, so that no stretching blends its edge.
    const Bytes row(800, static_cast<std::uint8_t>(installer_backdrop_colour));
    return {
        {"files/d/gfx/install.bun", Bytes(table.begin(), table.end())},
        {"files/d/gfx/install.pal", palette},
        {"files/d/gfx/backdrop.pcx", pcx_8bit(800, 600, std::vector<Bytes>(600, row), 0, palette)},
    };
}

}  // namespace zelk::test
