// The main loop's rebuild of the screens' locale text for a language whose locale code is 2:
// the 64 bytes are laid anew from pieces of the record and of the text itself.
#pragma once

#include <array>
#include <cstdint>

#include "owners/owners.hpp"

namespace zelk::system {

using LocaleRecord = std::array<std::uint8_t, owners::locale_record_size>;
using LocaleText = std::array<std::uint8_t, owners::locale_text_size>;

// With A the record's text and B its pieces (from byte 98): B 0 and 1, "2000", B 1..8, B 9..12,
// B 13 and 14, " and", A 11..26, A 27..40, A 41..48, a blank and a 0.
LocaleText rebuilt_locale_text(const LocaleRecord& record);

// For locale code 2: the screens' text and the language owner's copy rebuilt, and the text's
// flag byte cleared, under the record's borrow. Any other code changes nothing.
void rebuild_locale_text(Owners& owners);

}  // namespace zelk::system
