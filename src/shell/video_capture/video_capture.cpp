#include "shell/video_capture/video_capture.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "fatal/refuse.hpp"
#include "video/encoder.hpp"
#include "video/offline_mix.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::shell {

namespace {

using Clock = std::chrono::steady_clock;
using Buffer = std::vector<std::uint8_t>;

constexpr std::size_t wav_header_bytes = 44;
constexpr auto progress_gap = std::chrono::milliseconds(500);

std::uint64_t micros_since(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

void log_video(std::string_view text) {
    logfile::write_program_line(fmt::format("video: {}", text));
}

std::atomic<bool> frame_asked{false};

// Buffers go round between the frame and the writer so that a frame normally allocates nothing.
struct FreeList {
    std::mutex lock;
    std::vector<Buffer> buffers;
};
FreeList& free_list() {
    static FreeList list;
    return list;
}
Buffer take_buffer() {
    FreeList& list = free_list();
    std::lock_guard guard(list.lock);
    if (list.buffers.empty()) return {};
    Buffer taken = std::move(list.buffers.back());
    list.buffers.pop_back();
    return taken;
}
void give_back(Buffer buffer) {
    FreeList& list = free_list();
    std::lock_guard guard(list.lock);
    list.buffers.push_back(std::move(buffer));
}

struct WriterJob {
    Buffer pixels;
    std::uint32_t width = 0, height = 0;
};

// The writer thread's channel; a none job ends the thread.
struct Channel {
    std::mutex lock;
    std::condition_variable woken;
    std::deque<std::optional<WriterJob>> jobs;
    void send(std::optional<WriterJob> job) {
        {
            std::lock_guard guard(lock);
            jobs.push_back(std::move(job));
        }
        woken.notify_one();
    }
    std::optional<WriterJob> receive() {
        std::unique_lock guard(lock);
        woken.wait(guard, [&] { return !jobs.empty(); });
        auto job = std::move(jobs.front());
        jobs.pop_front();
        return job;
    }
};

void writer_body(std::shared_ptr<video::Encoder> encoder, std::shared_ptr<Channel> channel) {
    bool failed = false;
    while (auto job = channel->receive()) {
        if (!failed) {
            if (auto written = video::write_nv12_frame(*encoder, job->pixels, job->width, job->height);
                !written) {
                log_video(fmt::format("the frames stop here: {}", written.error().text));
                failed = true;
            }
        }
        give_back(std::move(job->pixels));
    }
}

struct SoundFile {
    int descriptor = -1;
    std::string path;
};

struct VideoWriterState {
    std::mutex lock;
    bool started = false;
    std::shared_ptr<video::Encoder> encoder;
    std::shared_ptr<Channel> channel;
    std::thread writer;
    std::optional<SoundFile> sound_file;
    std::uint64_t frames_sent = 0;
    std::uint64_t sound_written = 0;
    std::uint64_t sound_taken = 0;
    std::uint32_t width = 0, height = 0;
    bool gpu = false;
    Clock::time_point started_at{};
    VideoStats stats;
};
VideoWriterState& writer_state() {
    static VideoWriterState state;
    return state;
}

struct ReplayPlace {
    std::mutex lock;
    std::int64_t current = 0, first = 0, last = 0;
};
ReplayPlace& replay_place() {
    static ReplayPlace place;
    return place;
}

struct ProgressFile {
    std::mutex lock;
    std::optional<Clock::time_point> last_write;
};
ProgressFile& progress_file() {
    static ProgressFile file;
    return file;
}

bool write_all(int descriptor, const void* bytes, std::size_t length, std::string& error) {
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t wrote = ::write(descriptor, at, length);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            error = wrote < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        at += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

std::optional<SoundFile> open_sound_file(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::string error;
    if (descriptor < 0) {
        error = std::strerror(errno);
    } else {
        const std::uint8_t header[wav_header_bytes] = {};
        if (write_all(descriptor, header, sizeof header, error)) return SoundFile{descriptor, path};
        ::close(descriptor);
    }
    log_video(fmt::format("{}: {}; no sound", path, error));
    return std::nullopt;
}

std::optional<std::string> sound_path(const Result<video::EncoderStart>& start,
                                      const std::string& video_path) {
    if (start && start->sound_folder) {
        std::error_code ignored;
        std::filesystem::create_directories(*start->sound_folder, ignored);
        return (std::filesystem::path(*start->sound_folder) / "audio.wav").string();
    }
    if (!start) return std::nullopt;
    return (std::filesystem::path(video_path).parent_path() / "sound.wav").string();
}

void start_video(VideoWriterState& state, const run_entry::RenderJob& job, std::uint32_t width,
                 std::uint32_t height) {
    const video::EncoderSettings settings{job.out, job.fps, job.encoder, job.quality};
    auto start = video::open_ffmpeg(settings, width, height, false);
    if (!start) log_video(start.error().text);
    if (job.sound) {
        if (auto path = sound_path(start, job.out)) state.sound_file = open_sound_file(*path);
    }
    state.channel = std::make_shared<Channel>();
    if (start && start->encoder) {
        state.encoder = std::move(start->encoder);
        try {
            state.writer = std::thread(writer_body, state.encoder, state.channel);
        } catch (const std::system_error& failure) {
            fatal::refuse("the video writer thread", failure.what());
        }
    }
    state.started = true;
    state.width = width;
    state.height = height;
    state.gpu = false;
    state.started_at = Clock::now();
    state.frames_sent = 1;
}

void close_sound(VideoWriterState& state) {
    if (state.sound_file) ::close(state.sound_file->descriptor);
    state.sound_file.reset();
}

// The frame's share of the sound: the sound file keeps pace with the frames sent; without sound
// the mix is still taken and dropped so that the sound engine keeps the video's pace.
void take_sound(VideoWriterState& state, const run_entry::RenderJob& job) {
    const std::uint64_t fps = std::max<std::uint32_t>(job.fps, 1);
    const std::uint64_t target = state.frames_sent * audio::video_sample_rate / fps;
    if (state.sound_file) {
        if (target <= state.sound_written) return;
        const std::uint64_t frames = target - state.sound_written;
        const auto samples = audio::mix_offline(frames);
        std::vector<std::uint8_t> bytes(frames * 4, 0);
        for (std::size_t i = 0; i < frames * 2 && i < samples.size(); ++i) {
            const auto word = static_cast<std::uint16_t>(samples[i]);
            bytes[i * 2] = static_cast<std::uint8_t>(word & 0xFF);
            bytes[i * 2 + 1] = static_cast<std::uint8_t>(word >> 8);
        }
        std::string error;
        if (!write_all(state.sound_file->descriptor, bytes.data(), bytes.size(), error)) {
            log_video(fmt::format("{}: {}; the sound stops here", state.sound_file->path, error));
            close_sound(state);
            return;
        }
        state.sound_written += frames;
    } else if (!job.sound) {
        if (target > state.sound_taken) audio::mix_offline(target - state.sound_taken);
        state.sound_taken = std::max(state.sound_taken, target);
    }
}

void write_progress(std::uint64_t frames_sent) {
    const char* path = std::getenv("ZELK_RENDER_PROGRESS");
    if (path == nullptr || *path == '\0') return;
    ProgressFile& file = progress_file();
    std::lock_guard guard(file.lock);
    const auto now = Clock::now();
    if (file.last_write && now - *file.last_write < progress_gap) return;
    double done = 0, total = 1;
    {
        ReplayPlace& place = replay_place();
        std::lock_guard place_guard(place.lock);
        done = static_cast<double>(std::max<std::int64_t>(place.current - place.first, 0));
        total = static_cast<double>(std::max<std::int64_t>(place.last - place.first, 1));
    }
    const std::string line = fmt::format("{:.1f} {}\n", std::min(done / total, 1.0) * 100.0, frames_sent);
    const std::string fresh = std::string(path) + ".new";
    const int descriptor = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        std::string ignored;
        const bool written = write_all(descriptor, line.data(), line.size(), ignored);
        ::close(descriptor);
        if (written) std::rename(fresh.c_str(), path);
    }
    file.last_write = now;
}

}  // namespace

void request_video_frame() {
    frame_asked.store(true);
}
bool video_frame_requested() {
    return frame_asked.load();
}

void set_replay_place(std::int64_t current, std::int64_t first, std::int64_t last) {
    ReplayPlace& place = replay_place();
    std::lock_guard guard(place.lock);
    place.current = current;
    place.first = first;
    place.last = last;
}

CapturedFrame capture_frame_pixels(const std::optional<ScreenPicture>& screen) {
    CapturedFrame frame;
    if (!run_entry::rendering() || !frame_asked.load()) return frame;
    frame.captured = true;
    const auto start = Clock::now();
    if (screen) {
        const auto copy_start = Clock::now();
        Buffer buffer = take_buffer();
        buffer.assign(screen->pixels.begin(), screen->pixels.end());
        frame.copy = std::move(buffer);
        std::lock_guard guard(writer_state().lock);
        writer_state().stats.copy_us += micros_since(copy_start);
    }
    std::lock_guard guard(writer_state().lock);
    writer_state().stats.read_back_us += micros_since(start);
    return frame;
}

void send_frame_to_video(CapturedFrame frame, std::uint32_t width, std::uint32_t height) {
    if (!frame.captured) return;
    const auto start = Clock::now();
    frame_asked.store(false);
    const auto job = run_entry::render_job();
    std::uint64_t frames_sent = 0;
    if (job) {
        VideoWriterState& state = writer_state();
        std::lock_guard guard(state.lock);
        if (!state.started) {
            start_video(state, *job, width, height);
        } else {
            ++state.frames_sent;
        }
        if (frame.copy) {
            if (state.writer.joinable()) {
                state.channel->send(WriterJob{std::move(*frame.copy), width, height});
            } else {
                give_back(std::move(*frame.copy));
            }
        }
        take_sound(state, *job);
        frames_sent = state.frames_sent;
        state.stats.hand_over_us += micros_since(start);
    }
    write_progress(frames_sent);
}

VideoCounts video_counts() {
    VideoWriterState& state = writer_state();
    std::lock_guard guard(state.lock);
    return {state.started, state.frames_sent, state.sound_written, state.sound_taken};
}

VideoStats video_stats() {
    std::lock_guard guard(writer_state().lock);
    return writer_state().stats;
}

void end_video_capture() {
    VideoWriterState& state = writer_state();
    std::lock_guard guard(state.lock);
    if (state.writer.joinable()) {
        state.channel->send(std::nullopt);
        state.writer.join();
    }
    if (state.encoder) state.encoder->close();
    close_sound(state);
    state.encoder.reset();
    state.channel.reset();
    state.started = false;
    state.frames_sent = state.sound_written = state.sound_taken = 0;
    frame_asked.store(false);
    std::lock_guard progress_guard(progress_file().lock);
    progress_file().last_write.reset();
}

}  // namespace zelk::shell
