// Deleting all saved data: the var folder is emptied but for the files that describe the
// installation and the game log, the savedata folder down to its first level of folders. Run as
// an instance, the instance's own folders are the ones emptied.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zelk::saves {

struct DeletionCounts {
    std::uint64_t removed = 0;  // files removed
    std::uint64_t failed = 0;   // entries that could not be removed
};

// A test on an entry's name (as UTF-8 text): true keeps the entry.
using KeepRule = std::function<bool(std::string_view name)>;

// Keeps "tov.zog", "install.cfg" and "logfile.txt" in any letter case.
bool keep_in_var(std::string_view name);

// Empties a host folder into the counts; the keep rule applies to its own entries only. Links are
// removed, never followed. At depth 0 the folders inside stay (emptied) unless the folder itself
// is named "var".
void remove_tree(std::string_view folder, std::uint32_t depth, DeletionCounts& counts, const KeepRule& keep);

// Empties var and savedata, writes "saves: all saved data deleted (N files removed, M could not
// be)" to the program log and gives the count that could not be removed.
std::uint64_t delete_all_saved_data();
// The same for a given instance number (none: no instance).
std::uint64_t delete_all_saved_data_for(std::optional<std::uint32_t> instance);

// Makes the program's exit run delete_all_saved_data when the player asked for it in this run.
void install_saved_data_deleter();

}  // namespace zelk::saves
