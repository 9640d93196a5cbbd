// The speech and tune streams: one WAV file each, played through a looping platform buffer that
// every turn refills from the file just behind the play position, then a little more than one
// chunk of silence after the file's end so the data still in the buffer is heard.
#include "audio/streams.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "audio/audio_thread.hpp"
#include "audio/sample_data.hpp"
#include "audio/thread_state.hpp"
#include "files/open/open_files.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;
// Both the size the second shared sample buffer is made with and the count start_stream zeroes in
// it, so the two have to stay equal.
constexpr std::size_t header_bytes = 3072;

void log_platform_failure(ps::Code code, std::string_view action) {
    if (code != ps::Code::Done) log_failed(action, static_cast<std::uint8_t>(code));
}

// Takes no lock itself: the caller holds the stream's, which lets start_stream and refill_stream
// call it midway. Zeroed handles make a second call do nothing more.
void release_stream(StreamState& stream) {
    stream.playing = 0;
    if (stream.buffer != 0) {
        log_platform_failure(ps::stop(stream.buffer), "stopping a stream's buffer");
        ps::release(stream.buffer);
        stream.buffer = 0;
    }
    if (stream.file != 0) {
        (void)files::close_file(stream.file);
        stream.file = 0;
    }
}

void stop_stream(StreamValue& value) {
    std::lock_guard hold(value.lock);
    release_stream(value.value);
}

// The lock is gone by the time the caller sees the answer, so it is a snapshot and not a hold on
// the stream.
bool is_playing(StreamValue& value) {
    std::lock_guard hold(value.lock);
    return value.value.playing != 0;
}

Status set_stream_volume(StreamValue& value) {
    std::lock_guard hold(value.lock);
    const StreamState& stream = value.value;
    if (stream.buffer == 0) return Error::bad_input("a stream without its buffer");
    // VOLUME_TABLE has 65 entries, so 0 to 64 are the valid indexes.
    if (stream.volume > 64 || stream.volume < 0) return Error::bad_input("a stream volume past the volume table");
    log_platform_failure(ps::set_volume(stream.buffer, VOLUME_TABLE[stream.volume]), "setting a stream's volume");
    return ok();
}

// Starts the stream on a file; gives whether it plays.
Result<bool> start_stream(AudioThreadState& state, StreamValue& value, const std::string& name) {
    if (name.empty()) return Error::bad_input("a stream started without a file");
    // Held to the end, through the file and device calls. The file and buffer handles are
    // overwritten below, so the stream must have been released before this point.
    std::lock_guard hold(value.lock);
    StreamState& stream = value.value;
    if (stream.volume > 64 || stream.volume < 0) return Error::bad_input("a stream volume past the volume table");
    // Without a device this is no error: false tells the callers to drop the stream and carry on.
    if (!state.device_opened) {
        release_stream(stream);
        return false;
    }
    // The header buffer is made at the first start and reused for each later file.
    if (!state.header_buffer_made) {
        ZELK_TRY(replace_sample_memory(state, 1, header_bytes));
        state.header_buffer_made = true;
    }
    {
        // Clears what the previous file left there. The inner scope drops this lock before
        // read_wav is handed the same buffer's index.
        std::lock_guard header(state.sample_buffers[1].lock);
        std::fill_n(state.sample_buffers[1].bytes.begin(), header_bytes, 0);
    }
    const WavOutcome read = ZELK_TRY(read_wav(state, name, 1, header_bytes, state.wav));
    if (read != WavOutcome::Read) {
        release_stream(stream);
        return false;
    }
    const files::OpenOutcome opened = files::open_file(name, files::open_read);
    if (opened.refused) return opened.error;
    if (!opened.opened()) {
        release_stream(stream);
        return false;
    }
    stream.file = opened.id;
    // The file is opened afresh here, so it has to be moved past its header to the sample data
    // before feed reads from it.
    const std::uint32_t offset = ZELK_TRY(sample_data_offset(state, state.wav.data_id));
    (void)files::seek_file(stream.file, static_cast<std::int32_t>(offset), 0);
    const OutputFormat format = ZELK_TRY(buffer_format(state.wav.format, state.wav.rate));
    stream.buffer = ps::create_buffer(stream.buffer_size, format.platform());
    log_platform_failure(ps::set_volume(stream.buffer, VOLUME_TABLE[stream.volume]), "setting a stream's volume");
    stream.last_play_position = 0;
    // Play begins at 0 and writing one chunk further on, which is the lead that refill_stream
    // restores when it falls behind.
    stream.write_position = stream.chunk;
    // Signed, because feed ends the stream when this drops below zero.
    stream.silence_budget = static_cast<std::int32_t>(stream.chunk);
    stream.format = state.wav.format;
    // Looping turns the buffer into a ring, so it sounds on until it is stopped, whatever the file
    // has left.
    const ps::Code played = ps::play(stream.buffer, true);
    if (played != ps::Code::Done) {
        log_platform_failure(played, "playing a stream");
        release_stream(stream);
        return false;
    }
    stream.playing = 1;
    return true;
}

// The part's bytes from the file, with silence for what the file no longer gives.
std::vector<std::uint8_t> feed(StreamState& stream, std::uint32_t length) {
    // Unsigned 8-bit samples rest at 128, 16-bit ones at 0.
    const std::uint8_t silence = (stream.format & format_flags::bits_8) != 0 ? 128 : 0;
    std::vector<std::uint8_t> part(length, 0);
    // The wrapped part of a refill is often empty; it must touch neither the file nor the silence
    // budget.
    if (length == 0) return part;
    const auto got = files::read_file(stream.file, part);
    // A failed read counts as the end of the file, so the stream runs out in silence instead of
    // giving an error.
    const std::size_t count = got.ok() ? *got : 0;
    if (count == 0) {
        std::fill(part.begin(), part.end(), silence);
        // Only a feed with no file bytes at all spends the budget. With a chunk of 4096 and feeds
        // of 1500 it goes 2596, 1096, -404, and the third feed ends the stream.
        stream.silence_budget -= static_cast<std::int32_t>(length);
        if (stream.silence_budget < 0) stream.playing = 0;
    } else {
        std::fill(part.begin() + static_cast<std::ptrdiff_t>(count), part.end(), silence);
    }
    return part;
}

void refill_stream(StreamValue& value) {
    std::lock_guard hold(value.lock);
    StreamState& stream = value.value;
    if (stream.buffer == 0) return;
    const std::optional<std::uint32_t> play = ps::position(stream.buffer);
    // Nothing has been changed yet, so the next turn measures from the same last position and
    // picks up the bytes missed here.
    if (!play) return;
    const std::uint32_t size = std::max<std::uint32_t>(stream.buffer_size, 1);
    std::int64_t consumed = static_cast<std::int64_t>(*play) - stream.last_play_position;
    // The play position wrapped. With a size of 16000, a last position of 15000 and a new one of
    // 500, -14500 + 16000 gives 1500 bytes played.
    if (consumed < 0) consumed += size;
    stream.last_play_position = *play;
    if (consumed == 0) return;
    std::uint32_t bytes = static_cast<std::uint32_t>(consumed);
    // More than a chunk has played since the last turn, so the old write position is no longer a
    // useful lead. Writing resumes one chunk ahead of the play position, with one chunk of data.
    if (bytes > stream.chunk) {
        bytes = stream.chunk;
        stream.write_position = (*play + stream.chunk) % size;
    }
    // The platform buffer's own length decides where the write wraps; it is asked for here and not
    // assumed to equal buffer_size.
    const std::optional<std::uint32_t> length = ps::size(stream.buffer);
    if (!length) return;
    const std::uint32_t l = std::max<std::uint32_t>(*length, 1);
    const std::uint32_t offset = stream.write_position % l;
    bytes = std::min(bytes, l);
    // Splits the write at the buffer's end. With a length of 16000, an offset of 15000 and 1500
    // bytes, 1000 go to the end and 500 to the start.
    const std::uint32_t first = std::min(bytes, l - offset), second = bytes - first;
    stream.write_position = (stream.write_position + bytes) % size;
    // The order matters: each feed reads on from where the last one stopped in the file.
    const std::vector<std::uint8_t> one = feed(stream, first);
    const std::vector<std::uint8_t> two = feed(stream, second);
    auto copy_of = [](const std::vector<std::uint8_t>& from) {
        return [&from](std::span<std::uint8_t> into) { std::copy(from.begin(), from.end(), into.begin()); };
    };
    // Since bytes is at most the length, the wrapped part cannot reach past the offset and
    // overwrite the first. A failed write releases the stream, which clears playing, so service
    // then reports it ended.
    if (second > offset || ps::write_block(stream.buffer, offset, first, copy_of(one)) != ps::Code::Done ||
        ps::write_block(stream.buffer, 0, second, copy_of(two)) != ps::Code::Done) {
        release_stream(stream);
    }
}

// Refills a playing stream and stops it when it no longer plays; gives whether it still plays.
bool service(StreamValue& value) {
    // The refill has to come first, because it is what clears playing once the silence is spent or
    // a write fails. Each of the three calls takes the lock for itself.
    refill_stream(value);
    if (is_playing(value)) return true;
    stop_stream(value);
    return false;
}

void write_tune_digits(AudioThreadState& state, std::uint32_t tune) {
    // Only the last two decimal digits are kept: tune 7 is written as 07 and tune 12 as 12.
    state.tune_path[14] = static_cast<char>('0' + tune / 10 % 10);
    state.tune_path[15] = static_cast<char>('0' + tune % 10);
}

Result<std::string> tune_path_text(const AudioThreadState& state) {
    // Searching inside the array turns a missing end into an error instead of a read past the
    // buffer.
    const auto end = std::find(state.tune_path.begin(), state.tune_path.end(), '\0');
    if (end == state.tune_path.end()) return Error::bad_input("a text with no end in its buffer");
    return std::string(state.tune_path.begin(), end);
}

// Starts tune P, and the next ones while each ends at its first feed; a seventh such end in a row
// stops the music.
Status start_tunes(AudioThreadState& state, std::uint32_t tune, std::uint32_t& turn) {
    StreamValue& stream = state.device.tune_stream;
    for (int attempt = 1;; ++attempt) {
        // Reached only after seven starts that each ended at their first feed. As next_tune is not
        // changed between rounds, the same short tune could otherwise be started forever.
        if (attempt == 8) {
            logfile::write_program_line(
                fmt::format("audio: tune {}: {} plays in a row stopped at their first feed; the music stopped", tune, 7));
            stop_stream(stream);
            state.next_tune = 0;
            return ok();
        }
        // Tune 10 stands for a rotation over the files numbered 10 to 15, starting at the turn. A
        // turn of 4 tries 14, 15, 10, 11, 12, 13 until one opens.
        if (tune == 10) {
            std::uint32_t index = turn >= 6 ? 0 : turn;
            bool found = false;
            for (int tried = 0; tried < 6 && !found; ++tried) {
                write_tune_digits(state, 10 + index);
                const std::string path = ZELK_TRY(tune_path_text(state));
                // Steps on before the outcome is known, so the saved turn points past the file
                // found: after 15 plays, the turn is 0.
                index = (index + 1) % 6;
                const files::OpenOutcome opened = files::open_file(path, files::open_read);
                if (opened.refused) return opened.error;
                // The open is only a test for the file; it is closed at once, since start_stream
                // opens it again by name.
                found = opened.opened() && files::close_file(opened.id).ok();
            }
            turn = index;
            if (!found) {
                state.next_tune = 0;
                return ok();
            }
        } else {
            write_tune_digits(state, tune);
        }
        const std::string path = ZELK_TRY(tune_path_text(state));
        if (!ZELK_TRY(start_stream(state, stream, path))) {
            stop_stream(stream);
            state.next_tune = 0;
            return ok();
        }
        // True means the tune is under way. False means it ended at this first feed and is already
        // stopped, so the following tune is tried, if there is one.
        if (service(stream)) return ok();
        if (state.next_tune == 0) return ok();
        tune = state.next_tune;
    }
}

void set_volume_of(StreamValue& value, std::int32_t volume) {
    std::lock_guard hold(value.lock);
    value.value.volume = volume;
}

}  // namespace

Status stop_and_release_streams(AudioThreadState& state) {
    stop_stream(state.device.speech_stream);
    stop_stream(state.device.tune_stream);
    return ok();
}

Status play_stream_sample(AudioThreadState& state, std::uint32_t key, std::int32_t volume, std::uint8_t mode) {
    std::string name;
    // Key 0 leaves the name empty, which mode 2 takes as a request for silence.
    if (key != 0) name = std::string(ZELK_TRY(sample_name(state.shared.names_store, key)));
    StreamValue& stream = state.device.speech_stream;
    switch (mode) {
        case 1:
            if (is_playing(stream)) service(stream);
            return ok();
        case 2:
            if (is_playing(stream)) stop_stream(stream);
            if (volume < 1) return ok();
            if (name.empty()) {
                stop_stream(stream);
                return ok();
            }
            // Has to come before start_stream, which checks the stored volume and sets it on the
            // new buffer.
            set_volume_of(stream, volume);
            if (!ZELK_TRY(start_stream(state, stream, name))) {
                stop_stream(stream);
                return ok();
            }
            // Feeds at once instead of leaving the new buffer to the next turn's mode 1.
            service(stream);
            return ok();
        case 3:
            if (!is_playing(stream)) return ok();
            set_volume_of(stream, volume);
            return set_stream_volume(stream);
        default:
            stop_stream(stream);
            return ok();
    }
}

Status tune_command(AudioThreadState& state, std::uint32_t tune, std::uint32_t next, std::int32_t volume,
                    std::uint8_t mode) {
    StreamValue& stream = state.device.tune_stream;
    // A working copy that start_tunes moves on through its reference. Every mode leaves the switch
    // by break, so the store at the end also runs when the result is an error.
    std::uint32_t turn = state.device.tune_turn.load();
    Status result = ok();
    switch (mode) {
        case 1:
            // The following tune starts only in the call that sees the playing one end. next_tune
            // is kept, so that tune repeats until another command changes it.
            if (is_playing(stream) && !service(stream) && state.next_tune != 0) {
                result = start_tunes(state, state.next_tune, turn);
            }
            break;
        case 2:
            if (is_playing(stream)) stop_stream(stream);
            // Tested after the stop above, so a silent volume or the nomusic switch still ends the
            // tune that was playing.
            if (volume < 1 || state.device.nomusic.load() != 0) break;
            if (tune == 0) {
                stop_stream(stream);
                break;
            }
            set_volume_of(stream, volume);
            state.next_tune = next;
            result = start_tunes(state, tune, turn);
            break;
        case 3:
            if (!is_playing(stream)) break;
            set_volume_of(stream, volume);
            result = set_stream_volume(stream);
            break;
        default:
            stop_stream(stream);
            state.next_tune = 0;
            break;
    }
    state.device.tune_turn.store(turn);
    return result;
}

}  // namespace zelk::audio
