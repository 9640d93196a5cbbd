// Any bytes as var/zelk.toml, loaded over the game's own options as at start-up: loaded, refused
// as not valid or newer, never a fault.
#include <cstdint>
#include <optional>
#include <string>

#include "zelk/core/options/model.hpp"
#include "zelk/core/options/toml_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto game_model = zelk::options::model::default_options();
    const std::optional<std::string> text(std::string(reinterpret_cast<const char*>(data), size));
    (void)zelk::options::toml_file::load_document(text, "var/zelk.toml", game_model);
    return 0;
}
