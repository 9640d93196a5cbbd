/*
 * Has ffmpeg decode an AVI given as bytes and returns the raw planes of its frames, one frame
 * after another with no header, passing both through files in the caller's folder.
 */
#include <fstream>
#include <iterator>

#include "zelk/demo/files/indeo4_films.hpp"
#include "zelk/demo/files/mpeg_audio_tools.hpp"

namespace zelk::test {

std::optional<std::vector<std::uint8_t>> ffmpeg_yuv410_planes(const std::string& folder,
                                                              const std::vector<std::uint8_t>& avi) {
    const std::string in = folder + "/film.avi", out = folder + "/film.yuv";
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(avi.data()), static_cast<std::streamsize>(avi.size()));
    }
    // Passthrough keeps ffmpeg from repeating or dropping frames to even out the rate.
    if (!run_quiet_tool({"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-y", "-i", in, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
                         "yuv410p", out}))
        return std::nullopt;
    std::ifstream file(out, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

}  // namespace zelk::test
