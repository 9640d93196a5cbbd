/*
 * Feeds a render's frames to a writer thread, its mixed sound to a WAV file and its position to a
 * progress file. capture_frame drives this: the first call of a render builds a CaptureState in
 * one shared slot, and later calls add to it until take_capture or end_capture moves it out. The
 * slot, the buffer pool, the progress time, the play position and the sound sync each have a mutex
 * of their own. A sound failure leaves the video running.
 */
#include "video/capture/capture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "video/capture/capture_state.hpp"
#include "video/encoder/encoder_findings.hpp"
#include "video/capture/frame_writer.hpp"
#include "video/made_files.hpp"
#include "video/capture/nv12.hpp"
#include "video/offline_mix.hpp"
#include "video/render_paths.hpp"
#include "video/render_reports.hpp"
#include "video/video_log.hpp"
#include "video/video_threads.hpp"
#include "video/write_all.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::video {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t wav_head_bytes = 44;
constexpr auto progress_gap = std::chrono::milliseconds(500);

std::uint64_t micros_from(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

struct CaptureSlot {
    std::mutex lock;
    std::optional<CaptureState> state;
    bool ended = false;  // the render's frames are over: none is captured any more
};
CaptureSlot& capture_slot() {
    static CaptureSlot slot;
    return slot;
}

struct FramePool {
    std::mutex lock;
    std::vector<FrameBuffer> spare;
};
FramePool& frame_pool() {
    static FramePool pool;
    return pool;
}

struct ProgressTime {
    std::mutex lock;
    std::optional<Clock::time_point> last;
    std::function<Clock::time_point()> clock;
};
ProgressTime& progress_time() {
    static ProgressTime time;
    return time;
}

struct PlayPlace {
    std::mutex lock;
    std::int64_t current = 0, first = 0, stop = 0;
};
PlayPlace& play_place() {
    static PlayPlace place;
    return place;
}

std::atomic<bool (*)()> nv12_frames_test{nullptr};

std::mutex sound_sync_lock;
std::function<void()> sound_sync;

// Leaves 44 zero bytes at the start, so the samples begin at byte 44. Any failure is logged and
// gives none, and the capture then runs without sound.
std::optional<SoundFile> open_capture_sound(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::optional<std::string> failed;
    if (descriptor < 0) {
        failed = std::strerror(errno);
    } else {
        note_made_file(path);
        const std::uint8_t head[wav_head_bytes] = {};
        failed = write_all_bytes(descriptor, head);
        if (!failed) return SoundFile{descriptor, path};
        ::close(descriptor);
    }
    log_video(fmt::format("{}: {}; no sound", path.string(), *failed));
    return std::nullopt;
}

SinkSettings sink_settings(const run_entry::RenderJob& request) {
    return {request.out, request.fps, request.sound, request.encoder == 1, request.quality};
}

CaptureState start_capture(const run_entry::RenderJob& request, std::uint32_t width, std::uint32_t height) {
    CaptureState state;
    const auto nv12_test = nv12_frames_test.load();
    state.nv12 = nv12_test != nullptr && nv12_test();
    const SinkSettings settings = sink_settings(request);
    state.sink = open_ffmpeg(settings, width, height, state.nv12);
    const bool png = state.sink.mode == SinkMode::PngFiles;
    if (request.sound) {
        std::optional<std::filesystem::path> path;
        if (png) {
            // The sound file is opened before the writer thread starts, so the folder it lies in
            // has to be made here already.
            if (const std::error_code error = make_noted_folders(state.sink.folder)) {
                log_video(fmt::format("{}: {}; no sound", state.sink.folder.string(), error.message()));
            } else {
                path = state.sink.folder / "audio.wav";
            }
        } else if (state.sink.picture) {
            path = with_extension(request.out, "sound.wav");
        }
        if (path) state.sound_file = open_capture_sound(*path);
    }
    state.sender = std::make_shared<FrameChannel>();
    state.written = std::make_shared<std::atomic<std::uint32_t>>(0);
    state.encoder_failed = std::make_shared<std::atomic<bool>>(false);
    WriterJob job{state.sender, png, state.sink.folder, png ? Child{} : state.sink.child, width, height};
    state.sink.child.input = state.sink.child.errors = -1;  // the writer owns the pipes now
    // written and encoder_failed keep 0 and false until run_video_writer has returned, so they
    // tell the outcome only after the thread is joined.
    state.writer = start_video_thread("video writer", [job = std::move(job), written = state.written,
                                                        failed = state.encoder_failed]() mutable {
        const WriterResult result = run_video_writer(std::move(job));
        written->store(result.frames);
        failed->store(result.encoder_failed);
    });
    state.frames = 1;
    state.width = width;
    state.height = height;
    state.started = Clock::now();
    return state;
}

// A frame's form is told by its length alone: at 4 x 2 an NV12 frame has 12 bytes and a bgr0 frame
// 32, so only the latter is converted. send waits while the channel is full, and the callers hold
// the slot lock meanwhile, so the writer thread must not take that lock.
void hand_frame(CaptureState& state, FrameBuffer frame) {
    const auto start = Clock::now();
    if (state.nv12 && frame.size() != nv12_length(state.width, state.height)) {
        FrameBuffer converted = take_pool_buffer();
        bgr0_to_nv12(frame, state.width, state.height, converted);
        frame = std::move(converted);
    }
    if (!state.sender->send(frame)) logfile::write_program_line("video: the writer stopped; the frame is dropped");
    capture_times().hand_off.fetch_add(micros_from(start));
}

void capture_sound(CaptureState& state, const run_entry::RenderJob& request) {
    if (!state.sound_file || request.fps == 0) return;
    const auto start = Clock::now();
    {
        std::function<void()> sync;
        {
            // Copied under the lock and called outside it, so a sync that waits does not hold up
            // set_sound_sync.
            std::lock_guard guard(sound_sync_lock);
            sync = sound_sync;
        }
        if (sync) sync();
    }
    // The total due is worked out from the frame count, not added up per frame, so rounding does
    // not build up. With a rate of 44100 and 24 fps, frame 1 makes 1837 samples due and frame 2
    // makes 3675, so the calls mix 1837 and then 1838.
    const std::uint64_t due = state.frames * audio::video_sample_rate / request.fps;
    if (due > state.sound_samples) {
        const std::uint64_t count = due - state.sound_samples;
        const std::vector<std::int16_t> samples = audio::mix_offline(count);
        // Each sample is two 16-bit channels, 4 bytes, written low byte first as WAV wants; where
        // the mix gives fewer values than asked for, the zeros stay as silence.
        std::vector<std::uint8_t> bytes(count * 4, 0);
        for (std::size_t i = 0; i < count * 2 && i < samples.size(); ++i) {
            const auto word = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(word & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
        }
        if (auto failed = write_all_bytes(state.sound_file->descriptor, bytes)) {
            log_video(fmt::format("{}: {}; the sound stops here", state.sound_file->path.string(), *failed));
            ::close(state.sound_file->descriptor);
            state.sound_file.reset();
        } else {
            state.sound_samples += count;
        }
    }
    capture_times().sound.fetch_add(micros_from(start));
}

void write_capture_progress(std::uint64_t frames) {
    const auto path = progress_path();
    if (!path) return;
    {
        ProgressTime& time = progress_time();
        std::lock_guard guard(time.lock);
        // The clock is called with the lock held, so it must not call set_progress_clock. After a
        // write at 0 ms, a call at 499 ms is skipped and one at 500 ms writes.
        const auto now = time.clock ? time.clock() : Clock::now();
        if (time.last && now - *time.last < progress_gap) return;
        time.last = now;
    }
    std::int64_t current = 0, first = 0, stop = 0;
    {
        PlayPlace& place = play_place();
        std::lock_guard guard(place.lock);
        // Copied under one lock, so the three numbers come from the same set_play_place call; the
        // file is written after the lock is released.
        current = place.current, first = place.first, stop = place.stop;
    }
    write_progress_line(*path, progress_line(current, first, stop, frames));
}

}  // namespace

// The caller takes over the writer thread and the sound descriptor, and neither cleans up after
// itself: a std::thread still joinable when destroyed ends the program, and the writer goes on
// waiting for frames until the channel's sender is closed.
std::optional<CaptureState> take_capture() {
    CaptureSlot& slot = capture_slot();
    std::lock_guard guard(slot.lock);
    std::optional<CaptureState> taken = std::move(slot.state);
    // Moving from an optional leaves it engaged, so without the reset capture_running would still
    // say true.
    slot.state.reset();
    std::lock_guard progress_guard(progress_time().lock);
    // Lets the next capture write its progress at its first frame, without waiting out the gap.
    progress_time().last.reset();
    return taken;
}

std::optional<CaptureState> end_capture() {
    {
        CaptureSlot& slot = capture_slot();
        std::lock_guard guard(slot.lock);
        // Set before the capture is taken, so a frame shown between the two steps cannot start a
        // new one. The block ends first because take_capture locks the same mutex, which is not
        // recursive.
        slot.ended = true;
    }
    return take_capture();
}

void reopen_capture() {
    CaptureSlot& slot = capture_slot();
    std::lock_guard guard(slot.lock);
    slot.ended = false;
}

bool capture_running() {
    CaptureSlot& slot = capture_slot();
    std::lock_guard guard(slot.lock);
    return slot.state.has_value();
}

// A reused buffer keeps its old length and bytes, so the user must size and fill it.
FrameBuffer take_pool_buffer() {
    FramePool& pool = frame_pool();
    std::lock_guard guard(pool.lock);
    if (pool.spare.empty()) return {};
    FrameBuffer buffer = std::move(pool.spare.back());
    pool.spare.pop_back();
    return buffer;
}

void give_pool_buffer(FrameBuffer buffer) {
    FramePool& pool = frame_pool();
    std::lock_guard guard(pool.lock);
    if (pool.spare.size() < pool_most) pool.spare.push_back(std::move(buffer));
}

std::size_t pool_size() {
    FramePool& pool = frame_pool();
    std::lock_guard guard(pool.lock);
    return pool.spare.size();
}

CaptureTimes& capture_times() {
    static CaptureTimes times;
    return times;
}

void set_sound_sync(std::function<void()> sync) {
    std::lock_guard guard(sound_sync_lock);
    sound_sync = std::move(sync);
}

void set_nv12_frames_test(bool (*test)()) { nv12_frames_test.store(test); }

void set_progress_clock(std::function<Clock::time_point()> clock) {
    ProgressTime& time = progress_time();
    std::lock_guard guard(time.lock);
    time.clock = std::move(clock);
}

void set_play_place(std::int64_t current, std::int64_t first, std::int64_t stop) {
    PlayPlace& place = play_place();
    std::lock_guard guard(place.lock);
    place.current = current, place.first = first, place.stop = stop;
}

// Does nothing when no capture runs; it neither starts one nor counts a frame or its sound.
void write_nv12_frame(FrameBuffer frame) {
    CaptureSlot& slot = capture_slot();
    std::lock_guard guard(slot.lock);
    if (!slot.state) return;
    hand_frame(*slot.state, std::move(frame));
}

void find_encoders_early() {
    const auto request = run_entry::render_job();
    if (!request || !request->size) return;
    find_encoders_ahead(encoder_question(sink_settings(*request), request->size->first, request->size->second));
}

// One call counts as one frame of time, however many buffers it brings: even with none the count
// rises and the sound moves on. When nothing is captured, the buffers go back to the pool.
void capture_frame(std::uint32_t width, std::uint32_t height, std::vector<FrameBuffer> frames) {
    const auto request = run_entry::render_job();
    std::optional<std::uint64_t> captured;
    if (request) {
        CaptureSlot& slot = capture_slot();
        std::lock_guard guard(slot.lock);
        if (!slot.ended) {
            if (!slot.state) {
                slot.state = start_capture(*request, width, height);
            } else {
                ++slot.state->frames;
            }
            for (auto& frame : frames) hand_frame(*slot.state, std::move(frame));
            capture_sound(*slot.state, *request);
            captured = slot.state->frames;
        }
    }
    if (!captured) {
        for (auto& frame : frames) give_pool_buffer(std::move(frame));
        return;
    }
    write_capture_progress(*captured);
}

}  // namespace zelk::video
