/*
 * Finds a text by id in a fixed table and puts a notice's value into it by plain text search. A
 * caller first gets the wording, here or from a port, and then passes it through the replacement.
 * The table is constant, so lookups need no lock.
 */
#include "error_dialog/dialog_texts.hpp"

#include <array>
#include <utility>

namespace zelk::error_dialog {
namespace {
// The count is part of the type: an entry too many does not compile, and one too few leaves a pair
// of id 0 with an empty text.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 24> texts{{
    {0x20E9, "Oskevar has stopped"},
    {0x20EA, "Notice"},
    {0x20EB, "Quit"},
    {0x20EC, "Continue"},
    {0x20ED, "The details are in zelk.log."},
    {0x20EE, "Up and Down choose, Enter confirms"},
    {0x21B0, "Tap to choose"},
    {0x20F9, "Main menu"},
    {0x21A2, "Delete all saved data"},
    {0x21A3, "Yes"},
    {0x21A4, "No"},
    {0x20E6, "The saved game in slot {} is damaged and was not loaded."},
    {0x20E7, "The replay in slot {} is damaged or cannot be read."},
    {0x20EF, "Settings in var/zelk.toml that were not valid are back at their defaults: {}"},
    {0x214D, "The file {} is damaged and was not used: the game goes on with its defaults."},
    {0x20FA, "The picture {} could not be read and is shown as missing."},
    {0x20FB, "The sound {} could not be read and stays silent."},
    {0x20FD, "Player {} sent data that could not be understood and was dropped."},
    {0x20FE, "The replay stopped: its data is damaged from here on."},
    {0x20FF, "The game cannot go on with this and goes back to the main menu: {}"},
    {0x21A1, "Delete all saved games, replays, best times and settings? This cannot be undone."},
    {0x21A5, "Everything saved was deleted. The game will now close."},
    {0x21A6, "Some saved files could not be deleted (the log says which). The game will now close."},
    {0x21F6, "The damaged file was kept as {}."},
}};
}  // namespace

std::string_view english_text(std::uint16_t id) {
    // The views point at string literals, so they stay valid for the whole run.
    for (const auto& [key, text] : texts) {
        if (key == id) return text;
    }
    return {};
}

std::string with_value(std::string_view text, std::string_view value) {
    std::string out(text);
    std::size_t at = out.find("{}");
    // Without a "{}" the value is dropped; a "{}" inside the value stays as it is, because only
    // one search is made.
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

}  // namespace zelk::error_dialog
