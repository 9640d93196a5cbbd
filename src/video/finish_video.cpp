/*
 * Brings a render whose frames are over to its end, leaving either the result in place or, after a
 * failed encoder or a damaged picture, removing the files the render noted. finish_when_frames_end
 * hands the capture's state to a background thread and keeps that thread and its code in a locked
 * static; finish_video collects them, or does the same work on the calling thread when there was
 * no early finish. Both go through finish_capture, which ends the writer first, then joins the
 * sound while the picture is being checked, and renames the result onto the video's name last.
 */
#include "video/finish_video.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "video/capture/capture_state.hpp"
#include "video/encoder/child_process.hpp"
#include "video/made_files.hpp"
#include "video/render_paths.hpp"
#include "video/render_reports.hpp"
#include "video/video_log.hpp"
#include "video/video_threads.hpp"
#include "video/write_all.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::video {

namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t millis_between(Clock::time_point from, Clock::time_point to) {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

// Little-endian, lowest byte first, as WAV requires: 176400 (0x0002B110) is stored as 10 B1 02 00.
// The vector must already reach past at + 3, since nothing is appended.
void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void log_timings(std::uint32_t frames, Clock::time_point started, Clock::time_point drawn, Clock::time_point ended) {
    // Both spans are raised to at least a millisecond, so that the frame rates below never divide
    // by zero.
    const double d = std::max(std::chrono::duration<double>(drawn - started).count(), 0.001);
    const double e = std::max(std::chrono::duration<double>(ended - started).count(), 0.001);
    const CaptureTimes& times = capture_times();
    // The counters are kept in microseconds and are brought to milliseconds here, the unit of
    // d_ms.
    const std::uint64_t read_back = times.read_back.load() / 1000, copy = times.copy.load() / 1000,
                        hand_off = times.hand_off.load() / 1000, sound = times.sound.load() / 1000;
    const auto d_ms = static_cast<std::int64_t>(d * 1000);
    // What the measured parts leave over counts as simulation and drawing: of 10000 ms with 2000,
    // 500, 1500 and 300 measured, 5700 remain. Should the parts add up to more than the drawing
    // time, 0 is shown.
    const std::int64_t rest =
        std::max<std::int64_t>(d_ms - static_cast<std::int64_t>(read_back + copy + hand_off + sound), 0);
    log_video(fmt::format("{} frames: {:.1f} a second while drawing ({} ms), {:.1f} a second to the end of the "
                          "encoding ({} ms); of the drawing time {} ms read back from the card, {} ms copied, {} ms "
                          "waiting for the encoder, {} ms sound, {} ms simulation and drawing",
                          frames, frames / d, d_ms, frames / e, static_cast<std::int64_t>(e * 1000), read_back, copy,
                          hand_off, sound, rest));
}

// Seeks to 0 and writes the head; false on an error (the file is closed either way).
bool write_sound_head(SoundFile& file, std::uint64_t samples) {
    // The head holds the data's size, so it can be written only now that the number of samples is
    // known.
    const std::vector<std::uint8_t> head = wav_head(samples);
    std::optional<std::string> failed;
    if (::lseek(file.descriptor, 0, SEEK_SET) != 0) failed = std::strerror(errno);
    if (!failed) failed = write_all_bytes(file.descriptor, head);
    // The descriptor is closed even after a failed seek or write. An error from close counts too,
    // because a write error may only surface there, but it does not replace an earlier reason.
    if (::close(file.descriptor) != 0 && !failed) failed = std::strerror(errno);
    const bool written = !failed;
    file.descriptor = -1;
    if (written) {
        log_video(fmt::format("{}: {:.2f} s of sound", file.path.string(), static_cast<double>(samples) / 44100.0));
    } else {
        log_video(fmt::format("{}: {}; the video has no sound", file.path.string(), *failed));
    }
    return written;
}

// Runs the join of the picture and the sound into the unfinished video (the audio codec chosen by
// the video's own name); true when it succeeded.
bool run_join(const std::filesystem::path& video, const std::filesystem::path& picture,
              const std::filesystem::path& sound, EncoderProbe probe) {
    // Only the listed audio encoders matter here; join_audio_args picks between them by the
    // video's extension.
    const bool opus = probe_opus_byte(probe) == opus_found, aac = (probe & probe_aac) != 0;
    const std::filesystem::path joined = unfinished_path(video);
    // Input 0 gives the picture and input 1 the sound. The picture stream is copied, not encoded
    // again, so the join costs little time and no quality.
    std::vector<std::string> arguments{"-hide_banner", "-loglevel", "error", "-y",
                                       "-i", std::filesystem::absolute(picture).string(),
                                       "-i", std::filesystem::absolute(sound).string(),
                                       "-map", "0:v", "-map", "1:a", "-c:v", "copy"};
    arguments = append_args(std::move(arguments), join_audio_args(video, aac, opus));
    arguments.push_back(std::filesystem::absolute(joined).string());
    // Noted before ffmpeg runs, so that a half-written join can also be removed by
    // remove_made_files.
    note_made_file(joined);
    const auto start = Clock::now();
    auto ran = run_child({"ffmpeg", std::move(arguments)});
    log_video(fmt::format("the sound joined in {} ms", millis_between(start, Clock::now())));
    return ran && status_succeeded(ran->status);
}

// The whole video renamed onto the video's name, which until now kept what was there before.
void put_in_place(const std::filesystem::path& whole, const std::filesystem::path& video) {
    // The rename replaces a file of that name in one step. If it fails, the finished video is kept
    // under its side name and the video's own name is not noted as made by this render.
    std::error_code error;
    std::filesystem::rename(whole, video, error);
    if (error) {
        log_video(fmt::format("{}: {}; the video stays as {}", video.string(), error.message(), whole.string()));
        return;
    }
    note_made_file(video);
}

// Once the picture is known to be sound: a joined video takes the video's name and the picture
// goes; a failed join, or a sound that was lost, puts the picture there instead, without sound;
// a video encoded with no sound to join is put there as it is.
void settle_video(const std::filesystem::path& video, const std::optional<std::filesystem::path>& picture,
                  bool joined) {
    std::error_code ignored;
    const std::filesystem::path unfinished = unfinished_path(video);
    // With no separate picture, the unfinished file is the encoder's own output and already whole.
    if (!picture) {
        put_in_place(unfinished, video);
        return;
    }
    if (joined) {
        put_in_place(unfinished, video);
        std::filesystem::remove(*picture, ignored);
        log_video(fmt::format("{}: picture and sound joined", video.string()));
        return;
    }
    log_video("the sound could not be joined; the video has no sound");
    report_problem("sound", "");
    // A failed join may have left part of a file here; it goes before the picture takes the
    // video's name.
    std::filesystem::remove(unfinished, ignored);
    put_in_place(*picture, video);
}

}  // namespace

std::vector<std::uint8_t> wav_head(std::uint64_t sample_frames) {
    std::vector<std::uint8_t> head(44, 0);
    // A sample frame is 4 bytes, two channels of 2 bytes each. One second, 44100 frames, gives a
    // data size of 176400.
    const auto data = static_cast<std::uint32_t>(4 * sample_frames);
    std::memcpy(head.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 bytes of head plus the data, so
    // 176436 for one second.
    put_u32(head, 4, data + 36);
    std::memcpy(head.data() + 8, "WAVEfmt ", 8);
    // The format block: 16 bytes long, type 1 (PCM), 2 channels, the sample rate, the bytes a
    // second (44100 * 4), the bytes in a sample frame and the bits in a sample.
    put_u32(head, 16, 16);
    put_u16(head, 20, 1);
    put_u16(head, 22, 2);
    put_u32(head, 24, 44100);
    put_u32(head, 28, 176400);
    put_u16(head, 32, 4);
    put_u16(head, 34, 16);
    std::memcpy(head.data() + 36, "data", 4);
    put_u32(head, 40, data);
    return head;
}

std::vector<std::string> join_audio_args(const std::filesystem::path& video, bool aac, bool opus) {
    std::string extension = video.extension().string();
    // Lower case makes "RACE.WEBM" count as WebM. The unsigned char parameter matters, as
    // std::tolower is undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // WebM does not take AAC, so without libopus the list stays empty even when aac is there, and
    // ffmpeg is left to its own default.
    if (extension == ".webm") {
        if (opus) return {"-c:a", "libopus", "-b:a", "160k"};
        return {};
    }
    if (aac) return {"-c:a", "aac", "-b:a", "192k"};
    return {};
}

std::optional<std::string> check_picture(const std::filesystem::path& file) {
    // The null output decodes the whole file and writes nothing. At log level "error" a good file
    // prints nothing, so whatever arrives on standard error is taken as damage.
    ChildCommand command{"ffmpeg", {"-hide_banner", "-loglevel", "error", "-i", std::filesystem::absolute(file).string(),
                                    "-f", "null", "-"}};
    command.errors = ChildStream::Pipe;
    const auto start = Clock::now();
    auto started = start_child(command);
    if (!started) {
        log_video("the picture could not be checked");
        return std::nullopt;
    }
    Child child = *started;
    close_end(child.output);
    // Read to the end before waiting: a child with much to report would block on a full pipe and
    // never exit.
    const std::string errors = read_to_end(child.errors);
    const auto ended = wait_for_child(child);
    log_video(fmt::format("the picture checked in {} ms", millis_between(start, Clock::now())));
    // The first message is the reason given, ahead of the exit status, which is looked at only
    // when ffmpeg printed nothing.
    if (!errors.empty()) return std::string(text::trim(first_line(errors)));
    if (ended && !status_succeeded(*ended)) return fmt::format("the check ended with {}", status_text(*ended));
    return std::nullopt;
}

namespace {

// The finish of a render whose frames are over, begun at once on a thread of its own while the
// program goes on to its end, and the code it ends with.
struct EarlyFinish {
    std::mutex lock;
    std::thread thread;
    std::shared_ptr<std::atomic<std::uint8_t>> code;
    // A program that ends by another road leaves the thread to end with it.
    ~EarlyFinish() {
        // Destroying a joinable std::thread calls std::terminate, hence the detach.
        if (thread.joinable()) thread.detach();
    }
};
EarlyFinish& early_finish() {
    static EarlyFinish finish;
    return finish;
}

// Drains and ends the writer, then puts the video together and in place; the code as
// finish_video gives it.
std::uint8_t finish_capture(CaptureState& state) {
    // Taken before the writer is drained, so that the drawing time leaves out the frames still
    // waiting to be encoded.
    const auto drawn = Clock::now();
    // The sender is closed before the join: the writer drains what is queued and ends once no more
    // can come. The frame count is read after the join, when it is final.
    state.sender->close_sender();
    join_video_thread(state.writer);
    const std::uint32_t frames = state.written->load();
    logfile::write_program_line(fmt::format("video: {} frames written", frames));
    const auto request = run_entry::render_job();
    if (state.encoder_failed && state.encoder_failed->load()) {
        // What the encoder left is not the whole race: nothing of it stays under the video's name.
        if (state.sound_file) ::close(state.sound_file->descriptor);
        if (request) remove_made_files(render_paths(request->out));
        log_video(fmt::format("the encoder failed after {} frames; {} is not written", frames,
                              request ? request->out : std::string("the video")));
        return 1;
    }
    log_timings(frames, state.started, drawn, Clock::now());
    // Progress shows 100.0 with the word "finishing" while the check, the join and the rename are
    // still to come.
    if (const auto progress = progress_path()) {
        write_progress_line(*progress, fmt::format("100.0 {} finishing\n", frames));
    }
    // The check thread writes into damage by reference, so it has to be joined before damage is
    // read and before this function returns; no return may be put between its start and that join.
    std::optional<std::string> damage;
    std::thread check;
    if (state.sink.check) {
        check = start_video_thread("picture check", [&damage, file = *state.sink.check] {
            damage = check_picture(file);
        });
    }
    bool sound = false;
    std::filesystem::path sound_path;
    if (state.sound_file) {
        sound_path = state.sound_file->path;
        sound = write_sound_head(*state.sound_file, state.sound_samples);
    }
    // Without an ffmpeg that could be run there is no join to try.
    const bool found_ffmpeg = probe_opus_byte(state.sink.probe) != no_ffmpeg;
    const bool encoded = request && state.sink.mode == SinkMode::Ffmpeg;
    const bool joining = encoded && state.sink.picture && found_ffmpeg;
    // A sound whose head could not be written skips the join and leaves joined false, so
    // settle_video puts the silent picture in place.
    const bool joined = joining && sound && run_join(request->out, *state.sink.picture, sound_path, state.sink.probe);
    join_video_thread(check);
    // The sound file goes once a join was tried, even a failed one. With PNG files joining is
    // false, and the sound stays beside the pictures.
    if (joining && sound) {
        std::error_code ignored;
        std::filesystem::remove(sound_path, ignored);
    }
    // Decided before settle_video, while nothing has yet been renamed onto the video's name.
    if (damage && request) {
        log_video(fmt::format("the hardware encoder's picture is damaged ({}); the video is removed", *damage));
        remove_made_files(render_paths(request->out));
        return 1;
    }
    // A lost sound is reported by settle_video but does not change the code, which stays 0.
    if (encoded) settle_video(request->out, joining ? state.sink.picture : std::nullopt, joined);
    return 0;
}

}  // namespace

void finish_when_frames_end() {
    std::optional<CaptureState> taken = end_capture();
    if (!taken) return;
    auto code = std::make_shared<std::atomic<std::uint8_t>>(0);
    // The lambda holds its own share of the state and the code, so both outlive this call.
    auto state = std::make_shared<CaptureState>(std::move(*taken));
    std::thread thread = start_video_thread("video finish", [state, code] { code->store(finish_capture(*state)); });
    EarlyFinish& finish = early_finish();
    std::lock_guard guard(finish.lock);
    // The slot must hold no joinable thread at this point, since assigning over one calls
    // std::terminate; finish_video empties it by moving the thread out.
    finish.thread = std::move(thread);
    finish.code = std::move(code);
}

std::uint8_t finish_video() {
    std::thread early;
    std::shared_ptr<std::atomic<std::uint8_t>> early_code;
    {
        EarlyFinish& finish = early_finish();
        std::lock_guard guard(finish.lock);
        early = std::move(finish.thread);
        early_code = std::move(finish.code);
    }
    // The code pointer tells whether an early finish was begun. It was moved out above, so a
    // second call finds none and turns to take_capture.
    if (early_code) {
        // Joined outside the lock, and before the code is loaded, which holds its starting 0 until
        // the thread stores the result.
        join_video_thread(early);
        reopen_capture();
        return early_code->load();
    }
    // The SDL GPU backend's waiting transfer is never made on this platform: there is no last
    // frame to read back.
    std::optional<CaptureState> taken = take_capture();
    if (!taken) {
        if (run_entry::rendering()) logfile::write_program_line("video: no frame was drawn; nothing written");
        return 0;
    }
    return finish_capture(*taken);
}

}  // namespace zelk::video
