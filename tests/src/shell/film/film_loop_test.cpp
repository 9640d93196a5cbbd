#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/film/film_loop.hpp"
#include "zelk/test/film_rig.hpp"

namespace zelk::gfx {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr FilmDuration film_test_period = milliseconds(40);

using test::FilmLoopRig;
using test::film_packets;
using test::ScriptedAudioOut;
using test::StubFilmDecoder;

bool play_film_test(FilmLoopRig& rig, StubFilmDecoder& decoder, const std::vector<std::vector<std::uint8_t>>& packets,
                    FilmSound* sound = nullptr) {
    return run_film_loop({&decoder, &packets, film_test_period, sound}, rig.ports());
}

TEST(FilmLoop, PicturesComeAtTheirPeriodsFromTheFirstShownOne) {
    FilmLoopRig rig;
    rig.clock += milliseconds(500);  // time before the film does not count
    StubFilmDecoder decoder;
    decoder.held_back = 9;
    const auto packets = film_packets({1, 2, 3});
    EXPECT_TRUE(play_film_test(rig, decoder, packets));
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2, 3, 9}));
    EXPECT_EQ(rig.shown_at, (std::vector<FilmDuration>{milliseconds(500), milliseconds(540), milliseconds(580),
                                                       milliseconds(620)}));
    EXPECT_LE(rig.longest_sleep, milliseconds(4));
    EXPECT_EQ(decoder.flushes, 1);
}

TEST(FilmLoop, APictureLateByMoreThanTwoPeriodsIsDroppedUnseen) {
    for (const FilmDuration extra : {nanoseconds(0), nanoseconds(1)}) {
        FilmLoopRig rig;
        StubFilmDecoder decoder;
        // Picture 2 is decoded after picture 1 was shown at 40 ms; the decode takes until the
        // clock reads 160 ms (+ extra), that is 40 ms x (2 + 2).
        decoder.on_decode = [&](std::uint8_t id) {
            if (id == 3) rig.clock = FilmInstant{} + milliseconds(160) + extra;
        };
        const auto packets = film_packets({1, 2, 3, 4});
        EXPECT_TRUE(play_film_test(rig, decoder, packets));
        if (extra == nanoseconds(0)) {
            EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2, 3, 4}));
            EXPECT_EQ(rig.shown_at.size(), 4u);
        } else {
            EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2, 4}));
            EXPECT_EQ(rig.shown_at.size(), 3u);
            // The dropped picture still took its period: picture 3 was due at 120 ms, now past.
            EXPECT_EQ(rig.shown_at.back(), milliseconds(160) + extra);
        }
    }
}

TEST(FilmLoop, EmptyPacketsRepeatTheLastShownPicture) {
    FilmLoopRig rig;
    StubFilmDecoder decoder;
    const auto packets = film_packets({-1, 1, -1, 0, 2});
    EXPECT_TRUE(play_film_test(rig, decoder, packets));
    // The leading empty packet adds nothing; the packet with no picture moves the next one up.
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 1, 2}));
    EXPECT_EQ(rig.shown_at, (std::vector<FilmDuration>{milliseconds(0), milliseconds(40), milliseconds(80)}));
}

TEST(FilmLoop, ABrokenPacketIsTracedAndPassedOver) {
    FilmLoopRig rig;
    StubFilmDecoder decoder;
    const auto packets = film_packets({1, 0xEE, 2});
    EXPECT_TRUE(play_film_test(rig, decoder, packets));
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(rig.traces, (std::vector<std::string>{"gfx::play_film: a video packet passed over: a broken picture"}));
}

TEST(FilmLoop, KeysEndWithFalseAndTheWindowsCloseWithTrue) {
    struct Case {
        const char* name;
        int follow;  // the follow_window call that brings the key or the close
        bool close;
        bool result;
        std::size_t shown;
    };
    // Follow 1 is before picture 1 (shown at once, then the key after it is seen); follow 2 is
    // before picture 2, and follows 3 on come during its wait.
    const Case cases[] = {
        {"a key before the first picture, seen after it", 1, false, false, 1},
        {"a key during a wait", 4, false, false, 1},
        {"the window closing during a wait", 4, true, true, 1},
        {"the window closing before a picture", 2, true, true, 1},
    };
    for (const Case& c : cases) {
        FilmLoopRig rig;
        rig.key_at_follow = [&](int follow) -> std::uint8_t {
            if (follow != c.follow) return 0;
            if (c.close) rig.quit = true;
            return c.close ? 0 : 28;
        };
        StubFilmDecoder decoder;
        const auto packets = film_packets({1, 2, 3});
        EXPECT_EQ(play_film_test(rig, decoder, packets), c.result) << c.name;
        EXPECT_EQ(rig.shown_at.size(), c.shown) << c.name;
    }
}

struct SoundRig {
    ScriptedAudioOut* out = nullptr;
    FilmSound sound;
};

SoundRig film_sound_rig(FilmLoopRig& rig, std::uint64_t total, std::function<std::uint64_t(FilmDuration)> script) {
    auto out = std::make_unique<ScriptedAudioOut>();
    out->now = [&rig] { return rig.clock; };
    out->queued_after = std::move(script);
    out->total = total;
    SoundRig s;
    s.out = out.get();
    s.sound.out = std::move(out);
    s.sound.bytes_put = total;
    s.sound.bytes_per_second = 1000.0;  // one byte a millisecond
    return s;
}

TEST(FilmLoop, AStalledSoundHoldsAPictureAtMostOneSecond) {
    // A sound that never plays: its clock is the wall clock from one second on. A sound that
    // plays a byte (a millisecond) every 100 ms: the picture waits one second past its due time.
    struct Case {
        const char* name;
        std::function<std::uint64_t(FilmDuration)> script;
        FilmDuration second_shown;
    };
    const Case cases[] = {
        {"silent", [](FilmDuration) -> std::uint64_t { return 5000; }, milliseconds(1000)},
        {"crawling",
         [](FilmDuration since) -> std::uint64_t {
             return 5000 - std::chrono::duration_cast<milliseconds>(since).count() / 100;
         },
         milliseconds(1044)},
    };
    for (const Case& c : cases) {
        FilmLoopRig rig;
        SoundRig sound = film_sound_rig(rig, 5000, c.script);
        StubFilmDecoder decoder;
        const auto packets = film_packets({1, 2});
        EXPECT_TRUE(play_film_test(rig, decoder, packets, &sound.sound)) << c.name;
        EXPECT_EQ(sound.out->resumes, 1) << c.name;
        EXPECT_EQ(rig.shown_at, (std::vector<FilmDuration>{milliseconds(0), c.second_shown})) << c.name;
    }
}

TEST(FilmLoop, TheSoundLeadsAndAfterItDrainsTheWallClockGoesOn) {
    FilmLoopRig rig;
    // 64 ms of sound played at twice the wall pace: drained when the wall reads 32 ms.
    SoundRig sound = film_sound_rig(rig, 64, [](FilmDuration since) -> std::uint64_t {
        const auto played = std::chrono::duration_cast<milliseconds>(since).count() * 2;
        return played >= 64 ? 0 : 64 - played;
    });
    StubFilmDecoder decoder;
    const auto packets = film_packets({1, 2, 3, 4});
    EXPECT_TRUE(play_film_test(rig, decoder, packets, &sound.sound));
    // Picture 2 (due 40) when the sound has played 40 ms, at 20 ms wall; from the drain (64 ms
    // played at 32 ms wall) the clock runs by the wall: picture 3 (due 80) at 48, 4 (due 120) at 88.
    EXPECT_EQ(rig.shown_at, (std::vector<FilmDuration>{milliseconds(0), milliseconds(20), milliseconds(48),
                                                       milliseconds(88)}));
}

TEST(FilmClockReading, DurationsRoundToTheNanosecond) {
    EXPECT_EQ(film_duration_of(1.5e-9), nanoseconds(2));
    EXPECT_EQ(film_duration_of(0.0400000004), nanoseconds(40000000));
    EXPECT_EQ(film_duration_of(-1.0), nanoseconds(0));
    EXPECT_TRUE(picture_not_due(milliseconds(40), milliseconds(39), milliseconds(1040)));
    EXPECT_FALSE(picture_not_due(milliseconds(40), milliseconds(39), milliseconds(1040) + nanoseconds(1)));
    EXPECT_FALSE(picture_not_due(milliseconds(40), milliseconds(40), milliseconds(0)));
}

}  // namespace
}  // namespace zelk::gfx
