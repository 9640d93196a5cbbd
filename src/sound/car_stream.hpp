// The car choice screen's action: it steps the shown car, the page or the slide show's picture,
// reloads the screen's picture and, when the car changed, lets the co-driver speak the car's
// name through the speech stream.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::sound {

inline constexpr std::string_view stream_past_speeches = "a car's stream past the stage speeches";
inline constexpr std::string_view key_below_rows = "a speech row's key off the speech rows";
inline constexpr std::string_view entry_past_rows = "a speech entry off the speech rows";

inline constexpr std::uint32_t no_speech = 0xFFFFFFFFu;
inline constexpr std::uint32_t first_speech_key = 4096;
inline constexpr std::uint32_t car_speech_entries = 72, speech_entries = 216;
inline constexpr std::uint32_t car_streams = 60, first_table_streams = 24;

// The name keys of the speeches a speech key's entry streams: the car speech table (24 rows of
// the car's two names, then none) and the stage speech table (36 rows of the "st" call, the
// stage's announced and plain names, then none), read from the sound names store.
struct SpeechTables {
    std::array<std::array<std::uint32_t, 3>, 24> cars{};
    std::array<std::array<std::uint32_t, 4>, 36> stages{};
};
const SpeechTables& speech_tables();
// The name key of entry o (0..215): car speech table entries first, then the stage table's.
std::uint32_t speech_name_key(std::uint32_t entry);

// The car choice values of the menu options, the pending menu speech and the speech keys.
struct CarChoice {
    std::int32_t shown_car = 0;  // 0 .. the carousel's last index
    std::int32_t page = 0;       // 0..3
    std::int32_t picture = 0;    // 0..99
    std::uint8_t car_byte = 0;   // cleared whenever the shown car changes
};
struct MenuSpeech {
    std::uint32_t position = 0, key = 0;
    std::uint8_t pending = 0;
};
struct SpeechKeys {
    std::array<std::uint32_t, 24> first{};   // streams 0..23
    std::array<std::uint32_t, 36> second{};  // streams 24..59
};

// What speaking a car's name takes: the audio, the menu speech it starts, the speech keys, the
// speech volume and the wait's way out (the window closing) and pump.
struct CarSpeech {
    audio::AudioShared& shared;
    MenuSpeech& speech;
    const SpeechKeys& keys;
    std::int32_t speech_volume = 64;
    const std::atomic<std::uint32_t>& closing;
    std::function<void()> follow_window;
};

// The speech row of car stream `stream` started: the menu speech set to its key at position 0
// and its first sample streamed, waited on until the audio has taken it. A stream past the 60,
// a key off the rows or a sample without its name refuses before anything changes.
Status speak_car(const CarSpeech& speaking, std::uint32_t stream);

struct CarStreamContext {
    audio::AudioShared& shared;
    CarChoice& choice;
    MenuSpeech& speech;
    const SpeechKeys& keys;
    std::int32_t speech_volume = 64;
    std::int32_t last_car = 0;  // the carousel's last index
    // The stream number of the shown car's carousel entry.
    std::function<Result<std::uint32_t>()> shown_car_stream;
    std::function<Status()> reload_car_page;
    std::function<Status(bool forward)> load_slideshow_picture;
    const std::atomic<std::uint32_t>& closing;  // the window is being closed
    std::function<void()> follow_window;
};

// Carries out action 0..7 (next/previous car, next/previous page, previous/next car of the slide
// show, previous/next picture). The new values stay stored whatever fails after.
Status play_car_stream(CarStreamContext& context, std::uint8_t action);

}  // namespace zelk::sound
