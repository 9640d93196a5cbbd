// The settings text var\tov.cfg: its 77 keys in their fixed order, read at start-up and again in
// the game-data load (so that its keys override the options), each applied through its writer.
// A damaged text is reported once and none of its keys is applied.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/open/scratch.hpp"
#include "zelk/base/error.hpp"

namespace zelk::settings {

// 0: a reader and a writer; 1: a writer only; 2: recognised and ignored.
enum class KeyKind : std::uint8_t { ReadWrite = 0, WriteOnly = 1, Ignored = 2 };

struct SettingsKey {
    std::string_view key;
    KeyKind kind;
    bool as_switch;  // stores 1 for any value but 0
};

inline constexpr std::size_t settings_key_count = 77;
extern const std::array<SettingsKey, settings_key_count> settings_keys;

// The (key index, value) pairs of a text in key-table order, or the reason the text is damaged
// ("the settings text ends with the key", "a settings text without its NUL").
using KeyValues = std::vector<std::pair<std::size_t, std::int32_t>>;
Result<KeyValues, std::string> parse_settings(std::string_view text);

// The report of a damaged settings file: its name and the reason (the saves' damaged-file
// notice; settings sit below the saves, so the caller hands it in).
using DamagedReport = std::function<void(std::string_view file, std::string_view reason)>;

// The homes of the keys' game variables, which live in the owners (the game log's level is the
// one this module reaches itself): the writer stores a key's value in its variable, the reader
// gives the variable's value back (the key's getter).
using HomeWriter = std::function<void(std::string_view key, std::uint32_t value)>;
using HomeReader = std::function<std::uint32_t(std::string_view key)>;
struct KeyHomes {
    HomeWriter write;
    HomeReader read;
};

// Reads var\tov.cfg through the scratch buffer and applies its keys; a missing file applies
// nothing; a damaged one is reported and applies nothing; a refusal of the file layer is the error.
Status read_settings_text(files::scratch::ScratchArea& scratch, const HomeWriter& write_home,
                          const DamagedReport& report);

// The value of a reading key's game variable, read through the kept homes' reader (the key's
// getter); 0 for a key that is ignored, write-only or unknown, or while no homes are kept.
std::uint32_t key_value(std::string_view key);

// The kind of a key of the table, none for a key it does not hold.
std::optional<KeyKind> key_kind(std::string_view key);
// The homes that `key_value` and `set_key` use (the start-up's, over the owners, which live as
// long as the process).
void keep_key_homes(KeyHomes homes);
// Sets a key as the settings text would, through the kept homes' writer; nothing for an ignored or
// unknown key.
void set_key(std::string_view key, std::uint32_t value);

}  // namespace zelk::settings
