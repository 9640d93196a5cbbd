// The demo folder's four players share one keyboard: no key of one player's set is in another's
// (nor twice in his own), as the folder's options bind them, or the game's starting keys where
// the options give none. A race of two to four players on the folder is driven by each player's
// own keys alone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "owners/owners.hpp"
#include "zelk/demo/demo_keyboard.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace {

// The places of a player's twelve keys, as the options' key page names them.
constexpr std::array<const char*, 12> demo_key_places{"left",   "right",  "accelerate", "brake", "handbrake",
                                                      "gear up", "gear down", "lights", "the free place",
                                                      "camera", "pause", "reset"};

std::array<std::uint8_t, 12> folder_player_keys(const TomlFile& options, std::uint32_t n) {
    std::array<std::uint8_t, 12> codes = owners::starting_player_keys(n);
    try {
        const auto given = options.integers({"players", fmt::format("player_{}", n + 1), "key_scan_codes"});
        for (std::size_t k = 0; k < codes.size() && k < given.size(); ++k) codes[k] = static_cast<std::uint8_t>(given[k]);
    } catch (const std::exception&) {
        // No keys in the options: the player starts on the game's own.
    }
    return codes;
}

TEST(DemoFolderKeys, NoTwoPlayersOfTheFolderShareAKey) {
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const TomlFile options(dir.path() / "var/zelk.toml");
    std::array<std::array<std::uint8_t, 12>, 4> keys{};
    for (std::uint32_t n = 0; n < 4; ++n) keys[n] = folder_player_keys(options, n);
    for (std::uint32_t a = 0; a < 4; ++a)
        for (std::size_t i = 0; i < 12; ++i)
            for (std::uint32_t b = a; b < 4; ++b)
                for (std::size_t j = b == a ? i + 1 : 0; j < 12; ++j)
                    EXPECT_NE(keys[a][i], keys[b][j])
                        << "the key " << demo_key_name(keys[a][i]) << " (code " << int{keys[a][i]} << ") is player "
                        << a + 1 << "'s " << demo_key_places[i] << " and player " << b + 1 << "'s "
                        << demo_key_places[j];
}

}  // namespace
}  // namespace zelk::test
