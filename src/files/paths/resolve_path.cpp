/*
 * Builds the path to open from a game path, the install mode and the two folder texts. Every
 * resolution ends in resolve_path_with, which works only on the block it is given; the other entry
 * points pass it a copy of the process's block. Paths from outside go through extra checks on
 * their text first.
 */
#include "files/paths/resolve_path.hpp"

#include <algorithm>

namespace zelk::files {

Result<std::string> directory_text_of(const install::InstallDirectories& dirs, std::size_t index) {
    const auto begin =
        dirs.folders.begin() +
        static_cast<std::ptrdiff_t>(index == 0 ? install::data_folder_at : install::language_folder_at);
    const auto end = begin + install::folder_room;
    const auto nul = std::find(begin, end, std::uint8_t{0});
    // The search stops at the end of this folder's 256 bytes, so a text without a NUL cannot run
    // into the next folder.
    if (nul == end) return Error::bad_input("a directory without its end in its room");
    return std::string(begin, nul);
}

Result<std::string> directory_text(std::size_t index) {
    return directory_text_of(install::directories(), index);
}

Result<std::string> resolve_path_with(const install::InstallDirectories& dirs, std::string_view path) {
    // Both texts are read before anything else, so a folder without its NUL refuses even a path
    // that would not use it.
    const std::string data = ZELK_TRY(directory_text_of(dirs, 0));
    const std::string language = ZELK_TRY(directory_text_of(dirs, 1));

    // These come back unchanged, with no folder put before them and no "%" replaced. The match is
    // by exact case, and "save" matches any path that begins so.
    if (path.size() >= 4 && (path.starts_with("var\\") || path.starts_with("save"))) return std::string(path);
    if (path.size() >= 2 && path[1] == ':') return std::string(path);

    const bool mark4 = path.starts_with(";4");
    const bool mark3 = path.starts_with(";3");
    // Modes 0 and 1 put the data folder before every path that gets here, mode 2 only for ";3" and
    // ";4", higher modes only for ";4". In mode 2 with data folder "D:\", ";3files\a" gives
    // "D:\files\a" and "files\a" stays as it is.
    const bool prefixed = mark4 || dirs.mode <= 1 || (dirs.mode == 2 && mark3);
    // Drops the ";" and the character after it, whichever it is; a lone ";" leaves an empty path.
    if (path.starts_with(';')) path.remove_prefix(std::min<std::size_t>(2, path.size()));

    std::string out = prefixed ? data : std::string();
    for (char c : path) {
        if (c == '%') {
            out += language;
        } else {
            out += c;
        }
        if (out.size() > resolved_limit) break;
    }
    if (out.size() > resolved_limit) {
        return Error::bad_input("resolved path longer than the buffer: the original writes past it");
    }
    return out;
}

Result<std::string> resolve_path(std::string_view game_path) {
    return resolve_path_with(install::directories(), game_path);
}

Result<std::string> resolve_checked_path(std::string_view game_path) {
    if (game_path.find('\0') != std::string_view::npos)
        return Error::bad_input("a path from outside holding a NUL");
    if (game_path.find(':') != std::string_view::npos)
        return Error::bad_input("a path from outside naming a drive");
    std::string_view rest = game_path;
    // The marker is taken off as in resolving, so a separator right behind it, as in ";4\a", is
    // seen as leading.
    if (rest.starts_with(';')) rest.remove_prefix(std::min<std::size_t>(2, rest.size()));
    if (rest.starts_with('\\') || rest.starts_with('/')) {
        return Error::bad_input("a path from outside starting at the root");
    }
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find_first_of("\\/", at), rest.size());
        // Whole parts are compared, so "a..b" passes and "a\..\b" is refused.
        if (rest.substr(at, end - at) == "..")
            return Error::bad_input("a path from outside leaving its folder");
        at = end + 1;
    }
    return resolve_path(game_path);
}

}  // namespace zelk::files
