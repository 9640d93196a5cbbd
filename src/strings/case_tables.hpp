// The language's letter rules: message 2 of the language file holds its (lower, upper) letter
// pairs, message 3 its letter groups (a base letter below 0x80 and the accented letters that
// reduce to it). They give the program-wide lower-case table and the owner's base-letter table.
#pragma once
#include <string>

#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::case_tables {

inline constexpr strings::TextId letter_pairs_id = 2;
inline constexpr strings::TextId letter_groups_id = 3;

// The text of a set-up message, also left in the owner's text buffer with a NUL after it.
Result<std::string> setup_text(strings::LanguageOwner& owner, strings::TextId id);

Status build_case_tables(strings::LanguageOwner& owner);

}  // namespace zelk::case_tables
