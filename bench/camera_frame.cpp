// The scanning page's work on one camera frame: a 1280 x 720 NV12 frame converted into the
// picture and scaled into the page's box on a 1280 x 720 screen, reported as a share of a 60 Hz
// frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "save_code/camera_picture.hpp"
#include "save_code/page_draw.hpp"

namespace {

using namespace zelk;

void BM_CameraFrameIntoTheBox(benchmark::State& state) {
    constexpr std::int32_t w = 1280, h = 720;
    std::vector<std::uint8_t> bytes(std::size_t{w} * h * 3 / 2);
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 131 >> 3);
    camera::CameraFrame frame;
    frame.width = w;
    frame.height = h;
    frame.pitch = w;
    frame.format = camera::PixelFormat::nv12;
    frame.pixels = bytes;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<save_code::CameraPicture> picture = save_code::convert_camera_frame(frame);
        const save_code::PictureBox box = save_code::picture_box(1280, 720, &*picture);
        const std::uint32_t shown_height = static_cast<std::uint32_t>(std::int64_t{box.width} * h / w);
        std::vector<std::uint32_t> scaled =
            save_code::scaled_picture(*picture, static_cast<std::uint32_t>(box.width), shown_height, true);
        benchmark::DoNotOptimize(scaled.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["share_of_60hz_frame"] = seconds / static_cast<double>(state.iterations()) / (1.0 / 60.0);
}
BENCHMARK(BM_CameraFrameIntoTheBox)->Unit(benchmark::kMillisecond);

}  // namespace
