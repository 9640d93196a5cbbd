// Race times put where the screens' texts are drawn from: a time or its gap to a reference time
// (a time into the text buffer is `strings::race_time_into_buffer`).
#pragma once

#include <cstdint>
#include <string>

#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::screens {

// The race time's text; asked for a gap and unlike the reference, the text of time - reference,
// its first byte "+" when the gap is at most 3,599,999 hundredths (under ten hours).
std::string time_or_gap(const strings::LanguageOwner& language, std::uint32_t time, bool as_gap,
                        std::uint32_t reference);

}  // namespace zelk::screens
