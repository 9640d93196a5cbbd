// STAND-IN for the options state until it is built: the game's option variables are held here as
// one options model, so that the options files have something to read from and write into.
// options_from_pieces and read_option_bytes keep the names the options state gives them.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::saves {

// The options model of the game's option variables (at first the model's defaults).
Result<options::OptionsModel> options_from_pieces();

namespace options_state {
// Puts a model into the game's option variables.
Status read_option_bytes(const options::OptionsModel& model);
}  // namespace options_state

}  // namespace zelk::saves
