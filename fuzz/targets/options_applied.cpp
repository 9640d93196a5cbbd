// Any bytes as var/zelk.toml at start-up: loaded over the game's own options (its built stage
// tables among them) and put into the game's option variables, or refused with the game's options
// kept; then stored as the game stores them and loaded again, which must give back the same
// options byte for byte.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "../support/work_folder.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "saves/options_file.hpp"
#include "saves/options_state.hpp"

namespace {

std::vector<std::uint8_t> option_bytes(zelk::Owners& owners) {
    auto model = zelk::saves::options_from_pieces(owners);
    if (!model) std::abort();
    std::vector<std::uint8_t> bytes;
    zelk::options::model::append_pieces(*model, bytes);
    return bytes;
}

struct GameOptions {
    zelk::fuzz::WorkFolder folder;
    zelk::Owners& owners = zelk::build_owners();
    zelk::options::OptionsModel game = zelk::saves::options_from_pieces(owners).value();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GameOptions start;
    zelk::install::reset_directories();
    zelk::error_dialog::forget_notices();
    // Each input starts from the game's own options.
    if (!zelk::saves::options_state::read_option_bytes(start.owners, start.game)) std::abort();
    start.folder.write("var/zelk.toml", std::span<const std::uint8_t>(data, size));
    if (!zelk::options::load_options_part(start.owners)) return 0;
    const std::vector<std::uint8_t> applied = option_bytes(start.owners);
    if (!zelk::saves::write_old_options_file(start.owners)) std::abort();
    if (!zelk::options::load_options_part(start.owners)) std::abort();
    if (option_bytes(start.owners) != applied) std::abort();
    zelk::error_dialog::forget_notices();
    return 0;
}
