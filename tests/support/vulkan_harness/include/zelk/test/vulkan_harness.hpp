// Runs the GPU layer's shader modules on a software Vulkan device without a window: each draw
// gets a pipeline of its two modules with SDL GPU's resource sets (vertex samplers 0, vertex
// uniforms 1, fragment samplers 2, fragment uniforms 3), draws into a small target image of
// B8G8R8A8, R8 or R8G8 texels and reads the target back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelk/platform/ffi/sdl_gpu.hpp"
#include "zelk/platform/render/gpu_shaders.hpp"

namespace zelk::test {

// A B8G8R8A8 picture a fragment module samples (clamped at its edges).
struct HarnessTexture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> bytes;  // blue, green, red, alpha a texel
    bool linear = false;
};

struct HarnessAttribute {
    std::uint32_t location = 0, offset = 0;
    std::uint8_t format = 0;  // as the GPU layer's: 0 two floats, 1 four floats, 2 four bytes normalized
};

struct HarnessDraw {
    render::gpu::Module vertex = render::gpu::Module::FullscreenVertex;
    render::gpu::Module fragment = render::gpu::Module::PictureFragment;
    sdl_gpu::PixelKind target = sdl_gpu::PixelKind::Bgra8;
    std::uint32_t width = 1, height = 1;
    std::vector<std::uint8_t> clear;  // the target's bytes before the draw: one texel's, repeated
    std::vector<HarnessTexture> textures;  // fragment samplers 0, 1, ...
    std::vector<std::uint8_t> vertex_uniform, fragment_uniform;
    std::vector<std::uint8_t> vertices;
    std::uint32_t stride = 0;
    std::vector<HarnessAttribute> attributes;
    std::uint32_t vertex_count = 3;
};

class VulkanHarness {
  public:
    // The harness on the first device the loader offers, with VK_ICD_FILENAMES naming Mesa's
    // software device when the caller left it unset; none, with the reason, when there is none.
    static std::unique_ptr<VulkanHarness> open(std::string& why_not);
    ~VulkanHarness();
    VulkanHarness(const VulkanHarness&) = delete;
    VulkanHarness& operator=(const VulkanHarness&) = delete;

    // The target's bytes after the draw (row after row, no padding); stops the test on a Vulkan error.
    std::vector<std::uint8_t> draw(const HarnessDraw& draw);
    const std::string& device_name() const;

  private:
    VulkanHarness();
    struct Vk;
    std::unique_ptr<Vk> vk_;
};

}  // namespace zelk::test
