// The film player's per-picture and per-film work. A 352 x 240 picture converted from its three
// planes and stretched onto a locked 640 x 480 and 1280 x 720 screen at 4 bytes a pixel, as a
// ratio to a memcpy of the screen's bytes (counter ratio: the picture's time over the copy's).
// And decode_mp2 of 10 s of 44.1 kHz stereo made by ffmpeg at the start, as a share of the
// sound's play time (counter share_of_play_time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "shell/film/film_picture.hpp"
#include "zelk/core/film/mp2.hpp"
#include "zelk/test/locked_screen.hpp"
#include "zelk/demo/files/mpeg_audio_tools.hpp"
#include "zelk/test/temp_dir.hpp"

namespace {

using zelk::gfx::YuvPicture;

// Times the picture's work and a plain copy in the same pass and sums them apart, so other load on
// the machine tends to fall on both. The arguments set the screen's size; the picture's stays
// fixed.
void film_picture_onto_screen(benchmark::State& state) {
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = static_cast<std::uint32_t>(state.range(1));
    constexpr std::uint32_t picture_width = 352, picture_height = 240;
    // Each colour plane is half as wide and half as high: 176 x 120, or 21,120 samples against the
    // luma's 84,480. The strides and sizes given to the picture below must agree with these
    // lengths.
    std::vector<std::uint8_t> luma(picture_width * picture_height), blue(luma.size() / 4), red(luma.size() / 4);
    for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(16 + i % 219);
    for (std::size_t i = 0; i < blue.size(); ++i) {
        // The cast keeps the low 8 bits, so the ramp wraps: i = 86 gives 258, stored as 2.
        blue[i] = static_cast<std::uint8_t>(i * 3);
        red[i] = static_cast<std::uint8_t>(i * 5);
    }
    const YuvPicture picture{{luma, picture_width},
                             {blue, picture_width / 2},
                             {red, picture_width / 2},
                             picture_width,
                             picture_height,
                             2,
                             2};
    zelk::gfx::GfxOwner owner;
    const zelk::gfx::SharedPixels pixels = zelk::test::lock_filled_screen(owner, width, height, 32, 0);
    zelk::shell::ScreenDescription screen;
    screen.masks = {0x0000FF, 0x00FF00, 0xFF0000, 0};
    // Both buffers are filled here, so their pages are touched before the first timed copy.
    std::vector<std::uint8_t> source(std::size_t{width} * height * 4, 7), copy(source.size());
    double drawing = 0, copying = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The conversion is made anew in each pass, inside the timing. The converted picture is
        // released at the end of the pass, after t2, so its release counts in neither sum.
        zelk::gfx::FilmPicture converted{false, zelk::gfx::convert_yuv_picture(picture), picture_width,
                                         picture_height};
        zelk::gfx::draw_film_picture(converted, screen, owner);
        benchmark::DoNotOptimize(converted.pixels.data());
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        const auto t2 = std::chrono::steady_clock::now();
        drawing += std::chrono::duration<double>(t1 - t0).count();
        copying += std::chrono::duration<double>(t2 - t1).count();
    }
    // The handle is a constant that every run shares, so this run's screen is taken off it before
    // the next size is set up.
    zelk::gfx::register_locked_pixels(zelk::gfx::screen_pixels_handle, nullptr);
    state.counters["ratio"] = copying > 0 ? drawing / copying : 0;
}
BENCHMARK(film_picture_onto_screen)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void decode_mp2_ten_seconds(benchmark::State& state) {
    constexpr std::uint32_t rate = 44100, channels = 2;
    constexpr double seconds = 10.0;
    zelk::test::TempDir folder;
    const auto stream = zelk::test::ffmpeg_mp2(folder.path(), zelk::test::mpeg_test_signal(rate, channels, seconds),
                                               rate, channels, 192);
    if (!stream) {
        state.SkipWithError("ffmpeg made no stream (tools/packages/film.txt)");
        return;
    }
    double decoding = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The sound lives until the end of the pass, after the clock is read, so its release is
        // not counted.
        auto sound = zelk::film::decode_mp2(*stream);
        benchmark::DoNotOptimize(sound);
        decoding += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    // For example, 20 runs in 1 s are 0.05 s each, a share of 0.005. With no runs the counter is
    // 0, not a division by zero.
    state.counters["share_of_play_time"] = runs > 0 ? decoding / runs / seconds : 0;
}
BENCHMARK(decode_mp2_ten_seconds)->Unit(benchmark::kMillisecond);

}  // namespace
