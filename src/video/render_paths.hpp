// The files of one video: the video, the picture-only file that ffmpeg writes when the sound is
// joined afterwards, the captured sound, the folder of numbered pictures and the video while it
// is made (renamed onto the video's name once it is whole, so that a file already there stays as
// it was until then).
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace zelk::video {

// The file name up to its last dot; a name with no dot (or only a leading one) is its own stem;
// no file name gives "video".
std::string video_stem(const std::filesystem::path& video);
// race.mp4 → race.picture.mp4; race → race.picture.
std::filesystem::path picture_path(const std::filesystem::path& video);
// race.mp4 → race_frames.
std::filesystem::path frames_folder(const std::filesystem::path& video);
// The path with its extension replaced (race.mp4 with "sound.wav" → race.sound.wav).
std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension);
// race.mp4 → race.unfinished.mp4 (the extension kept: ffmpeg chooses the container by it).
std::filesystem::path unfinished_path(const std::filesystem::path& video);
// The video, the picture file, the sound file, the frames folder, the unfinished video.
inline constexpr std::size_t render_path_count = 5;
using RenderPaths = std::array<std::filesystem::path, render_path_count>;
RenderPaths render_paths(const std::filesystem::path& video);

}  // namespace zelk::video
