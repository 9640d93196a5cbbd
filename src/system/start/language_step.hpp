// The start-up step that makes the chosen language current in the owners: the language folder is
// the one the language list and the installation record left, the lexicon is compiled with the
// file layer's scratch buffer into the owners' language record, and the players get the
// language's keyboard and locale.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::language {

// Errors: those of the loader and the lexicon compiler, passed up unchanged.
Status load_language(Owners& owners);

}  // namespace zelk::language
