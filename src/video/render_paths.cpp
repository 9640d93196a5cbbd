#include "video/render_paths.hpp"

namespace zelk::video {

namespace {

// The name's extension with its leading dot, or empty.
std::string dotted_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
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

std::filesystem::path picture_path(const std::filesystem::path& video) {
    return video.parent_path() / (video_stem(video) + ".picture" + dotted_extension(video.filename().string()));
}

std::filesystem::path frames_folder(const std::filesystem::path& video) {
    return video.parent_path() / (video_stem(video) + "_frames");
}

std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension) {
    return path.parent_path() / (video_stem(path) + "." + std::string(extension));
}

std::array<std::filesystem::path, 4> render_paths(const std::filesystem::path& video) {
    return {video, picture_path(video), with_extension(video, "sound.wav"), frames_folder(video)};
}

}  // namespace zelk::video
