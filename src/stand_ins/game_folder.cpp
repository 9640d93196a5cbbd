// STAND-IN: see game_folder.hpp.
#include "stand_ins/game_folder.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fmt/format.h>

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Works on copies, so the callers' strings keep their case.
bool same_folded(std::string a, std::string b) {
    const auto lower = [](std::string& s) {
        // The unsigned char parameter matters: tolower is undefined for negative values other than
        // EOF, which plain char can give for bytes past 127.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a == b;
}

// The entry of the folder named `part` in any case, or the part as given.
fs::path find_child(const fs::path& folder, const std::string& part) {
    std::error_code error;
    // The error-code forms do not throw for a folder that cannot be read; the loop ends and the
    // plain join is returned. Where two names differ only in case, the first one met wins.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (same_folded(it->path().filename().string(), part)) return it->path();
    }
    return folder / part;
}

}  // namespace

bool files::find_data_file(const std::string& folder, std::string_view relative) {
    fs::path at = folder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string part(relative.substr(start, slash == std::string_view::npos ? relative.npos : slash - start));
        // Leading or doubled slashes give empty parts, which are skipped.
        if (!part.empty()) at = find_child(at, part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::error_code error;
    // A missing file or a failed query gives false, and so does a path that ends at a folder.
    return fs::is_regular_file(at, error);
}

// On success the result is the given path itself; nothing is copied.
Result<std::string> files::import_game_data(const std::string& path, ImportProgress& progress) {
    progress.set_phase("Looking at the game's data");
    if (find_data_file(path, "files/d/gfx/jade.bun")) return path;
    return Error::bad_input(fmt::format("{} holds no game data (files/d/gfx/jade.bun)", path));
}


}  // namespace zelk
