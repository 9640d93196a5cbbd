// The audio engine beside an in-process race, heard as the sound device would hear it but on the
// test's own schedule: an audio thread state over the owners' shared record, its device as the
// thread's start leaves it open in the standard modes (no SDL device behind it, so nothing else
// takes the mix), a carrier thread that carries out the queued commands as the thread's turns do
// (the drain waits of the race's sound set-up return), and at each race turn the voices' pass and
// the sound layer's mix of the time the turn covered.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/base/error.hpp"

namespace zelk::audio {
struct AudioThreadState;
}

namespace zelk::test {

// A voice that sounds after a turn: its sample and what its buffer was given.
struct SoundingVoice {
    std::int32_t sample = 0;
    std::uint32_t rate = 0, volume = 0;
};

struct HeardTurn {
    std::vector<std::int16_t> samples;  // the mix, left and right of each frame
    std::vector<SoundingVoice> sounding;
};

class RaceAudio {
  public:
    explicit RaceAudio(Owners& owners);
    ~RaceAudio();
    RaceAudio(const RaceAudio&) = delete;
    RaceAudio& operator=(const RaceAudio&) = delete;

    // The race's sounds set up by the launch's own steps over the front end's players, one a car
    // kind given (one to four): the race sound tables, the race's sounds loaded, then started for
    // the race's cars.
    Status set_up(std::uint32_t car_kind) { return set_up_players({car_kind}); }
    Status set_up_players(const std::vector<std::uint32_t>& car_kinds);

    // Once the queue is drained: the voices' pass, then `frames` frames of the mix at 44,100 Hz.
    HeardTurn turn(std::size_t frames);

    // The first error of a carried-out command, empty while none failed.
    std::string failure() const;

    // Every sound-set command carried out so far, oldest first.
    std::vector<audio::AudioCommand> carried_sets() const;

  private:
    void carry_commands();

    Owners& owners_;
    std::unique_ptr<audio::AudioThreadState> state_;
    std::atomic<bool> stop_{false};
    mutable std::mutex failure_lock_;
    std::string failure_;
    std::vector<audio::AudioCommand> carried_sets_;
    std::thread carrier_;
};

}  // namespace zelk::test
