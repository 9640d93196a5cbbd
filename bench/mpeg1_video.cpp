// The MPEG-1 picture decoder: a 352 x 240 film of I, P and B pictures at 30000/1001 a second
// (two seconds made by ffmpeg at the start), decoded packet by packet to its end, as a share of
// the pictures' play time (counter share_of_picture_period: 1 would decode just in time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "zelk/core/film/mpeg1_video.hpp"
#include "zelk/core/film/mpeg_film.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/temp_dir.hpp"

namespace {

void decode_mpeg1_film(benchmark::State& state) {
    zelk::test::TempDir folder;
    zelk::test::MpegFilmRecipe recipe;
    recipe.source = "testsrc2=s=352x240:r=30000/1001:d=2";
    recipe.video = {"-c:v", "mpeg1video", "-g", "15", "-bf", "2", "-b:v", "1500k"};
    recipe.sound = false;
    const auto film = zelk::test::ffmpeg_mpeg_film(folder.path(), recipe);
    const auto streams = film
                             ? zelk::film::demux_program_stream(*film)
                             : zelk::Result<zelk::film::ElementaryStreams>(zelk::Error::bad_input("no film"));
    if (!streams) {
        state.SkipWithError("ffmpeg made no film (tools/packages/film.txt)");
        return;
    }
    std::vector<std::vector<std::uint8_t>> packets;
    for (const auto& range : zelk::film::index_video_pictures(streams->video))
        packets.emplace_back(streams->video.begin() + static_cast<std::ptrdiff_t>(range.begin),
                             streams->video.begin() + static_cast<std::ptrdiff_t>(range.end));
    packets.emplace_back();
    const double period = 1001.0 / 30000;
    double decoding = 0;
    std::int64_t pictures = 0;
    for (auto _ : state) {
        zelk::film::Mpeg1Decoder decoder = zelk::film::new_mpeg1_decoder();
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& packet : packets) {
            auto picture = zelk::film::decode_mpeg1_picture(decoder, packet);
            if (picture && picture.value()) ++pictures;
            benchmark::DoNotOptimize(picture);
        }
        decoding += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["share_of_picture_period"] = pictures > 0 ? decoding / pictures / period : 0;
}
BENCHMARK(decode_mpeg1_film)->Unit(benchmark::kMillisecond);

}  // namespace
