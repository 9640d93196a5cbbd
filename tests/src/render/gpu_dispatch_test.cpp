// The renderer core's road into the SDL GPU backend: with a backend on a device, a noted frame
// is drawn on the device instead of by the software rasteriser.
#include <gtest/gtest.h>

#include "render/draw.hpp"
#include "render/frame_flags.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/recording_gpu.hpp"

namespace zelk::render {
namespace {

TEST(GpuDispatch, ANotedFrameIsDrawnOnTheDevice) {
    test::DrawScene scene{8, 8};
    draw_calls::DrawRecorder& r = scene.recorder();
    test::plain_states(r);
    auto device = std::make_shared<test::RecordingGpu>();
    auto started = gpu::start(device);
    ASSERT_TRUE(started);
    backend::install(GpuBackendState{std::unique_ptr<gpu::GpuBackend, GpuBackendDeleter>(started->release())});
    frame_flags().hardware_3d.store(1);

    scene.fan({{0, 0}, {8, 0}, {8, 8}});
    scene.draw();
    std::size_t scene_draws = 0;
    for (const auto& d : device->draws()) scene_draws += d.fragment_uniform.size() == 32 && d.vertices == 3;
    EXPECT_EQ(scene_draws, 1u);
    EXPECT_EQ(scene.pixel(7, 1), test::untouched_pixel) << "the software rasteriser drew nothing";
    EXPECT_TRUE(backend::with_gpu([](gpu::GpuBackend& b) { EXPECT_EQ(std::tuple(b.width, b.height), std::tuple(8u, 8u)); }));

    backend::stop(backend::take());
    frame_flags().hardware_3d.store(0);
    EXPECT_FALSE(backend::with_gpu([](gpu::GpuBackend&) {}));
}

}  // namespace
}  // namespace zelk::render
