/*
 * Decides whether the installed program carries the version compiled in here, by reading it in
 * chunks and searching each one for the mark. check_version moves into the installed folder, feeds
 * scan_chunk, sets the flag at the first match and then goes back to the source folder. The prefix
 * and the version searched for are both cut from the one mark below.
 */
#include "install/steps/version_check.hpp"

#include <cstring>
#include <vector>

#include "files/open/open_files.hpp"
#include "install/installed/installed_folder.hpp"
#include "settings/text_readers.hpp"

namespace zelk::install::installed_folder {

namespace {
// The one copy of the mark in the program: the prefix, the rest of the tag, a NUL, the version.
[[gnu::used]] constexpr char version_mark[] = "zelk-version:build\0zelk-2026.1";
}  // namespace

std::string_view version_prefix() {
    return std::string_view(version_mark, version_prefix_size);
}
std::string_view version_text() {
    return std::string_view(version_mark + std::strlen(version_mark) + 1);
}

Result<bool> scan_chunk(std::span<const std::uint8_t> room, std::size_t chunk, std::string_view prefix,
                        std::string_view version, bool& give_up) {
    // Positions past the room read as NUL, so the comparisons below can run beyond its end without
    // a bounds check of their own.
    const auto byte = [&](std::size_t i) -> std::uint8_t { return i < room.size() ? room[i] : 0; };
    for (std::size_t at = 0; at < chunk; ++at) {
        bool same = true;
        for (std::size_t k = 0; same && k < prefix.size(); ++k)
            same = byte(at + k) == static_cast<std::uint8_t>(prefix[k]);
        if (!same) continue;
        std::size_t nul = at;
        while (nul < at + 127 && byte(nul) != 0) ++nul;
        if (nul >= at + 127) {
            give_up = true;
            return false;
        }
        for (std::size_t k = 0;; ++k) {
            if (k == 91) return Error::bad_input("a version scan past its buffer");
            const std::uint8_t here = byte(nul + 1 + k);
            const std::uint8_t want = k < version.size() ? static_cast<std::uint8_t>(version[k]) : 0;
            if (here != want) break;
            // The match is decided at the first dot: of "zelk-2026.1" only "zelk-2026." is
            // compared, so what follows the dot makes no difference.
            if (here == '.') return true;
        }
    }
    return false;
}

Status check_version(InstallVars& vars) {
    vars.same_version = 0;
    if (vars.status != 1 || vars::text(vars.installed_folder).empty()) return ok();
    if (!ZELK_TRY(normalise_installed_folder(vars))) return ok();
    // The program is opened by a relative path, so its folder has to be entered first.
    if (!enter_folder(vars::text(vars.normalised_destination))) return ok();

    Status result = ok();
    std::vector<std::uint8_t> room(settings::scratch_size, 0);
    files::OpenOutcome program = files::open_file(".\\zelk", files::open_read);
    if (program.opened()) {
        for (;;) {
            auto got = files::read_file(program.id, std::span(room).first(version_chunk));
            if (!got.ok() || *got == 0) break;
            bool give_up = false;
            auto found = scan_chunk(room, *got, version_prefix(), version_text(), give_up);
            if (!found.ok()) {
                // Kept rather than returned here, so that the file is closed and the source folder
                // entered again first.
                result = std::move(found).error();
                break;
            }
            if (*found) {
                vars.same_version = 1;
                break;
            }
            if (give_up) break;
        }
        (void)files::close_file(program.id);
    }
    enter_folder(vars::text(vars.source_folder));
    return result;
}

}  // namespace zelk::install::installed_folder
