/*
 * Turns a race time, or its distance from a reference time, into text.
 */
#include "screens/race_time_texts.hpp"

#include "zelk/core/strings/format.hpp"

namespace zelk::screens {

std::string time_or_gap(const strings::LanguageOwner& language, std::uint32_t time, bool as_gap,
                        std::uint32_t reference) {
    if (!as_gap || time == reference)
        return strings::format::race_time_text(time, language.always_show_hours);
    // A time of 6,150 against 6,000 gives 150; an equal time never gets here and shows as itself.
    const std::uint32_t gap = time - reference;
    std::string text = strings::format::race_time_text(gap, language.always_show_hours);
    if (gap <= 3'599'999 && !text.empty()) text[0] = '+';
    return text;
}

}  // namespace zelk::screens
