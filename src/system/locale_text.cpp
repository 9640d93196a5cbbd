/*
 * Builds the 64-byte locale text from pieces of the record and puts it into both the screens'
 * record and the language owner.
 */
#include "system/locale_text.hpp"

#include <algorithm>
#include <string_view>

namespace zelk::system {

namespace {
constexpr std::uint8_t rebuilt_for_locale = 2;
}  // namespace

LocaleText rebuilt_locale_text(const LocaleRecord& record) {
    LocaleText text{};
    std::size_t at = 0;
    const auto take = [&](std::size_t from, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i <= last; ++i) text[at++] = record[from + i];
    };
    const auto put = [&](std::string_view bytes) {
        for (const char c : bytes) text[at++] = static_cast<std::uint8_t>(c);
    };
    // `at` only counts upwards, so the lengths must add up to 64: 2+4+8+4+2+4+16+14+8+1+1. Piece
    // byte 1 goes in twice, before and after the "2000".
    constexpr std::size_t b = owners::locale_pieces_at;
    take(b, 0, 1);
    put("2000");
    take(b, 1, 8);
    take(b, 9, 12);
    take(b, 13, 14);
    put(" and");
    take(0, 11, 26);
    take(0, 27, 40);
    take(0, 41, 48);
    put(" ");
    text[at++] = 0;
    return text;
}

void rebuild_locale_text(Owners& owners) {
    if (owners.language->language_number != rebuilt_for_locale) return;
    auto record = owners.screens->locale_text.write();
    // Built in a separate array, because its sources include the very text that the copy
    // overwrites.
    const LocaleText text = rebuilt_locale_text(*record);
    std::copy(text.begin(), text.end(), record->begin());
    (*record)[owners::locale_text_flag] = 0;
    owners.language->locale_text = text;
}

}  // namespace zelk::system
