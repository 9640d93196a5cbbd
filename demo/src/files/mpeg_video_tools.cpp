/*
 * Builds short MPEG films with ffmpeg and decodes films to raw planar frames, using the audio
 * tools' helpers to run the program and to move bytes through files. A recipe supplies the
 * sources, the encoder's options and the container format. Both directions use fixed file names in
 * the caller's folder and give an empty optional when the tool fails.
 */
#include "zelk/demo/files/mpeg_video_tools.hpp"

#include "zelk/demo/files/mpeg_audio_tools.hpp"

namespace zelk::test {

MpegFilmRecipe mpeg_film_with(std::vector<std::string> more_video) {
    MpegFilmRecipe recipe;
    // The extra options go after the recipe's own, since ffmpeg lets the last of a repeated option
    // win.
    recipe.video.insert(recipe.video.end(), more_video.begin(), more_video.end());
    return recipe;
}

std::optional<std::vector<std::uint8_t>> ffmpeg_mpeg_film(const std::filesystem::path& folder,
                                                          const MpegFilmRecipe& recipe) {
    const auto out = folder / "film.mpg";
    // ffmpeg applies options to the next file named, so the order matters: both inputs come first,
    // then the encoding options, and the output's path last.
    std::vector<std::string> argv = {"/usr/bin/ffmpeg", "-nostdin", "-v",         "error", "-y", "-f",
                                     "lavfi",           "-i",       recipe.source};
    if (recipe.sound) argv.insert(argv.end(), {"-f", "lavfi", "-i", recipe.sound_source});
    argv.insert(argv.end(), recipe.video.begin(), recipe.video.end());
    if (recipe.sound) argv.insert(argv.end(), {"-c:a", "mp2", "-ac", "2"});
    // One encoding thread: with more, the encoder's bytes depend on how many processors the
    // process may use, and a film cut in half is cut at another place on another machine.
    argv.insert(argv.end(), {"-threads", "1", "-f", recipe.format, out.string()});
    if (!run_mpeg_tool(argv)) return std::nullopt;
    return read_mpeg_file(out);
}

std::optional<std::vector<YuvFrame>> ffmpeg_decode_mpeg_video(const std::filesystem::path& folder,
                                                              const std::vector<std::uint8_t>& film,
                                                              std::uint32_t width, std::uint32_t height) {
    const auto in = folder / "decode.mpg";
    const auto out = folder / "decoded.yuv";
    write_mpeg_file(in, film);
    // The plain inverse transform, no processor extensions and bit-exact mode keep the decoded
    // pixels the same from one processor to another. Passthrough writes each decoded frame once,
    // with none repeated or dropped to hold a frame rate.
    if (!run_mpeg_tool({"/usr/bin/ffmpeg", "-nostdin",  "-v",      "error",     "-y",          "-idct",
                        "simple",          "-cpuflags", "0",       "-flags",    "+bitexact",   "-i",
                        in.string(),       "-map",      "0:v",     "-fps_mode", "passthrough", "-f",
                        "rawvideo",        "-pix_fmt",  "yuv420p", out.string()}))
        return std::nullopt;
    const auto bytes = read_mpeg_file(out);
    if (!bytes) return std::nullopt;
    const std::size_t luma = std::size_t{width} * height;
    // Chroma planes are halved both ways, rounding up. At 176 by 144, luma is 25,344 bytes and
    // each chroma plane 88 * 72 = 6,336, so a frame takes 38,016.
    const std::size_t chroma = std::size_t{(width + 1) / 2} * ((height + 1) / 2);
    const std::size_t frame = luma + 2 * chroma;
    std::vector<YuvFrame> frames;
    // The raw output has no header, so the caller's width and height alone decide where frames are
    // split; an incomplete frame at the end is left out.
    for (std::size_t at = 0; at + frame <= bytes->size(); at += frame) {
        const auto begin = bytes->begin() + static_cast<std::ptrdiff_t>(at);
        frames.push_back(
            {{begin, begin + static_cast<std::ptrdiff_t>(luma)},
             {begin + static_cast<std::ptrdiff_t>(luma), begin + static_cast<std::ptrdiff_t>(luma + chroma)},
             {begin + static_cast<std::ptrdiff_t>(luma + chroma),
              begin + static_cast<std::ptrdiff_t>(frame)}});
    }
    return frames;
}

}  // namespace zelk::test
