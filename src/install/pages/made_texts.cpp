#include "install/pages/made_texts.hpp"

#include <array>
#include <string_view>

namespace zelk::install::store {

namespace {

// An accent and its name, a section sign, a thanks line, and a car with its engine, ratio and
// drive and a description in English and French.
constexpr std::array<std::string_view, fixed_texts> fixed = {
    "\xE9",
    "acute",
    "\xA7",
    "With thanks to everyone who tested the stages",
    "Kestrel RS",
    "2.0 litre four, turbocharged",
    "1 : 4.1",
    "four-wheel drive",
    "Light and quick on gravel.",
    "L\xE9g\xE8re et vive sur le gravier.",
    "Stable at speed, sharp on tarmac.",
    "Stable \xE0 haute vitesse, pr\xE9" "cise sur l'asphalte.",
};

}  // namespace

std::optional<std::string> made_text(InstallVars& vars, std::uint32_t kind, std::uint32_t index) {
    switch (kind) {
        case 3:
            if (index >= drive_rows) return std::nullopt;
            return std::string("\0:", 2);
        case 4: {
            auto language = vars::language(vars, index);
            return language ? language->name : std::string();
        }
        case 5:
            if (index >= fixed_texts) return std::nullopt;
            return std::string(fixed[index]);
        default:
            return std::nullopt;
    }
}

}  // namespace zelk::install::store
