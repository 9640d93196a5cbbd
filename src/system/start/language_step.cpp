/*
 * Runs the language loader over the owners' records, then hands the resulting keyboard to the
 * input store if there is one. A loader error returns before the keyboard is touched.
 */
#include "system/start/language_step.hpp"

#include <mutex>

#include "input/layouts.hpp"
#include "strings/compile_lexicon.hpp"
#include "strings/load_language.hpp"

namespace zelk::language {

Status load_language(Owners& owners) {
    strings::LanguageOwner& owner = *owners.language;
    files::scratch::ScratchArea& scratch = owners.system->scratch;
    LanguageTargets& targets = owners.players->language_targets;
    ZELK_TRY(load_language(owner, targets, [&] { return lexicon::compile_lexicon(owner, scratch); }));
    // The input store answers the yes/no keys through the language's keyboard layout.
    if (owners.input) {
        // Takes both mutexes in one step, which avoids deadlock with a thread locking them in the
        // other order.
        std::scoped_lock hold(targets.players_mutex, owners.input->main_lock);
        input::layouts::take_keyboard(owners.input->keyboard, targets.keyboard);
    }
    return ok();
}

}  // namespace zelk::language
