/*
 * Paces a film by pulling packets through the decoder, queueing the converted pictures and showing
 * each at its multiple of the frame period. A single loop alternates between filling an empty
 * queue and taking its front entry, so the two counters, queued and taken, give a picture its
 * number on either side. The same clock decides whether a new picture is already too late to
 * convert and how long a queued one waits. It stands at zero until the first picture has been
 * shown, and the sound is resumed at that moment.
 */
#include "shell/film/film_loop.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace zelk::gfx {
namespace {

constexpr FilmDuration film_wait_slice = std::chrono::milliseconds(4);
constexpr FilmDuration film_stall_limit = std::chrono::seconds(1);

struct FilmQueueState {
    std::deque<FilmPicture> queue;
    std::uint64_t queued = 0, taken = 0;
    std::optional<FilmPicture> last_shown;
};

}  // namespace

FilmDuration film_duration_of(double seconds) {
    // Written as a negated comparison so that NaN gives zero too, along with zero and negative
    // input.
    if (!(seconds > 0)) return FilmDuration{0};
    const double nanos = std::round(seconds * 1e9);
    // The largest 64-bit count is about 9.223e18, and casting a double beyond it is undefined, so
    // large values and infinity stop here.
    if (nanos >= 9.2e18) return FilmDuration::max();
    return FilmDuration{static_cast<std::int64_t>(nanos)};
}

namespace {

FilmDuration film_position_at(const FilmSound& sound, std::uint64_t queued) {
    // The subtraction is unsigned, so an output reporting more queued than was put in must count
    // as nothing played instead of wrapping to a huge position.
    const std::uint64_t played = sound.bytes_put > queued ? sound.bytes_put - queued : 0;
    if (sound.bytes_per_second <= 0) return FilmDuration{0};
    return film_duration_of(static_cast<double>(played) / sound.bytes_per_second);
}

}  // namespace

FilmDuration film_sound_position(FilmSound& sound) {
    return film_position_at(sound, sound.out->queued_bytes());
}

FilmDuration film_clock(FilmClock& clock, FilmInstant now) {
    if (!clock.start) return FilmDuration{0};
    const FilmDuration wall = now - *clock.start;
    if (clock.sound == nullptr) return wall;
    // The end is recorded once and the output is not asked again. If the sound drained at 10 s, a
    // call 40 ms later gives 10.04 s, so pictures longer than the sound keep their pace.
    if (clock.sound_end_at) return clock.sound_end_position + (now - *clock.sound_end_at);
    const std::uint64_t queued = clock.sound->out->queued_bytes();
    const FilmDuration position = film_position_at(*clock.sound, queued);
    if (queued == 0) {
        clock.sound_end_at = now;
        clock.sound_end_position = position;
        return position;
    }
    if (position != FilmDuration{0}) return position;
    // An output that has not begun to play holds the film at zero for up to a second, after which
    // the wall clock takes over so the film cannot hang on it.
    return wall < film_stall_limit ? FilmDuration{0} : wall;
}

bool picture_not_due(FilmDuration due, FilmDuration clock, FilmDuration wall) {
    // The second test frees a picture from a sound clock that stops midway: with the clock stuck
    // at 2 s, a picture due at 2.04 s is shown once the wall time passes 3.04 s.
    return due > clock && wall <= due + film_stall_limit;
}

bool run_film_loop(const FilmLoopInput& input, const FilmLoopPorts& ports) {
    FilmQueueState state;
    FilmClock clock;
    clock.sound = input.sound;
    const FilmDuration period = input.frame_period;
    std::size_t cursor = 0;
    bool exhausted = false, flush_pending = true;

    auto late = [&](std::uint64_t n) {
        // Picture n is due at n periods and counts as late two periods after that. At 40 ms a
        // picture, number 3 is due at 120 ms and is dropped once the clock is past 200 ms. The
        // picture is still decoded; the drop saves its conversion and drawing.
        return film_clock(clock, ports.now()) > period * static_cast<std::int64_t>(n + 2);
    };
    auto sink = [&](const YuvPicture& picture) {
        FilmPicture entry;
        if (late(state.queued)) {
            entry.dropped = true;
        } else {
            entry.pixels = convert_yuv_picture(picture);
            entry.width = picture.width;
            entry.height = picture.height;
        }
        state.queue.push_back(std::move(entry));
        ++state.queued;
    };
    auto get_more = [&] {
        if (cursor >= input.packets->size()) {
            // The loop looks at this flag only when the queue is empty, so pictures released by
            // the flush below are still played before the film ends.
            exhausted = true;
            if (flush_pending) {
                flush_pending = false;
                if (auto flushed = input.decoder->decode(std::nullopt, sink); !flushed)
                    ports.trace(fmt::format("gfx::play_film: a video packet passed over: {}", flushed.error().text));
            }
            return;
        }
        const std::vector<std::uint8_t>& packet = (*input.packets)[cursor++];
        if (packet.empty()) {
            // With no picture shown yet there is nothing to repeat, so the packet adds no entry
            // and takes no number.
            if (!state.last_shown) return;
            FilmPicture entry;
            if (late(state.queued))
                entry.dropped = true;
            else
                entry = *state.last_shown;
            state.queue.push_back(std::move(entry));
            ++state.queued;
            return;
        }
        if (auto decoded = input.decoder->decode(std::span<const std::uint8_t>(packet), sink); !decoded)
            ports.trace(fmt::format("gfx::play_film: a video packet passed over: {}", decoded.error().text));
    };
    auto wall_since_start = [&](FilmInstant now) {
        return clock.start ? now - *clock.start : FilmDuration{0};
    };

    for (;;) {
        if (state.queue.empty()) {
            if (exhausted) return true;
            // One packet may yield no entry at all, so the queue is tested again before its front
            // is taken.
            get_more();
            continue;
        }
        FilmPicture entry = std::move(state.queue.front());
        state.queue.pop_front();
        ports.follow_window();
        if (ports.quit()) return true;
        const FilmDuration due = period * static_cast<std::int64_t>(state.taken);
        if (entry.dropped) {
            // A dropped entry still uses up its number; without this, the due times of all later
            // pictures would slip a period early.
            ++state.taken;
            continue;
        }
        for (;;) {
            const FilmInstant now = ports.now();
            const FilmDuration played = film_clock(clock, now);
            if (!picture_not_due(due, played, wall_since_start(now))) break;
            // The difference is positive here because the wait test requires the due time to be
            // ahead of the clock. Short slices keep the window, the quit flag and keys answered
            // during a long wait.
            ports.sleep(std::min(due - played, film_wait_slice));
            ports.follow_window();
            if (ports.quit()) return true;
            if (ports.take_key() != 0) return false;
        }
        ++state.taken;
        if (ports.lock_screen()) ports.draw(entry);
        state.last_shown.reset();
        ports.show_frame();
        // Started after the first frame is shown, so time spent decoding and drawing that frame
        // does not count against the pictures after it.
        if (!clock.start) {
            clock.start = ports.now();
            if (clock.sound != nullptr) clock.sound->out->resume();
        }
        if (ports.take_key() != 0) return false;
        state.last_shown = std::move(entry);
    }
}

}  // namespace zelk::gfx
