// The film's frame loop: the clock (the sound's played position, or the wall clock), the
// picture queue with its late test, one packet decoded whenever the queue is empty, each picture
// shown at its time, and the three ways out (the film's end, the window's close, a key).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/film/film_picture.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

using FilmInstant = std::chrono::steady_clock::time_point;
using FilmDuration = std::chrono::nanoseconds;

// Seconds as a duration rounded to the nanosecond.
FilmDuration film_duration_of(double seconds);

// A film's video decoder: each call takes one packet (none: the end, for a picture held back)
// and hands what it decodes to the sink; an error passes the packet over.
class FilmDecoder {
public:
    virtual ~FilmDecoder() = default;
    virtual Status decode(std::optional<std::span<const std::uint8_t>> packet,
                          const std::function<void(const YuvPicture&)>& sink) = 0;
};

// The film's own sound output: all samples queued at the start, paused until resumed.
class FilmAudioOut {
public:
    virtual ~FilmAudioOut() = default;
    virtual std::uint64_t queued_bytes() = 0;
    virtual void resume() = 0;
};

// The sound as the clock reads it: the output, the bytes put in and bytes a second.
struct FilmSound {
    std::unique_ptr<FilmAudioOut> out;
    std::uint64_t bytes_put = 0;
    double bytes_per_second = 0;
};

// The duration of sound already played.
FilmDuration film_sound_position(FilmSound& sound);

struct FilmClock {
    std::optional<FilmInstant> start;
    FilmSound* sound = nullptr;
    std::optional<FilmInstant> sound_end_at;
    FilmDuration sound_end_position{0};
};

// The film's play time at `now`: zero before the first picture; the wall time since it without
// sound; with sound its played position (the wall time while that is still zero, from one
// second on), and once the sound has drained, where it ended plus the wall time since.
FilmDuration film_clock(FilmClock& clock, FilmInstant now);

// True while a picture due at `due` must wait: the clock has not reached it and the wall time
// is at most one second past it.
bool picture_not_due(FilmDuration due, FilmDuration clock, FilmDuration wall);

// What the loop does to the window and the screen, and how it reads and spends time.
struct FilmLoopPorts {
    std::function<void()> follow_window;
    std::function<bool()> quit;            // the window record's quit flag
    std::function<std::uint8_t()> take_key;  // the pending key code, exchanged with 0
    std::function<bool()> lock_screen;     // the frame's picture locked for drawing
    std::function<void(const FilmPicture&)> draw;  // onto the locked screen; clears the lock
    std::function<void()> show_frame;
    std::function<FilmInstant()> now;
    std::function<void(FilmDuration)> sleep;
    std::function<void(const std::string&)> trace;
};

struct FilmLoopInput {
    FilmDecoder* decoder = nullptr;
    const std::vector<std::vector<std::uint8_t>>* packets = nullptr;
    FilmDuration frame_period{0};
    FilmSound* sound = nullptr;  // none: a silent film
};

// Plays the packets; true at the film's end or when the window closes, false on a key.
bool run_film_loop(const FilmLoopInput& input, const FilmLoopPorts& ports);

}  // namespace zelk::gfx
