// Applying a code text to the save files: the code read and checked, this machine's state
// gathered for the question, the best lists ranked in memory, the question asked, and only after
// "yes, replace" every file of the replace written beside its target and then renamed over it,
// so that a failure leaves every file, the options and the best times as they were.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/open/staged_files.hpp"
#include "owners/owners.hpp"
#include "save_code/code_qr.hpp"
#include "save_code/replace_question.hpp"
#include "save_code/summary.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"
#include "zelk/core/saves/code/game_pack.hpp"

namespace zelk::save_code {

struct ApplyContext {
    Owners* owners = nullptr;
    QuestionContext question;
    // The staged files' writes (the files layer's when empty).
    files::StagedWrite write;
};

inline constexpr std::string_view own_state_unread = "the game's own state could not be read";
inline constexpr std::string_view best_times_not_loaded = "the best times are not loaded";

// The new best lists and options a code brings, ranked in memory, and what they replace.
struct PreparedBest {
    std::array<std::vector<std::uint8_t>, 6> old_tables, new_tables;
    options::OptionsModel old_model, new_model;
};

// A code read and weighed against this machine's state before the question: the code's content,
// the two sides the question shows and the best lists ranked (when the code has them).
struct PreparedCode {
    saves::code::ReadSaveCode read;
    SavesSummary code, now;
    std::optional<PreparedBest> best;
};

// The code read, this machine's state gathered and the code's best lists ranked, nothing written
// and nothing put in force; or the reason the code is refused, as the page shows it.
Result<PreparedCode, std::string> prepare_save_code(Owners& owners, std::string_view text);

// Sets the record's message (or empties it when the player keeps the state); after a replace the
// record is the new state's. An error only when the new state's record cannot be built.
Status apply_save_code(ApplyContext& context, SaveCodeQr& qr, std::string_view text);

}  // namespace zelk::save_code
