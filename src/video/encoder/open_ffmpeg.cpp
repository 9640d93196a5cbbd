/*
 * Opens the sink a render writes its frames to: an ffmpeg child reading raw pictures from a pipe,
 * or numbered PNG files when ffmpeg is absent or does not start. The probe functions turn ffmpeg's
 * encoder list into bits, and test_encode tries a hardware encoder on a few generated frames.
 * open_ffmpeg asks for those findings, chooses hardware, then libx264, then the container's
 * default codec, and starts the child. The sink then carries the child and its pipe ends to the
 * caller.
 */
#include "video/encoder/open_ffmpeg.hpp"

#include <fmt/format.h>

#include <mutex>
#include <thread>

#include "video/encoder/encoder_findings.hpp"
#include "video/made_files.hpp"
#include "video/render_paths.hpp"
#include "video/render_reports.hpp"
#include "video/video_log.hpp"
#include "video/video_threads.hpp"

namespace zelk::video {

namespace {

std::mutex test_clock_lock;
TestClock test_clock;

// The clock is copied under the lock and called outside it, so a replacement clock may take its
// time or set another one.
std::chrono::steady_clock::time_point test_now() {
    TestClock chosen;
    {
        std::lock_guard guard(test_clock_lock);
        chosen = test_clock;
    }
    return chosen ? chosen() : std::chrono::steady_clock::now();
}

// Words on Unicode white space; only ASCII and the two-byte and three-byte spaces matter here.
std::vector<std::string_view> listing_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0, at = 0;
    // Gives the byte length of the space at i, or 0 for anything else. The length checks keep a
    // sequence cut off at the end of the text from being read past it; such bytes count as part of
    // a word.
    auto space_length = [&](std::size_t i) -> std::size_t {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
        if (c == 0xC2 && i + 1 < text.size() && (text[i + 1] == '\x85' || text[i + 1] == '\xA0')) return 2;
        if (c == 0xE2 && i + 2 < text.size()) {
            const auto b = static_cast<unsigned char>(text[i + 1]), d = static_cast<unsigned char>(text[i + 2]);
            if (b == 0x80 && (d <= 0x8A || d == 0xA8 || d == 0xA9 || d == 0xAF)) return 3;
            if (b == 0x81 && d == 0x9F) return 3;
        }
        if (c == 0xE3 && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] == '\x80') return 3;
        if (c == 0xE1 && i + 2 < text.size() && text[i + 1] == '\x9A' && text[i + 2] == '\x80') return 3;
        return 0;
    };
    while (at < text.size()) {
        if (const std::size_t length = space_length(at)) {
            // Runs of spaces leave at equal to start and add no empty word: "V  aac" gives "V" and
            // "aac".
            if (at > start) words.push_back(text.substr(start, at - start));
            at += length;
            start = at;
        } else {
            // Stepping by single bytes cannot match inside a character, since the lead bytes
            // tested above never occur as UTF-8 continuation bytes.
            ++at;
        }
    }
    if (at > start) words.push_back(text.substr(start, at - start));
    return words;
}

// The hardware kinds dereference the entry, so a choice of such a kind must carry its row.
std::string encoder_description(const EncoderChoice& choice) {
    switch (choice.kind) {
        case EncoderKind::HardwareH264:
        case EncoderKind::HardwareAv1:
            return fmt::format("{}, hardware", choice.entry->name);
        case EncoderKind::Software:
            return "libx264, software";
        case EncoderKind::ContainerDefault:
            return "its default codec";
    }
    return {};
}

std::string frame_size_word(std::uint32_t width, std::uint32_t height) { return fmt::format("{}x{}", width, height); }

VideoSink png_fallback(const SinkSettings& settings, EncoderProbe probe) {
    VideoSink sink;
    sink.mode = SinkMode::PngFiles;
    sink.folder = frames_folder(settings.path);
    // The low 32 bits with the encoder flags are kept and the upper half is replaced by no_ffmpeg.
    // The sink thus reads as having no ffmpeg even when ffmpeg was found but would not start.
    sink.probe = (probe & 0xFFFFFFFFull) | (std::uint64_t{no_ffmpeg} << 32);
    log_video(fmt::format("writing numbered PNG files in {} instead (make the video from them with an encoder: {} "
                          "frames a second; the sound is audio.wav there)",
                          sink.folder.string(), settings.fps));
    return sink;
}

}  // namespace

void set_test_encode_clock(TestClock clock) {
    std::lock_guard guard(test_clock_lock);
    test_clock = std::move(clock);
}

EncoderProbe probe_of_listing(std::string_view listing) {
    EncoderProbe probe = 0;
    // Whole words are compared, so "libx264rgb" does not count as libx264. Table rows set the bit
    // of their own number, the same bit find_encoders tests, and the opus mark sits from bit 32
    // up.
    for (std::string_view word : listing_words(listing)) {
        if (word == "libx264") probe |= probe_libx264;
        if (word == "aac") probe |= probe_aac;
        if (word == "libopus") probe |= std::uint64_t{opus_found} << 32;
        for (std::size_t row = 0; row < listed_rows; ++row) {
            if (word == encoder_table[row].name) probe |= 1ull << row;
        }
    }
    return probe;
}

EncoderProbe list_ffmpeg_encoders() {
    const auto listed = run_child({"ffmpeg", {"-hide_banner", "-encoders"}});
    // A program that cannot be started and one that exits with an error are treated alike. The low
    // bits stay 0, so no encoder is reported.
    if (!listed || !status_succeeded(listed->status)) return std::uint64_t{no_ffmpeg} << 32;
    return probe_of_listing(listed->output);
}

// An empty result means that the encoder works; a string is the reason it does not. The test uses
// the render's own size, quality and encoder arguments, because an encoder can be listed and still
// refuse them on this machine.
std::optional<std::string> test_encode(const EncoderEntry& entry, std::uint32_t width, std::uint32_t height,
                                       std::uint8_t quality) {
    std::vector<std::string> arguments{"-hide_banner", "-loglevel", "error", "-y"};
    arguments = append_args(std::move(arguments), hw_device_args(entry.vendor, entry.codec));
    // ffmpeg generates the three grey frames itself, so nothing has to be piped in. 1921 x 1081 is
    // asked for as "1920x1080".
    arguments = append_args(std::move(arguments),
                            {"-f", "lavfi", "-i",
                             fmt::format("color=c=gray:s={}:r=30,format=nv12", frame_size_word(width & ~1u, height & ~1u)),
                             "-frames:v", "3"});
    const EncoderChoice choice{entry, entry.codec == Codec::H264 ? EncoderKind::HardwareH264 : EncoderKind::HardwareAv1};
    arguments = append_args(std::move(arguments), encoder_args(choice, quality));
    // The null output discards the encoded frames, so the test leaves no file.
    arguments = append_args(std::move(arguments), {"-f", "null", "-"});
    ChildCommand command{"ffmpeg", std::move(arguments)};
    command.errors = ChildStream::Pipe;
    auto started = start_child(command);
    if (!started) return started.error().text;
    Child child = *started;
    std::string errors;
    // The error text is drained on a thread of its own, so that a talkative ffmpeg cannot block on
    // a full pipe while this thread watches the clock. The reader takes over the pipe end and
    // closes it; errors must not be touched until the thread has been joined.
    std::thread reader = start_video_thread("ffmpeg test", [&errors, end = child.errors]() mutable {
        errors = read_to_end(end);
    });
    const auto start = test_now();
    std::optional<int> status;
    // Polls every 20 ms, as child_ended does not block. When the limit is reached the status stays
    // empty, which later selects the message about time.
    while (!(status = child_ended(child))) {
        if (test_now() - start >= test_encode_limit) {
            // The kill has to come before the join below: it closes the child's side of the pipe,
            // and without that the reader might never see the end.
            kill_child(child);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    join_video_thread(reader);
    if (!status) return "it did not finish in time";
    if (status_succeeded(*status)) return std::nullopt;
    // Only the first line of the error text is kept for the report; a silent failure is described
    // by its exit status or signal.
    return errors.empty() ? status_text(*status) : first_line(errors);
}

std::vector<std::string> main_arguments(const EncoderChoice& choice, const SinkSettings& settings,
                                        const std::filesystem::path& written, std::uint32_t width,
                                        std::uint32_t height, bool nv12) {
    std::vector<std::string> arguments{"-hide_banner", "-loglevel", "error", "-y"};
    if (choice.entry) arguments = append_args(std::move(arguments), hw_device_args(choice.entry->vendor, choice.entry->codec));
    // The size must match the bytes that will be piped, or every later frame would be shifted.
    // NV12 pictures are already cut to even sides, while bgr0 frames arrive whole and are cropped
    // by the encoder's filter: 1921 x 1081 is named "1920x1080" for the first and "1921x1081" for
    // the second.
    const std::string size = nv12 ? frame_size_word(width & ~1u, height & ~1u) : frame_size_word(width, height);
    arguments = append_args(std::move(arguments), {"-f", "rawvideo", "-pix_fmt", nv12 ? "nv12" : "bgr0", "-s", size,
                                                   "-r", std::to_string(settings.fps), "-i", "-"});
    arguments = append_args(std::move(arguments), encoder_args(choice, settings.quality));
    // Absolute, so that a name beginning "-" is never read as an option.
    arguments.push_back(std::filesystem::absolute(written).string());
    return arguments;
}

VideoSink open_ffmpeg(const SinkSettings& settings, std::uint32_t width, std::uint32_t height, bool nv12) {
    // This may wait for the probe started ahead, or run the test encodes now.
    const EncoderFindings found = encoder_findings(encoder_question(settings, width, height));
    const EncoderProbe probe = found.probe;
    if (probe_opus_byte(probe) == no_ffmpeg) {
        log_video("no ffmpeg on the path");
        report_problem("no_ffmpeg", frames_folder(settings.path).filename().string());
        return png_fallback(settings, probe);
    }
    VideoSink sink;
    sink.probe = probe;
    // A separate picture file is used only when there is sound and ffmpeg has an encoder for it,
    // aac or opus. Otherwise the child writes straight to the unfinished path.
    if (settings.sound && ((probe & probe_aac) != 0 || probe_opus_byte(probe) == opus_found)) {
        sink.picture = picture_path(settings.path);
    }
    EncoderChoice choice;
    // The fallback is settled first and then overwritten when a hardware row has passed its test,
    // so without one the choice carries no entry.
    choice.kind = (probe & probe_libx264) != 0 ? EncoderKind::Software : EncoderKind::ContainerDefault;
    for (const std::string& line : found.failed) log_video(line);
    if (const auto& entry = found.hardware) {
        choice = {*entry, entry->codec == Codec::H264 ? EncoderKind::HardwareH264 : EncoderKind::HardwareAv1};
    }
    // Never the video's own name: a video already there stays as it was until this one is whole.
    const std::filesystem::path written = sink.picture.value_or(unfinished_path(settings.path));
    ChildCommand command{"ffmpeg", main_arguments(choice, settings, written, width, height, nv12)};
    // Frames go in through the input pipe, and messages come back through the errors pipe; both
    // ends travel in sink.child.
    command.input = ChildStream::Pipe;
    command.output = ChildStream::Inherit;
    command.errors = ChildStream::Pipe;
    auto started = start_child(command);
    if (!started) {
        log_video(fmt::format("ffmpeg did not start ({})", started.error().text));
        report_problem("encoder", fmt::format("ffmpeg did not start ({})", started.error().text));
        return png_fallback(settings, probe);
    }
    log_video(fmt::format("ffmpeg ({}) writes {}: {} x {}, {} frames a second", encoder_description(choice),
                          written.string(), width, height, settings.fps));
    // Noted only after a successful start, so a failed one leaves no entry for a file this child
    // never wrote.
    note_made_file(written);
    sink.mode = SinkMode::Ffmpeg;
    sink.child = *started;
    // Set for hardware encoders alone; with libx264 or the default codec, check stays as VideoSink
    // initialises it.
    if (choice.entry) sink.check = written;
    return sink;
}

}  // namespace zelk::video
