// The 8-character name of a split's rival, as the split ranking and the screens show it: the
// text of its id, cut or padded with spaces, built in the language owner's text buffer.
#pragma once

#include <cstdint>
#include <string>

#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::rank_split_time {
// A split's text id: the upper word of a tagged value, else the second byte x 32 + 0x755784.
struct SplitValue {
    bool tagged = false;
    std::uint64_t value = 0;
};
// The split's name cut or padded with spaces to 8 bytes (built in the owner's text buffer).
Result<std::string> split_name(const string_table::TextContext& context, strings::LanguageOwner& owner, SplitValue split);
}  // namespace zelk::rank_split_time
