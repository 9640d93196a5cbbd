// The film player over the demo folder's MPEG film (352 x 240, 25 a second, 3 s, made by ffmpeg at
// the start): each picture decoded by the player's decoder, converted and stretched onto a locked
// 640 x 480 screen at 4 bytes a pixel, as a share of the picture period (counter
// share_of_picture_period: 1 would draw just in time). The film's set-up is outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "shell/film/film_picture.hpp"
#include "shell/film/film_setup.hpp"
#include "zelk/demo/demo_films.hpp"
#include "zelk/test/locked_screen.hpp"
#include "zelk/test/temp_dir.hpp"

namespace {

void play_demo_mpeg_film(benchmark::State& state) {
    zelk::test::TempDir folder;
    const auto film = zelk::test::ffmpeg_mpeg_film(folder.path(), zelk::test::demo_mpeg_recipe());
    if (!film) {
        state.SkipWithError("ffmpeg made no film (tools/packages/film.txt)");
        return;
    }
    std::int64_t pictures = 0;
    zelk::gfx::GfxOwner owner;
    const zelk::gfx::SharedPixels pixels = zelk::test::lock_filled_screen(owner, 640, 480, 32, 0);
    zelk::shell::ScreenDescription screen;
    screen.masks = {0x0000FF, 0x00FF00, 0xFF0000, 0};
    const auto draw = [&](const zelk::gfx::YuvPicture& picture) {
        const zelk::gfx::FilmPicture converted{false, zelk::gfx::convert_yuv_picture(picture), picture.width,
                                               picture.height};
        zelk::gfx::draw_film_picture(converted, screen, owner);
        ++pictures;
    };
    const double period = 1.0 / 25;
    double playing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = zelk::gfx::set_up_mpeg_film(*film, "bench");
        state.ResumeTiming();
        if (!setup) {
            state.SkipWithError(setup.error().text.c_str());
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& packet : setup->packets) {
            (void)setup->decoder->decode(std::span<const std::uint8_t>(packet), draw);
        }
        (void)setup->decoder->decode(std::nullopt, draw);
        playing += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    zelk::gfx::register_locked_pixels(zelk::gfx::screen_pixels_handle, nullptr);
    state.counters["share_of_picture_period"] = pictures > 0 ? playing / pictures / period : 0;
}
BENCHMARK(play_demo_mpeg_film)->Unit(benchmark::kMillisecond);

}  // namespace
