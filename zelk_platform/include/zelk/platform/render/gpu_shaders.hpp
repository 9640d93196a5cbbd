// The SDL GPU renderer's thirteen shader modules, SPIR-V carried in the program, with the
// resources each declares in SDL GPU's sets (vertex samplers 0, vertex uniforms 1, fragment
// samplers 2, fragment uniforms 3) and the byte size of its uniform block.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/platform/ffi/sdl_gpu_device.hpp"

namespace zelk::render::gpu {

enum class Module : std::uint8_t {
    SceneVertex,
    SceneFragment,
    QuadVertex,
    QuadFragment,
    FullscreenVertex,
    PictureFragment,
    ComposeFragment,
    MultisampleCopyFragment,
    SharpFragment,
    MirrorReduceFragment,
    RescaleFragment,
    LumaFragment,
    ChromaFragment,
};
inline constexpr std::size_t module_count = 13;

struct ShaderModule {
    Module module;
    std::string_view name;
    sdl_gpu::ShaderStage stage;
    std::uint32_t samplers = 0, uniform_buffers = 0;
    std::uint32_t uniform_bytes = 0;  // of its one uniform block; 0 without one
    std::span<const std::uint32_t> words;

    std::span<const std::uint8_t> code() const {
        return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size_bytes()};
    }
};

std::span<const ShaderModule> shader_modules();
const ShaderModule& shader_module(Module module);
// The module whose code the span is (the same bytes), or none.
const ShaderModule* module_of(std::span<const std::uint8_t> code);

// The module as a shader of the device: none, with SDL's error text, when it is refused.
sdl_gpu::ShaderId create_spirv_shader(sdl_gpu::Device& device, Module module);

}  // namespace zelk::render::gpu
