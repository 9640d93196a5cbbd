/*
 * Empties the var and savedata folders by walking them depth first and counting what was removed
 * and what was not. Both folders share one set of counts, which goes into the program log, and the
 * failures are returned. A failure does not stop the walk; the remaining entries are still tried.
 */
#include "saves/delete_saved_data.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "files/paths/list_folder.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {
namespace {

// Folds the letters A to Z and nothing else; other bytes must match exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// Trailing slashes are dropped first, so "/game/var//" gives "var".
std::string_view last_part(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool keep_nothing(std::string_view) {
    return false;
}

// The host folder of "var" or "savedata", in the instance's folder when there is one.
std::string saved_folder(std::optional<std::uint32_t> instance, std::string_view game_folder) {
    return files::host_path(
        shell::instance_path_for(instance, game_folder).value_or(std::string(game_folder)));
}

}  // namespace

bool keep_in_var(std::string_view name) {
    return same_ignoring_case(name, "tov.zog") || same_ignoring_case(name, "install.cfg") ||
           same_ignoring_case(name, "logfile.txt");
}

void remove_tree(std::string_view folder, std::uint32_t depth, DeletionCounts& counts,
                  const KeepRule& keep) {
    files::FolderListing listing = files::list_folder(folder);
    if (!listing.entries) {
        // A folder that gives no entries counts as a failure only when the listing itself is
        // marked failed.
        if (listing.failed) ++counts.failed;
        return;
    }
    const bool keep_subfolders = depth == 0 && !same_ignoring_case(last_part(folder), "var");
    for (const files::FolderEntry& entry : *listing.entries) {
        const std::string path = files::join_host(folder, entry.name);
        if (depth == 0 && keep(sdl::lossy_utf8(entry.name))) continue;
        switch (entry.kind) {
            case files::EntryKind::Folder:
                // Deeper levels get keep_nothing, so a "logfile.txt" inside a subfolder of var is
                // deleted while the one directly in var stays.
                remove_tree(path, depth + 1, counts, keep_nothing);
                // rmdir takes only an empty folder, so the contents go first. A file that could
                // not be deleted thus counts again for each enclosing folder whose removal fails.
                // Removed folders are not added to the removed count.
                if (!keep_subfolders && ::rmdir(path.c_str()) != 0) ++counts.failed;
                break;
            case files::EntryKind::Other:
                if (::unlink(path.c_str()) == 0)
                    ++counts.removed;
                else
                    ++counts.failed;
                break;
            case files::EntryKind::Unknown:
                ++counts.failed;
                break;
        }
    }
}

std::uint64_t delete_all_saved_data() {
    return delete_all_saved_data_for(shell::instance_number());
}

std::uint64_t delete_all_saved_data_for(std::optional<std::uint32_t> instance) {
    const std::string var = saved_folder(instance, "var");
    const std::string savedata = saved_folder(instance, "savedata");
    DeletionCounts counts;
    remove_tree(var, 0, counts, keep_in_var);
    remove_tree(savedata, 0, counts, keep_nothing);
    logfile::write_program_line(fmt::format(
        "saves: all saved data deleted ({} files removed, {} could not be)", counts.removed, counts.failed));
    return counts.failed;
}

void install_saved_data_deleter() {
    standalone::set_saved_data_deleter([] { (void)delete_all_saved_data(); });
}

}  // namespace zelk::saves
