/*
 * Turns captured 32-bit frames into NV12 pictures and feeds them to an ffmpeg child through a pipe
 * on its standard input. Opening goes through a replaceable opener kept under a lock; when none is
 * set, a child is spawned with a libx264 command line. The encoder object then owns the pipe's
 * write end and the process id. Pictures are written raw and back to back, so ffmpeg can tell them
 * apart only by the size and pixel format named at the start. Closing the pipe tells ffmpeg that
 * the video is complete.
 */
#include "video/encoder.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

extern char** environ;

namespace zelk::video {

namespace {

std::mutex opener_lock;
EncoderOpener opener;

class FfmpegChild final : public Encoder {
  public:
    FfmpegChild(pid_t child, int input) : child_(child), input_(input) {}
    ~FfmpegChild() override { close(); }

    // The pipe is a blocking one, so a slow ffmpeg holds the caller here. A picture is far larger
    // than one write may take, hence the loop that goes on from the bytes already sent; an
    // interrupted call is simply repeated.
    Status write_frame(std::span<const std::uint8_t> nv12) override {
        if (input_ < 0) return Error::recoverable("the encoder is closed");
        std::size_t done = 0;
        while (done < nv12.size()) {
            const ssize_t wrote = ::write(input_, nv12.data() + done, nv12.size() - done);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0)
                return Error::recoverable(fmt::format("the encoder stopped: {}", std::strerror(errno)));
            done += static_cast<std::size_t>(wrote);
        }
        return ok();
    }

    // The pipe must be closed before the wait: ffmpeg reads until end of input, so waiting first
    // would never return. Both members are set to -1, which lets the destructor call this again
    // after an explicit close.
    void close() override {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        if (child_ > 0) {
            int status = 0;
            while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
            }
        }
        child_ = -1;
    }

  private:
    pid_t child_;
    int input_;
};

Result<EncoderStart> spawn_ffmpeg(const EncoderSettings& settings, std::uint32_t width,
                                  std::uint32_t height) {
    // A closed encoder must give a write error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // A lower CRF means better quality: quality 2 gives 20, and anything above 3 is held to the
    // last entry, 17.
    const std::string crf =
        std::to_string(std::array<int, 4>{28, 23, 20, 17}[std::min<int>(settings.quality, 3)]);
    // Options before "-i" describe the raw input and those after it the output, so the two
    // "-pix_fmt" entries do not conflict. The size has bit 0 cleared exactly as nv12_of does it.
    std::vector<std::string> words{"ffmpeg",    "-y",
                                   "-loglevel", "error",
                                   "-f",        "rawvideo",
                                   "-pix_fmt",  "nv12",
                                   "-s",        fmt::format("{}x{}", width & ~1u, height & ~1u),
                                   "-r",        std::to_string(std::max<std::uint32_t>(settings.fps, 1)),
                                   "-i",        "-",
                                   "-c:v",      "libx264",
                                   "-crf",      crf,
                                   "-pix_fmt",  "yuv420p",
                                   settings.out};
    // These pointers lead into the strings of words, which must stay unchanged until the spawn;
    // the null ends the vector.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int ends[2];
    // Close-on-exec keeps the write end out of ffmpeg. If the child held a copy, it would never
    // see the end of its input. The duplicate made on descriptor 0 does not carry the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0) return Error::recoverable(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    pid_t child = 0;
    // The call returns the error number itself instead of setting errno. The parent's read end is
    // closed right after, so that once ffmpeg exits no reader is left and a write fails.
    const int failed = ::posix_spawnp(&child, "ffmpeg", &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (failed != 0) {
        ::close(ends[1]);
        return Error::recoverable(fmt::format("ffmpeg could not be started: {}", std::strerror(failed)));
    }
    return EncoderStart{std::make_unique<FfmpegChild>(child, ends[1]), std::nullopt};
}

std::uint8_t clamp_byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

void set_encoder_opener(EncoderOpener replacement) {
    std::lock_guard guard(opener_lock);
    opener = std::move(replacement);
}

Result<EncoderStart> open_ffmpeg(const EncoderSettings& settings, std::uint32_t width, std::uint32_t height,
                                 bool gpu) {
    // The opener is copied under the lock and called outside it, so a slow start holds up nobody
    // and an opener may itself call set_encoder_opener.
    EncoderOpener chosen;
    {
        std::lock_guard guard(opener_lock);
        chosen = opener;
    }
    if (chosen) return chosen(settings, width, height, gpu);
    return spawn_ffmpeg(settings, width, height);
}

std::vector<std::uint8_t> nv12_of(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                  std::uint32_t height) {
    const std::size_t w = width & ~1u, h = height & ~1u;
    // Full-size luma followed by half as many chroma bytes: 1921 x 1081 is cut to 1920 x 1080 and
    // takes 2073600 + 1036800 bytes. The fill of 128 is a plain grey picture, returned as it is
    // when too few pixels came in, so the stream still gets a picture of the right length.
    std::vector<std::uint8_t> out(w * h + w * h / 2, 128);
    if (pixels.size() < std::size_t{width} * height * 4) return out;
    // Rows are stepped by the uncut width; using w would skew the picture when the width is odd.
    auto at = [&](std::size_t x, std::size_t y) { return pixels.data() + (y * width + x) * 4; };
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            // Integer BT.601 in limited range: white gives (220 * 255 + 128) >> 8 = 219, plus 16
            // is 235, and black gives 16.
            out[y * w + x] = clamp_byte(((66 * p[2] + 129 * p[1] + 25 * p[0] + 128) >> 8) + 16);
        }
    }
    std::uint8_t* chroma = out.data() + w * h;
    for (std::size_t y = 0; y < h; y += 2) {
        for (std::size_t x = 0; x < w; x += 2) {
            int b = 0, g = 0, r = 0;
            // One chroma pair covers a 2 x 2 block. As w and h are even, x + 1 and y + 1 stay
            // inside the picture.
            for (const auto* p : {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)}) {
                b += p[0], g += p[1], r += p[2];
            }
            b /= 4, g /= 4, r /= 4;
            // U and V alternate, so a chroma row is w bytes long and there is one for every two
            // luma rows. Pure blue gives U = 112 + 128 = 240 and V = -18 + 128 = 110.
            chroma[(y / 2) * w + x] = clamp_byte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            chroma[(y / 2) * w + x + 1] = clamp_byte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
    return out;
}

Status write_nv12_frame(Encoder& encoder, std::span<const std::uint8_t> pixels, std::uint32_t width,
                        std::uint32_t height) {
    const auto picture = nv12_of(pixels, width, height);
    return encoder.write_frame(picture);
}

}  // namespace zelk::video
