// The text of a text id in the owners' language, as every text id reads: the lexicon's, an added
// or a made text by its range (string_table::push_id_text).
#pragma once

#include <cstdint>
#include <string>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::owners {

Result<std::string> id_text(Owners& owners, std::uint32_t id);

}  // namespace zelk::owners
