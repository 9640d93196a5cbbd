/*
 * Derives the names of a render's side files from the video's path by text alone, without touching
 * the disk. They all stay in the video's own folder, so the later renames do not cross folders.
 */
#include "video/render_paths.hpp"

namespace zelk::video {

namespace {

// The name's extension with its leading dot, or empty.
std::string dotted_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A leading dot alone starts no extension: ".race" has none. video_stem uses the same test, so
    // stem and extension together give the name back.
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot);
}

}  // namespace

std::string video_stem(const std::filesystem::path& video) {
    const std::string name = video.filename().string();
    if (name.empty()) return "video";
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

namespace {

// race.mp4 with "picture" → race.picture.mp4.
std::filesystem::path with_inner_word(const std::filesystem::path& video, std::string_view word) {
    return video.parent_path() /
           (video_stem(video) + "." + std::string(word) + dotted_extension(video.filename().string()));
}

}  // namespace

std::filesystem::path picture_path(const std::filesystem::path& video) { return with_inner_word(video, "picture"); }

std::filesystem::path unfinished_path(const std::filesystem::path& video) {
    return with_inner_word(video, "unfinished");
}

std::filesystem::path frames_folder(const std::filesystem::path& video) {
    return video.parent_path() / (video_stem(video) + "_frames");
}

std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension) {
    // Only the last extension is replaced: race.final.mp4 with "sound.wav" gives
    // race.final.sound.wav.
    return path.parent_path() / (video_stem(path) + "." + std::string(extension));
}

RenderPaths render_paths(const std::filesystem::path& video) {
    // remove_made_files takes the frames folder by its index, so the order must stay.
    return {video, picture_path(video), with_extension(video, "sound.wav"), frames_folder(video),
            unfinished_path(video)};
}

}  // namespace zelk::video
