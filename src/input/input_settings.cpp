/*
 * Stores and reads the input settings by key name through one table of member pointers, so a key
 * added there works in both directions. Both functions take the first row whose key matches
 * exactly.
 */
#include "input/input_settings.hpp"

namespace zelk::input {
namespace {

using SettingWord = std::uint32_t InputSettings::*;
using SettingSigned = std::int32_t InputSettings::*;
using SettingFlag = std::uint8_t InputSettings::*;

// Each row sets exactly one of the three pointers, and the one set picks the member's type;
// input_setting takes the flag when the other two are null.
struct InputSettingKey {
    std::string_view key;
    SettingWord word = nullptr;
    SettingSigned signed_word = nullptr;
    SettingFlag flag = nullptr;
};
constexpr InputSettingKey input_setting_keys[] = {
    {"joymode", &InputSettings::joymode},        {"joycode", nullptr, &InputSettings::joycode},
    {"joylowerdz", &InputSettings::joylowerdz},  {"joyupperdz", &InputSettings::joyupperdz},
    {"alt2axcode", nullptr, &InputSettings::alt2axcode}, {"joyffgain", &InputSettings::joyffgain},
    {"nojoy", nullptr, nullptr, &InputSettings::nojoy},
    {"noforcefeedback", nullptr, nullptr, &InputSettings::noforcefeedback},
    {"mergejoy", nullptr, nullptr, &InputSettings::mergejoy},
};

}  // namespace

bool set_input_setting(InputSettings& settings, std::string_view key, std::uint32_t value) {
    for (const InputSettingKey& entry : input_setting_keys) {
        if (entry.key != key) continue;
        if (entry.word) settings.*entry.word = value;
        if (entry.signed_word) settings.*entry.signed_word = static_cast<std::int32_t>(value);
        // A flag keeps only 0 or 1: a value of 256 is stored as 1, where a plain cast to a byte
        // would give 0.
        if (entry.flag) settings.*entry.flag = value != 0 ? 1 : 0;
        return true;
    }
    return false;
}

std::optional<std::uint32_t> input_setting(const InputSettings& settings, std::string_view key) {
    for (const InputSettingKey& entry : input_setting_keys) {
        if (entry.key != key) continue;
        if (entry.word) return settings.*entry.word;
        // A stored -1 comes back as 0xFFFFFFFF, which set_input_setting turns into -1 again.
        if (entry.signed_word) return static_cast<std::uint32_t>(settings.*entry.signed_word);
        return settings.*entry.flag;
    }
    return std::nullopt;
}

}  // namespace zelk::input
