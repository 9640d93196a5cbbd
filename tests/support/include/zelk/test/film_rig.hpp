// Film loop rigs for the tests of the film player: a stub decoder over one-byte packets, a sound
// output that drains on a script, and the loop's ports over a clock that only sleeping moves,
// recording what the loop shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/film/film_loop.hpp"

namespace zelk::test {

using gfx::FilmDuration;
using gfx::FilmInstant;

// A decoder that turns packet [id, ...] into a picture id pixels wide and one high; 0 gives no
// picture, 0xEE an error. It can make the clock move while it decodes (a slow machine).
class StubFilmDecoder : public gfx::FilmDecoder {
public:
    std::function<void(std::uint8_t)> on_decode;
    int flushes = 0;
    std::optional<std::uint8_t> held_back;  // given at the flush

    Status decode(std::optional<std::span<const std::uint8_t>> packet,
                  const std::function<void(const gfx::YuvPicture&)>& sink) override {
        std::uint8_t id = 0;
        if (!packet) {
            ++flushes;
            if (!held_back) return ok();
            id = *held_back;
        } else {
            id = (*packet)[0];
            if (on_decode) on_decode(id);
        }
        if (id == 0xEE) return Error::bad_input("a broken picture");
        if (id == 0) return ok();
        luma_.assign(id, 126);
        sink(gfx::YuvPicture{{luma_, id}, {}, {}, id, 1, 2, 2});
        return ok();
    }

private:
    std::vector<std::uint8_t> luma_;
};

// The film's sound as a script of bytes still queued by time since it was resumed.
class ScriptedAudioOut : public gfx::FilmAudioOut {
public:
    std::function<FilmInstant()> now;
    std::function<std::uint64_t(FilmDuration)> queued_after;  // time since resume -> bytes
    std::uint64_t total = 0;
    std::optional<FilmInstant> resumed_at;
    int resumes = 0;

    std::uint64_t queued_bytes() override {
        if (!resumed_at) return total;
        return queued_after(now() - *resumed_at);
    }
    void resume() override {
        ++resumes;
        resumed_at = now();
    }
};

// The ports over a clock that only sleeping moves, recording what the loop shows.
struct FilmLoopRig {
    FilmInstant clock{};
    std::vector<std::uint32_t> drawn;     // the width (id) of each picture drawn
    std::vector<FilmDuration> shown_at;   // time of each show_frame since the rig began
    std::vector<std::string> traces;
    FilmDuration longest_sleep{0};
    int follows = 0;
    // Called at each follow_window with its count: gives a key to leave pending, or sets quit.
    std::function<std::uint8_t(int)> key_at_follow;
    std::uint8_t pending_key = 0;
    bool quit = false;

    gfx::FilmLoopPorts ports() {
        gfx::FilmLoopPorts p;
        p.follow_window = [this] {
            ++follows;
            if (key_at_follow) pending_key = key_at_follow(follows);
        };
        p.quit = [this] { return quit; };
        p.take_key = [this] { return std::exchange(pending_key, 0); };
        p.lock_screen = [] { return true; };
        p.draw = [this](const gfx::FilmPicture& picture) { drawn.push_back(picture.width); };
        p.show_frame = [this] { shown_at.push_back(clock - FilmInstant{}); };
        p.now = [this] { return clock; };
        p.sleep = [this](FilmDuration d) {
            longest_sleep = std::max(longest_sleep, d);
            clock += d;
        };
        p.trace = [this](const std::string& line) { traces.push_back(line); };
        return p;
    }
};

inline std::vector<std::vector<std::uint8_t>> film_packets(std::initializer_list<int> ids) {
    std::vector<std::vector<std::uint8_t>> packets;
    for (int id : ids) {
        if (id < 0)
            packets.emplace_back();
        else
            packets.push_back({static_cast<std::uint8_t>(id)});
    }
    return packets;
}

}  // namespace zelk::test
