#include "system/start/language_step.hpp"

#include "strings/compile_lexicon.hpp"
#include "strings/load_language.hpp"

namespace zelk::language {

Status load_language(Owners& owners) {
    strings::LanguageOwner& owner = *owners.language;
    files::scratch::ScratchArea& scratch = owners.system->scratch;
    return load_language(owner, owners.players->language_targets,
                         [&] { return lexicon::compile_lexicon(owner, scratch); });
}

}  // namespace zelk::language
