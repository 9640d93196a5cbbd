// Making the chosen language current: the lexicon is compiled, the locale record (".loc") and
// the keyboard file (".kim") are read from files\%locale\, the built-in added texts are chosen
// by the locale file's name, then the case tables and the corrections follow.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

#include "strings/language_owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/strings/keyboard.hpp"

namespace zelk::language {

inline constexpr std::uint32_t code_no_locale = 0x80E38381;
inline constexpr std::uint32_t code_not_locale = 0x80E38382;
inline constexpr std::uint32_t code_not_keyboard = 0x80E383A2;
inline constexpr std::uint32_t wide_font_word = 750;

// What the load touches besides the language owner, kept with the players owner: the keyboard
// layout behind the players' mutex, the four players' locale values and the font word the font
// building reads.
struct LanguageTargets {
    KeyboardLayout keyboard;
    std::mutex players_mutex;
    std::array<std::uint32_t, 4> player_locales{};
    std::uint32_t font_word = 0;
};

using CompileStep = std::function<Status()>;

// Errors: those of the steps, passed up unchanged, and Fatal with an empty text and one of the
// three codes above.
Status load_language(strings::LanguageOwner& owner, LanguageTargets& targets, const CompileStep& compile);

}  // namespace zelk::language
