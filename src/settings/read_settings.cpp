/*
 * Reads the settings text into the game's variables and lets the menu pages read and change the
 * same keys later. The key table decides what happens to a key: whether its value is dropped, can
 * be written only or also read back, and whether it is reduced to 0 or 1. At start-up the values
 * go through the writer passed in; key_value and set_key use the homes kept by keep_key_homes,
 * which must be called first for them to reach the game's variables. The log level alone bypasses
 * the homes.
 */
#include "settings/read_settings.hpp"

#include <utility>

#include "logfile/game_log.hpp"
#include "settings/settings_text.hpp"

namespace zelk::settings {

namespace {

using enum KeyKind;

// The homes of the keys' game variables the start-up keeps for the menu pages' changes.
KeyHomes& kept_key_homes() {
    static KeyHomes homes;
    return homes;
}

std::size_t index_of(std::string_view key) {
    for (std::size_t i = 0; i < settings_keys.size(); ++i) {
        if (settings_keys[i].key == key) return i;
    }
    // The table's size stands for an unknown key, so callers must compare with it before they use
    // the index.
    return settings_keys.size();
}

// A key's value goes to its game variable: the game log's level here, every other key's through
// the homes' writer.
void write_key(const HomeWriter& write_home, std::size_t index, std::uint32_t value) {
    const std::string_view key = settings_keys[index].key;
    // The log level needs no home, so it can be set even while no writer is there; other keys are
    // then silently left alone.
    if (key == "logfile") logfile::set_log_level(value);
    else if (write_home) write_home(key, value);
}

}  // namespace

// The last field marks a switch, whose value is stored as 0 or 1. The place in this table is the
// index parse_settings records, and the table's order, not the text's, is the order in which
// values are written.
const std::array<SettingsKey, settings_key_count> settings_keys{{
    {"notaskswitch", ReadWrite, false},   {"noprichange", Ignored, false},     {"ignoremmx", Ignored, false},
    {"ignorekatmai", Ignored, false},     {"ignoreamdk3d", Ignored, false},    {"altmemenable", Ignored, false},
    {"altmemheapsize", Ignored, false},   {"noaudio", ReadWrite, true},        {"nosound", ReadWrite, true},
    {"nocdaudio", Ignored, false},        {"nomusic", ReadWrite, true},        {"audiobasefreq", ReadWrite, false},
    {"ignoreds3d", Ignored, false},       {"ignoredsv", Ignored, false},       {"ignoreeax", Ignored, false},
    {"ignorea3d", Ignored, false},        {"wavheapsize", ReadWrite, false},   {"bundleheapsize", ReadWrite, false},
    {"imageheapsize", ReadWrite, false},  {"gamegfxheapsize", ReadWrite, false}, {"forcedx5", Ignored, false},
    {"forceno3dcard", Ignored, false},    {"ignoreprimary", Ignored, false},   {"ignoresecondary", Ignored, false},
    {"agpmode", Ignored, false},          {"force3dtrans", Ignored, false},    {"force3dalpha", Ignored, false},
    {"force3dshadow", Ignored, false},    {"force3dfogging", Ignored, false},  {"textflashmode", ReadWrite, false},
    {"videomodemain", ReadWrite, false},  {"videomodegame", ReadWrite, false}, {"v3driverfix", ReadWrite, false},
    {"nopngdecode", ReadWrite, false},    {"nojoy", ReadWrite, true},          {"joymode", ReadWrite, false},
    {"joycode", ReadWrite, false},        {"joylowerdz", ReadWrite, false},    {"joyupperdz", ReadWrite, false},
    {"noforcefeedback", ReadWrite, true}, {"joyffgain", ReadWrite, false},     {"mergejoy", ReadWrite, true},
    {"nonetwork", ReadWrite, true},       {"inetport", ReadWrite, false},      {"screensnapshot", ReadWrite, false},
    {"framecounter", ReadWrite, false},   {"noreplay", ReadWrite, true},       {"replaykeys", ReadWrite, false},
    {"logfile", ReadWrite, false},        {"nofmv", ReadWrite, false},         {"key", ReadWrite, false},
    {"allsecretcars", ReadWrite, false},  {"secretcar", ReadWrite, false},     {"usesavegamekeys", ReadWrite, false},
    {"sensiblesaving", ReadWrite, false}, {"noprecipitation", ReadWrite, false}, {"seasoncode", ReadWrite, false},
    {"noautoneutral", ReadWrite, false},  {"nonlinearsteering", ReadWrite, true}, {"wrreplayenable", WriteOnly, false},
    {"wrreplayrate", WriteOnly, false},   {"alt2axcode", ReadWrite, false},    {"fizpatch", ReadWrite, false},
    {"patchmaxdrawdistance", ReadWrite, false}, {"patchstickygrass", ReadWrite, false},
    {"patchgravity", ReadWrite, false},   {"patchdamages", ReadWrite, false},  {"patchbrakegrip", ReadWrite, false},
    {"patchaccelgrip", ReadWrite, false}, {"patchslidegrip", ReadWrite, false}, {"patchgripgrass", ReadWrite, false},
    {"patchgriptarmac", ReadWrite, false}, {"patchgripsnow", ReadWrite, false}, {"patchgripmud", ReadWrite, false},
    {"patchgripgravel", ReadWrite, false}, {"lexcontrol", ReadWrite, false},   {"sparksmode", ReadWrite, false},
}};

Result<KeyValues, std::string> parse_settings(std::string_view text) {
    KeyValues pairs;
    for (std::size_t i = 0; i < settings_keys.size(); ++i) {
        auto at = find_key(text, settings_keys[i].key);
        // One failed lookup gives up the whole text, and the pairs gathered so far are lost with
        // it. This holds for ignored keys too, since they are looked up like the others.
        if (!at) return at.error().text;
        // A key that is not in the text gets no pair, so its variable keeps the value it has,
        // which differs from a key set to 0.
        if (!*at) continue;
        pairs.emplace_back(i, read_number(text, **at));
    }
    return pairs;
}

Status read_settings_text(files::scratch::ScratchArea& scratch, const HomeWriter& write_home,
                          const DamagedReport& report) {
    auto text = read_settings_file(scratch, "var\\tov.cfg");
    if (!text) return text.error();
    // No text is no error: the variables stay as they are.
    if (!*text) return ok();
    auto pairs = parse_settings(**text);
    // Parsing is finished before the first write, so a damaged text changes no variable. The
    // damage goes to the report and the start-up goes on with an ok status.
    if (!pairs) {
        report("tov.cfg", pairs.error());
        return ok();
    }
    for (const auto& [index, value] : *pairs) {
        const SettingsKey& entry = settings_keys[index];
        if (entry.kind == Ignored) continue;
        const auto word = static_cast<std::uint32_t>(value);
        // For a switch, 5 is stored as 1; for other keys, 5 stays 5.
        write_key(write_home, index, entry.as_switch ? (word != 0 ? 1u : 0u) : word);
    }
    return ok();
}

std::uint32_t key_value(std::string_view key) {
    const std::size_t index = index_of(key);
    // 0 stands for an unknown, ignored or write-only key as well as for a real 0; key_kind tells
    // these cases apart.
    if (index == settings_keys.size() || settings_keys[index].kind != ReadWrite) return 0;
    if (key == "logfile") return logfile::log_level();
    const HomeReader& read_home = kept_key_homes().read;
    // Before the homes are kept there is no reader, and the answer is 0.
    return read_home ? read_home(key) : 0;
}

std::optional<KeyKind> key_kind(std::string_view key) {
    const std::size_t index = index_of(key);
    if (index == settings_keys.size()) return std::nullopt;
    return settings_keys[index].kind;
}

// Replaces both the reader and the writer kept before.
void keep_key_homes(KeyHomes homes) { kept_key_homes() = std::move(homes); }

void set_key(std::string_view key, std::uint32_t value) {
    const std::size_t index = index_of(key);
    // Write-only keys pass here, although key_value answers 0 for them afterwards.
    if (index == settings_keys.size() || settings_keys[index].kind == Ignored) return;
    // The value is reduced as at start-up, so a switch holds 0 or 1 whichever way it was set. Only
    // the variable changes here, not the settings file.
    write_key(kept_key_homes().write, index, settings_keys[index].as_switch ? (value != 0 ? 1u : 0u) : value);
}

}  // namespace zelk::settings
