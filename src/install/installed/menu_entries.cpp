/*
 * Builds the desktop entries of an installed folder as text, writes them and a drawn icon under
 * the user data folder, and deletes the same files on removal. Adding and removing work out their
 * paths through the same helpers, and nothing records what was written, so a renamed entry would
 * leave its old file behind. An entry runs from menu_entries through desktop_text, where its
 * command is escaped in three layers, to write_file. Failures end in the program log and do not
 * reach the caller.
 */
#include "install/installed/menu_entries.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "files/open/open_files.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/list_folder.hpp"
#include "install/installed/installed_folder.hpp"
#include "zelk/core/gfx/png_write.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::install {

namespace {

// The first word of every entry file name. The icon path spells its own file name out, so a change
// here does not move the icon.
constexpr std::string_view title = "Oskevar";

// The sizes are compared first because a view need not end in a zero byte; strncasecmp then stays
// within both.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A path without "/" comes back whole; one that ends in "/" gives an empty name.
std::string last_part(std::string_view path) {
    const std::size_t cut = path.find_last_of('/');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// A text file: its extension (after the last dot that is not the first character) is "txt".
bool is_text_file(std::string_view path) {
    // Cutting to the name first keeps a dot in a folder's name from counting: "/a.txt/zelk" gives
    // "zelk", which has no extension.
    const std::string name = last_part(path);
    const std::size_t dot = name.find_last_of('.');
    return dot != std::string::npos && dot != 0 && iequals(std::string_view(name).substr(dot + 1), "txt");
}

// An argument inside double quotes: ", `, $ and \ take a backslash before them.
std::string quoted_argument(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // These four keep a special meaning inside the double quotes of an Exec value, so a folder
        // named a$b is written as a\$b.
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A string value of the file: backslashes doubled, line breaks and tabs written as escapes.
std::string string_value(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// In an Exec value "%" starts a field code such as %f, and a doubled one stands for the sign
// itself: "100%" becomes "100%%".
std::string field_codes_escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '%') out += '%';
        out += c;
    }
    return out;
}

void log(std::string_view text) {
    logfile::write_program_line(text);
}

// Creates each missing folder along the path, outermost first. An empty path creates nothing and
// gives false, since stat fails on it.
bool make_folders(const std::string& folder) {
    // Starting at 1 passes over the leading "/", so no empty prefix reaches mkdir: "/a/b" makes
    // "/a" at 2 and "/a/b" at 4, the end.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        if (::mkdir(folder.substr(0, at).c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the last part is checked to be a
    // folder.
    struct stat status;
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the file only at the close, so the stream is tested after it; a
    // full disk would otherwise pass as written.
    out.close();
    return static_cast<bool>(out);
}

// A file that is already gone gives an error text like any other failure, so the removal goes on
// with the next file.
std::string removal_outcome(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return "removed";
    return files::detail::io_error(errno).text;
}

}  // namespace

std::vector<MenuEntry> menu_entries(std::string_view folder) {
    const std::string base(folder);
    std::string readme = "readme.txt";
    // Host names can differ in case, so the spelling found in the folder is used, for example
    // "README.TXT". Without a listing or a match the plain name stays, and add_menu_entries skips
    // the entry if that file is not there.
    if (auto entries = files::list_folder(base).entries) {
        for (const auto& entry : *entries)
            if (iequals(entry.name, "readme.txt")) {
                readme = entry.name;
                break;
            }
    }
    // The names are keys as well as labels: entry_file_name makes the file names from them, and
    // desktop_text compares with "Rally" to find the play entry.
    return {{files::join_host(base, program_name), "", "Rally"},
            {files::join_host(base, program_name), "-u", "Uninstall Rally"},
            {files::join_host(base, readme), "", "View Readme"}};
}

// "Uninstall Rally" gives "oskevar-uninstall-rally".
std::string entry_file_name(std::string_view entry_name) {
    std::string out = fmt::format("{} {}", title, entry_name);
    for (char& c : out) {
        // Only the letters A to Z change; bytes outside that range, UTF-8 ones included, pass
        // through untouched.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c == ' ') c = '-';
    }
    return out;
}

std::string desktop_file_path(std::string_view applications, std::string_view entry_name) {
    return files::join_host(applications, entry_file_name(entry_name) + ".desktop");
}

std::optional<std::string> icon_path() {
    auto data = user_data_folder();
    if (!data) return std::nullopt;
    return files::join_host(*data, "icons/hicolor/512x512/apps/oskevar.png");
}

std::string exec_text(const MenuEntry& entry) {
    std::string command;
    if (is_text_file(entry.path)) {
        command = "xdg-open " + quoted_argument(entry.path);
    } else {
        // Empty arguments leave a blank after the closing quote, which the loop below trims; "-u"
        // stays, separated by one blank.
        command = quoted_argument(entry.path) + " " + entry.arguments;
        while (!command.empty() && (command.back() == ' ' || command.back() == '\t')) command.pop_back();
    }
    // The order matters: a reader undoes the string escapes first and the quoting after that. One
    // backslash in a path is doubled by the quoting and doubled again here, so the file holds
    // four.
    return string_value(field_codes_escaped(command));
}

std::string desktop_text(const MenuEntry& entry, std::string_view folder,
                         const std::optional<std::string>& icon) {
    std::string tail;
    // Only the play entry carries the icon and the window class. The class equals the entry's file
    // name without its extension, "oskevar-rally", by which a desktop can match the game's window
    // to the entry.
    if (entry.name == "Rally") {
        if (icon) tail += "Icon=" + string_value(*icon) + "\n";
        tail += "StartupWMClass=" + entry_file_name("Rally") + "\n";
    }
    // The tail brings its own line ends, so nothing follows it in the format; an empty tail still
    // leaves a complete file.
    return fmt::format("[Desktop Entry]\nType=Application\nName={}\nExec={}\nPath={}\nCategories=Game;\n{}",
                       string_value(entry.name), exec_text(entry), string_value(folder), tail);
}

std::vector<std::uint8_t> icon_png() {
    constexpr std::uint32_t side = 512;
    std::vector<std::uint8_t> pixels(side * side * 3);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            std::uint8_t* p = &pixels[(y * side + x) * 3];
            // Diagonal bands 64 pixels wide: in the top row x 0 to 63 gives 0, a stripe, and x 64
            // to 127 gives 1, none.
            const bool stripe = ((x + y) / 64) % 2 == 0;
            p[0] = stripe ? 200 : 30;
            // Rows and columns end at 511, and 511 / 2 is 255, so both fades just fit a byte.
            p[1] = static_cast<std::uint8_t>(y / 2);
            p[2] = static_cast<std::uint8_t>(x / 2);
        }
    }
    return gfx::png_write(side, side, pixels);
}

// The icon is written before the entries because their text names it only if the writing
// succeeded.
void add_menu_entries(std::string_view folder) {
    auto data = user_data_folder();
    if (!data) {
        log("install: no applications folder; no items added");
        return;
    }
    const std::string applications = files::join_host(*data, "applications");
    if (!make_folders(applications)) {
        log(fmt::format("install: {}: {}", applications, files::detail::io_error(errno).text));
        return;
    }
    std::optional<std::string> icon = icon_path();
    if (icon) {
        const std::vector<std::uint8_t> png = icon_png();
        const bool written =
            make_folders(icon->substr(0, icon->find_last_of('/'))) &&
            write_file(*icon, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        log(fmt::format("install: icon {}: {}", *icon, written ? "written" : "failed"));
        // Without the picture the play entry is written with no Icon line, instead of naming a
        // file that is not there.
        if (!written) icon.reset();
    }
    for (const MenuEntry& entry : menu_entries(folder)) {
        const std::string path = desktop_file_path(applications, entry.name);
        // An item would open a file that is not there (the install could not copy the readme):
        // it is not written.
        struct stat status;
        if (::stat(entry.path.c_str(), &status) != 0) {
            log(fmt::format("install: menu item {} -> {}: not written: {} is not there", entry.name, path, entry.path));
            continue;
        }
        const bool written = write_file(path, desktop_text(entry, folder, icon));
        log(fmt::format("install: menu item {} -> {}: {}", entry.name, path, written ? "written" : "failed"));
    }
}

// The folder affects only the paths inside the entries, not their file names, so the removal also
// works once the installed folder is gone. Folders made for the entries and the icon stay.
void remove_menu_entries(std::string_view folder) {
    auto data = user_data_folder();
    if (!data) return;
    const std::string applications = files::join_host(*data, "applications");
    for (const MenuEntry& entry : menu_entries(folder)) {
        const std::string path = desktop_file_path(applications, entry.name);
        log(fmt::format("install: menu item {} removed: {}", path, removal_outcome(path)));
    }
    if (auto icon = icon_path())
        log(fmt::format("install: icon {} removed: {}", *icon, removal_outcome(*icon)));
}

}  // namespace zelk::install
