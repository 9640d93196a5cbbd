// The concrete choices a launch's words are matched against (stage sets, stages, cars,
// gearboxes), the English names the command line always matches whatever the language, and the
// refusal that ends a launch which cannot start, listing what could have been asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/launch/race_switches.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu::launch {

struct LaunchChoice {
    std::string key;                  // shown before the name in refusals ("2", "4-5"); may be empty
    std::optional<std::string> name;  // Windows-1252; an absent name is never matched nor listed
    friend bool operator==(const LaunchChoice&, const LaunchChoice&) = default;
};

inline constexpr std::size_t english_text_count = 76;

// The English text of the id when the fixed table holds it, else the loaded language's.
Result<std::string> english_text(const string_table::TextContext& texts, strings::TextId id);

// One choice per text: no key, the text its name.
std::vector<LaunchChoice> choices_from_names(const std::vector<std::string>& names);

// The lines of the choices at those indices, in that order: key, a blank and the name (UTF-8),
// or the name alone when there is no key; joined by line feeds.
std::string choice_lines(const std::vector<LaunchChoice>& choices, const std::vector<std::size_t>& indices);

// The index of the choice the query names; a query that names none or several ends the program.
std::size_t resolve_choice(const NameOrNumber& query, std::string_view what, const std::vector<LaunchChoice>& choices);

// "{message}: none of these:\n" and every named choice's line; ends the program.
[[noreturn]] void refuse_none_of(std::string_view message, const std::vector<LaunchChoice>& choices);

// "What the command line asked for cannot start:\n{message}" to the program log and the end
// dialog; exit code 1.
[[noreturn]] void refuse_launch(std::string_view message);

}  // namespace zelk::menu::launch
