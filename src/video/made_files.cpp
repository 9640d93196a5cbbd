/*
 * Keeps process-wide lists of the files and folders a render made, behind one mutex because a
 * render may finish on another thread. Paths are stored absolute and normalised, the form
 * remove_made_files gives the render's own paths before comparing. Removal leaves the lists as
 * they are; forget_made_files empties them.
 */
#include "video/made_files.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

namespace zelk::video {

namespace {

struct MadeFiles {
    std::mutex lock;
    std::vector<std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;  // parents first
};
MadeFiles& made_files() {
    static MadeFiles made;
    return made;
}

std::filesystem::path absolute_of(const std::filesystem::path& path) {
    // Normalising makes "out/./race.mp4" and "out/race.mp4" equal. If the absolute path cannot be
    // had, the given one is used.
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    return (ignored ? path : absolute).lexically_normal();
}

}  // namespace

void note_made_file(const std::filesystem::path& path) {
    MadeFiles& made = made_files();
    std::lock_guard guard(made.lock);
    made.files.push_back(absolute_of(path));
}

std::error_code make_noted_folders(const std::filesystem::path& folder) {
    const std::filesystem::path whole = absolute_of(folder);
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    // Looked up before anything is created: with only /a there, /a/b/c gives c, then b.
    for (std::filesystem::path at = whole; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        // A root is its own parent, so the climb has to stop here.
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(whole, error);
    MadeFiles& made = made_files();
    std::lock_guard guard(made.lock);
    // Reversed, so parents come first. A creation that failed halfway notes only the folders that
    // exist now.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (std::filesystem::is_directory(*it)) made.folders.push_back(*it);
    }
    return error;
}

void remove_made_files(const RenderPaths& paths) {
    RenderPaths wanted;
    std::transform(paths.begin(), paths.end(), wanted.begin(), absolute_of);
    // Index 3 is the frames folder in the order render_paths gives.
    const std::filesystem::path& frames = wanted[3];
    auto belongs = [&](const std::filesystem::path& path) {
        return std::find(wanted.begin(), wanted.end(), path) != wanted.end() || path.parent_path() == frames;
    };
    MadeFiles& made = made_files();
    std::lock_guard guard(made.lock);
    std::error_code ignored;
    for (const auto& file : made.files) {
        if (belongs(file) && !std::filesystem::is_directory(file, ignored)) std::filesystem::remove(file, ignored);
    }
    // Children before parents, so that a parent is already emptied when its turn comes.
    for (auto it = made.folders.rbegin(); it != made.folders.rend(); ++it) {
        // remove() takes a folder only when it is empty: what others put there keeps it.
        if (belongs(*it)) std::filesystem::remove(*it, ignored);
    }
}

void forget_made_files() {
    MadeFiles& made = made_files();
    std::lock_guard guard(made.lock);
    made.files.clear();
    made.folders.clear();
}

}  // namespace zelk::video
