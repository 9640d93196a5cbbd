// The files and folders this run of a render made, so that removing a damaged video takes only
// what the render wrote: a folder of the same name that was there before, and anything else in
// it, stays.
#pragma once

#include <filesystem>

#include "video/render_paths.hpp"

namespace zelk::video {

void note_made_file(const std::filesystem::path& path);
// Creates the folder and its parents, noting each one that did not exist; the error, if any.
std::error_code make_noted_folders(const std::filesystem::path& folder);
// Removes what was noted among the render's paths and inside its frames folder: files first,
// then the noted folders when they are empty. Errors are ignored.
void remove_made_files(const RenderPaths& paths);
void forget_made_files();

}  // namespace zelk::video
