/*
 * Holds a fixed table of SPIR-V shader modules and creates device shaders from its rows. A row is
 * found either by its Module value, used as an index, or by the span of its code.
 * create_spirv_shader takes the first way and passes the row's code, stage and resource counts to
 * the device.
 */
#include <cstdint>

#include "zelk/platform/render/gpu_shaders.hpp"

namespace zelk::render::gpu {
namespace {

#include "scene_vert.h"
#include "scene_frag.h"
#include "quad_vert.h"
#include "quad_frag.h"
#include "fullscreen_vert.h"
#include "picture_frag.h"
#include "compose_frag.h"
#include "multisample_copy_frag.h"
#include "sharp_frag.h"
#include "mirror_reduce_frag.h"
#include "rescale_frag.h"
#include "luma_frag.h"
#include "chroma_frag.h"

using sdl_gpu::ShaderStage;
constexpr ShaderStage vertex = ShaderStage::Vertex, fragment = ShaderStage::Fragment;

// The rows must stand in the order of the Module values, because shader_module uses the value as
// an index. A row out of place would hand out another module's code without any error.
const ShaderModule modules[module_count] = {
    {Module::SceneVertex, "scene vertex", vertex, 0, 1, 8, zelk_spirv_scene_vert},
    {Module::SceneFragment, "scene fragment", fragment, 1, 1, 32, zelk_spirv_scene_frag},
    {Module::QuadVertex, "quad vertex", vertex, 0, 1, 8, zelk_spirv_quad_vert},
    {Module::QuadFragment, "quad fragment", fragment, 1, 0, 0, zelk_spirv_quad_frag},
    {Module::FullscreenVertex, "full-screen vertex", vertex, 0, 0, 0, zelk_spirv_fullscreen_vert},
    {Module::PictureFragment, "picture fragment", fragment, 1, 0, 0, zelk_spirv_picture_frag},
    {Module::ComposeFragment, "compose fragment", fragment, 3, 0, 0, zelk_spirv_compose_frag},
    {Module::MultisampleCopyFragment, "multisample copy fragment", fragment, 1, 0, 0, zelk_spirv_multisample_copy_frag},
    {Module::SharpFragment, "sharp fragment", fragment, 1, 1, 32, zelk_spirv_sharp_frag},
    {Module::MirrorReduceFragment, "mirror reduce fragment", fragment, 1, 0, 0, zelk_spirv_mirror_reduce_frag},
    {Module::RescaleFragment, "rescale fragment", fragment, 1, 1, 8, zelk_spirv_rescale_frag},
    {Module::LumaFragment, "luma fragment", fragment, 1, 0, 0, zelk_spirv_luma_frag},
    {Module::ChromaFragment, "chroma fragment", fragment, 1, 0, 0, zelk_spirv_chroma_frag},
};

}  // namespace

std::span<const ShaderModule> shader_modules() {
    return modules;
}

// There is no range check, so the value must be one that has a row in the table.
const ShaderModule& shader_module(Module module) {
    return modules[static_cast<std::size_t>(module)];
}

// Compares the address and length of the code, not its bytes. A copy of a module's code is
// therefore not found and gives null.
const ShaderModule* module_of(std::span<const std::uint8_t> code) {
    for (const ShaderModule& m : modules)
        if (m.code().data() == code.data() && m.code().size() == code.size()) return &m;
    return nullptr;
}

// The sampler and uniform buffer counts have to agree with what the SPIR-V code declares. A
// failure shows as an empty id, which the caller has to test.
sdl_gpu::ShaderId create_spirv_shader(sdl_gpu::Device& device, Module module) {
    const ShaderModule& m = shader_module(module);
    return device.create_shader({m.code(), m.stage, m.samplers, m.uniform_buffers});
}

}  // namespace zelk::render::gpu
