/*
 * Turns folder texts typed or stored by the installer into absolute paths, and tells from the
 * files present whether the game still needs installing. default_destination proposes a folder,
 * normalise_installed_folder makes the chosen one absolute through normalise_folder and stores it
 * in the vars, and game_host_path converts game texts for system calls. Normalising works on text
 * alone: the folder need not exist and links are not resolved.
 */
#include "install/installed/installed_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::install {

namespace {
// Unset, empty and relative values all count as missing, so the callers move on to their next
// choice.
std::optional<std::string> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

bool exists(std::string_view game_path) {
    struct stat status;
    return ::stat(game_host_path(game_path).c_str(), &status) == 0;
}

// The root "/" becomes empty, which suits callers that add their own "/" afterwards.
void drop_trailing_slashes(std::string& text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
}

// A control character (below 32) or one of 127 to 159.
bool has_control(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        if (b < 32 || b == 127) return true;
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8; C2 A0, the no-break space, passes.
        if (b == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<std::uint8_t>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// A ".." at the root is dropped, and the result always ends in "/": "/a/../../b" gives "/b/", and
// "/" stays "/".
std::string tidy_absolute(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out = "/";
    for (std::string_view part : parts) {
        out += part;
        out += '/';
    }
    return out;
}
}  // namespace

std::optional<std::string> user_data_folder() {
    if (auto xdg = absolute_env("XDG_DATA_HOME")) return xdg;
    if (auto local = absolute_env("LOCALAPPDATA")) return local;
    if (auto home = absolute_env("HOME")) return files::join_host(*home, ".local/share");
    return std::nullopt;
}

std::string game_host_path(std::string_view text) {
    // The text is converted to Windows-1252 before the path lookup; when instance_path gives
    // nothing, the converted bytes are used as they are.
    const std::string bytes = strings::to_windows_1252(text);
    return files::host_path(shell::instance_path(bytes).value_or(bytes));
}

bool enter_folder(std::string_view text) {
    return ::chdir(game_host_path(text).c_str()) == 0;
}

bool needs_installing() {
    const bool data = exists("files\\d\\gfx\\jade.bun");
    const bool record = exists("var\\tov.zog");
    const bool status = exists("var\\install.cfg");
    // Either of the two files is enough to count as installed; without the game data the answer is
    // false too.
    return data && !record && !status;
}

std::optional<std::string> current_folder_text() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only a too small buffer is retried, doubling from 4096 bytes up to 2 MiB; other errors
        // give none at once.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

// Three outcomes: an error when the current folder is not UTF-8, an empty optional when no path
// can be made from the text, otherwise the absolute path. The current folder must be readable even
// for an absolute text.
Result<std::optional<std::string>> normalise_folder(std::string_view typed_text) {
    auto current = current_folder_text();
    if (!current) return std::optional<std::string>();
    if (!text::is_utf8(*current)) return Error::bad_input("the current folder is not a UTF-8 text");
    drop_trailing_slashes(*current);

    const std::string_view typed = text::trim(typed_text);
    std::optional<std::string> home = absolute_env("HOME");
    if (home && !text::is_utf8(*home)) home.reset();
    if (home) drop_trailing_slashes(*home);

    if (has_control(typed)) return std::optional<std::string>();
    const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::string absolute;
    // A drive path such as "C:\games" is refused, not taken as a relative name.
    if (typed.size() >= 2 && is_letter(typed[0]) && typed[1] == ':') {
        return std::optional<std::string>();
    } else if (typed == "~" || typed.starts_with("~/")) {
        if (!home) return std::optional<std::string>();
        // "~/x" leaves "/x" after the cut, and tidy_absolute removes the doubled slash. "~bob/x"
        // does not come here; it is taken as relative to the current folder.
        absolute = *home + "/" + std::string(typed.substr(1));
    } else if (typed.starts_with('/')) {
        absolute = typed;
    } else {
        // An empty text gives the current folder itself; "a/../b" in /srv gives "/srv/b/".
        absolute = *current + "/" + std::string(typed);
    }
    return std::optional<std::string>(tidy_absolute(absolute));
}

// Stops at one character, so a lone separator stays.
std::string installed_host_folder(std::string installed) {
    while (installed.size() > 1 && (installed.back() == '\\' || installed.back() == '/')) installed.pop_back();
    return installed;
}

Result<bool> normalise_installed_folder(InstallVars& vars) {
    auto normalised = ZELK_TRY(normalise_folder(installed_host_folder(vars::text(vars.installed_folder))));
    // False leaves normalised_destination as it was.
    if (!normalised) return false;
    vars::set_text(vars.normalised_destination, *normalised);
    return true;
}

void default_destination(InstallVars& vars) {
    if (!vars::text(vars.installed_folder).empty()) {
        std::string destination = vars::text(vars.destination);
        drop_trailing_slashes(destination);
        // An empty destination and one made of slashes both end up as "/".
        vars::set_text(vars.destination, destination.empty() ? "/" : destination);
        return;
    }
    auto data = user_data_folder();
    // Without a data folder the name stays relative, and normalising later puts it under the
    // current folder.
    vars::set_text(vars.destination, data ? files::join_host(*data, "oskevar") : "oskevar");
}

}  // namespace zelk::install
