// Applying a code text to the save files: the code read and checked, this machine's state
// gathered for the question, the best lists ranked in memory, the question asked, and only after
// "yes, replace" every file of the replace written beside its target and then renamed over it,
// so that a failure leaves every file, the options and the best times as they were.
#pragma once

#include <string_view>

#include "files/open/staged_files.hpp"
#include "owners/owners.hpp"
#include "save_code/code_qr.hpp"
#include "save_code/replace_question.hpp"
#include "zelk/base/error.hpp"

namespace zelk::save_code {

struct ApplyContext {
    Owners* owners = nullptr;
    QuestionContext question;
    // The staged files' writes (the files layer's when empty).
    files::StagedWrite write;
};

inline constexpr std::string_view own_state_unread = "the game's own state could not be read";
inline constexpr std::string_view best_times_not_loaded = "the best times are not loaded";

// Sets the record's message (or empties it when the player keeps the state); after a replace the
// record is the new state's. An error only when the new state's record cannot be built.
Status apply_save_code(ApplyContext& context, SaveCodeQr& qr, std::string_view text);

}  // namespace zelk::save_code
