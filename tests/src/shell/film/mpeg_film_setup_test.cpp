/*
 * Has ffmpeg or the bit writer make small MPEG program streams, gives them to set_up_mpeg_film and
 * checks the set-up that comes back: its info text, frame period, sound and packets. In the first
 * test the packets then go through the set-up's own decoder in order, followed by a call without a
 * packet that draws out what was held back. The other two tests cover a sound that cannot be
 * decoded, which leaves a silent film and one log line, and a stream without video, which is an
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/film/film_setup.hpp"
#include "zelk/test/mpeg_video_bits.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx {
namespace {

TEST(MpegFilmSetUp, DescribesTheFilmAndHandsOverItsPacketsPeriodAndSound) {
    test::TempDir folder;
    struct Case {
        const char* name;
        test::MpegFilmRecipe recipe;
        std::string info;
        FilmDuration period;
    };
    test::MpegFilmRecipe plain, film_rate, silent;
    plain.source = "testsrc2=s=64x48:r=25:d=2";
    film_rate.source = "testsrc2=s=64x48:r=24000/1001:d=2";
    silent.source = "testsrc2=s=64x48:r=25:d=1";
    silent.sound = false;
    // Periods are whole nanoseconds, cut down: 1001 / 24000 s is 41708333.3 ns, so 41708333. Two
    // seconds at that rate are 47.95 pictures, hence 48 packets.
    const Case cases[] = {
        {"25 a second with sound", plain,
         "MPEG-1, 50 packets, 25.000 a second, sound 44100 Hz 2 channels, 2.0 s", FilmDuration{40000000}},
        {"24000/1001 a second", film_rate,
         "MPEG-1, 48 packets, 23.976 a second, sound 44100 Hz 2 channels, 2.0 s", FilmDuration{41708333}},
        {"no sound", silent, "MPEG-1, 25 packets, 25.000 a second, sound none", FilmDuration{40000000}},
    };
    for (const Case& c : cases) {
        const auto film = test::ffmpeg_mpeg_film(folder.path(), c.recipe);
        ASSERT_TRUE(film) << c.name;
        test::ProgramLog log;
        auto setup = set_up_mpeg_film(*film, "films/intro.mpg");
        ASSERT_TRUE(setup) << c.name << ": " << setup.error().text;
        EXPECT_EQ(setup->info, c.info);
        EXPECT_EQ(setup->frame_period, c.period) << c.name;
        EXPECT_EQ(setup->sound.has_value(), c.recipe.sound) << c.name;
        EXPECT_TRUE(log.lines().empty()) << c.name;
        // Every packet but the last ends where the next picture's headers begin.
        std::size_t pictures = 0;
        int given = 0;
        for (const auto& packet : setup->packets) {
            ASSERT_GE(packet.size(), 4u);
            EXPECT_TRUE(packet[0] == 0 && packet[1] == 0 && packet[2] == 1) << c.name;
            ASSERT_TRUE(setup->decoder->decode(packet, [&](const YuvPicture&) { ++given; }));
            ++pictures;
        }
        // The decoder may hold pictures back, so given is compared with the packet count only
        // after this last call. The layout checks run just on the pictures it brings out: chroma
        // is halved both ways, so a luma pitch of 64 goes with 32.
        ASSERT_TRUE(setup->decoder->decode(std::nullopt, [&](const YuvPicture& picture) {
            ++given;
            EXPECT_EQ(picture.horizontal_divisor, 2u);
            EXPECT_EQ(picture.vertical_divisor, 2u);
            EXPECT_EQ(picture.luma.pitch, 64u);
            EXPECT_EQ(picture.blue.pitch, 32u);
        }));
        EXPECT_EQ(given, static_cast<int>(pictures)) << c.name;
    }
}

TEST(MpegFilmSetUp, ASoundThatDoesNotDecodeIsTracedAndTheFilmPlaysSilent) {
    test::MpegBitWriter video;
    test::put_sequence_header(video);
    // The zero bytes hold no sound frame, and the sequence header alone makes up the one video
    // packet.
    const auto file = test::mpeg_program_stream(video.finished(), std::vector<std::uint8_t>(600, 0));
    test::ProgramLog log;
    auto setup = set_up_mpeg_film(file, "films/intro.mpg");
    ASSERT_TRUE(setup) << setup.error().text;
    EXPECT_FALSE(setup->sound);
    EXPECT_EQ(setup->info, "MPEG-1, 1 packets, 25.000 a second, sound none");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "gfx::play_film: films/intro.mpg: played without sound: no sound frame decoded"});
}

TEST(MpegFilmSetUp, RefusesAStreamWithoutVideo) {
    const auto setup = set_up_mpeg_film(test::mpeg_program_stream({}, {1, 2, 3}), "films/intro.mpg");
    ASSERT_FALSE(setup);
    EXPECT_EQ(setup.error().text, "an MPEG stream without video");
}

}  // namespace
}  // namespace zelk::gfx
