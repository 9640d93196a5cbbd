/*
 * Checks the render layer's shader modules, pipeline and sampler descriptions, target handling,
 * frame steps and quad vertices without a real GPU. Modules are walked word by word and handed to
 * the external spirv-val, and the rule functions are compared as plain values. Whatever needs a
 * device runs on RecordingGpu, which carries out copies at submit, fails when told to and panics
 * on misuse. panic_text turns a panic into a string, so the exact wording of the messages is
 * pinned here too. Tests make their own RecordingGpu, but device_flags() is shared by the whole
 * program, so a test that depends on a flag sets it first.
 */
#include <gtest/gtest.h>

#include "panic_text.hpp"

#include <cstdlib>
#include <map>
#include <set>

#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/platform/render/gpu_shaders.hpp"
#include "zelk/test/recording_gpu.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

using namespace sdl_gpu;
using render::gpu::Module;
using test::panic_text;
using test::RecordingGpu;

// Prefix of the panics RecordingGpu raises itself. The table of misuses adds it to each expected
// text, while the checks that run before the device give their message bare, so a comparison also
// shows which of the two stopped the call.
constexpr std::string_view refused = "the GPU device refuses: ";

// The descriptor sets a module's variables are decorated with, counted.
std::map<std::uint32_t, std::uint32_t> descriptor_sets(std::span<const std::uint32_t> words) {
    // A SPIR-V module opens with five header words, so the walk starts at word 5. The first word
    // of an instruction holds its length in words in the upper half and its opcode in the lower:
    // 0x00040047 is a four-word instruction with opcode 71.
    std::map<std::uint32_t, std::uint32_t> sets;
    for (std::size_t at = 5; at < words.size();) {
        const std::uint32_t count = words[at] >> 16, opcode = words[at] & 0xFFFF;
        // A length of zero would leave the position where it is and loop forever.
        if (count == 0) break;
        // The length test comes first so that the words at +2 and +3 belong to this instruction.
        // Word +1 is the decorated id, +2 the decoration and +3 the set number, which becomes the
        // key.
        if (opcode == 71 && count >= 4 && words[at + 2] == 34) ++sets[words[at + 3]];  // OpDecorate DescriptorSet
        at += count;
    }
    return sets;
}

// Ties three things together for each module: the bytes pass the validator, the stage and resource
// counts in the table match the decorations in the code, and no variable sits in a set of the
// other stage. A new module has to be in the table and in module_count.
TEST(GpuShaders, EveryModuleIsValidSpirvWithTheResourcesItDeclares) {
    test::TempDir dir;
    ASSERT_EQ(render::gpu::shader_modules().size(), render::gpu::module_count);
    for (const auto& m : render::gpu::shader_modules()) {
        ASSERT_FALSE(m.words.empty()) << m.name;
        EXPECT_EQ(m.words[0], 0x07230203u) << m.name;
        const auto file = dir.write(std::string(m.name) + ".spv",
                                    std::vector<std::uint8_t>(m.code().begin(), m.code().end()));
        // Only the exit status counts, as the output is thrown away. spirv-val has to be on the
        // path, since a command that cannot be found also gives a non-zero status and fails the
        // test.
        const std::string command = "spirv-val --target-env vulkan1.0 '" + file.string() + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << m.name;
        const auto sets = descriptor_sets(m.words);
        const bool vertex = m.stage == ShaderStage::Vertex;
        // A set with no variables has no entry in the map, so it counts as 0. The map is const,
        // which rules out operator[].
        const auto in_set = [&](std::uint32_t set) { return sets.count(set) ? sets.at(set) : 0u; };
        // SDL's layout for SPIR-V: a vertex shader has its samplers in set 0 and uniform buffers
        // in set 1, a fragment shader in sets 2 and 3.
        EXPECT_EQ(in_set(vertex ? 0 : 2), m.samplers) << m.name;
        EXPECT_EQ(in_set(vertex ? 1 : 3), m.uniform_buffers) << m.name;
        EXPECT_EQ(in_set(vertex ? 2 : 0) + in_set(vertex ? 3 : 1), 0u) << m.name << " uses the other stage's sets";
    }
}

// The key counts its cull, compare and blend codes from 1 and the description counts from 0, so
// each value drops by one: compare 4 becomes 3, source 5 becomes 4. A source of 0 gives 255 for
// the source colour.
TEST(GpuPipelines, TheSceneKeyMapsOntoItsDescription) {
    struct Case {
        std::uint8_t cull, compare, source, destination;
        std::uint8_t cull_mode, depth_compare, source_colour, destination_colour;
    };
    for (const Case c : {Case{1, 4, 0, 6, 0, 3, 255, 0}, Case{2, 8, 5, 6, 1, 7, 4, 5}, Case{3, 1, 2, 2, 2, 0, 1, 1}}) {
        render::batches::PipelineKey key{1, 1, c.cull, c.compare, c.source, c.destination};
        const PipelineDesc d = render::gpu::scene_pipeline_desc(key, 4);
        EXPECT_EQ(d.cull_mode, c.cull_mode);
        EXPECT_EQ(d.depth_compare, c.depth_compare);
        EXPECT_EQ(d.source_colour, c.source_colour);
        // The alpha factor follows the colour factor, except that a source of 0 gives 0 here and
        // not 255.
        EXPECT_EQ(d.source_alpha, c.source == 0 ? 0 : c.source_colour);
        // With a source of 0 the destination is not compared, so the last number of the first case
        // has no effect.
        if (c.source) {
            EXPECT_EQ(d.destination_colour, c.destination_colour);
        }
        // The stride of 32 is the size of one scene vertex, and the 4 is the sample count passed
        // in above. The other three are the same for every key tried.
        EXPECT_EQ(std::tuple(d.vertex_stride, d.sample_count, d.front_face, d.depth_clip, d.depth_kind),
                  std::tuple(32u, 4u, 1, 1, 1));
    }
    // The second field is 0 here where the cases above have 1, and the description then writes no
    // colour channel.
    render::batches::PipelineKey clear{1, 0, 1, 8, 0, 0};
    EXPECT_EQ(render::gpu::scene_pipeline_desc(clear, 1).colour_writes, 0);

    RecordingGpu gpu;
    const ShaderId vs = render::gpu::create_spirv_shader(gpu, Module::SceneVertex);
    const ShaderId fs = render::gpu::create_spirv_shader(gpu, Module::SceneFragment);
    // The text has no device prefix: the count of 3 is stopped by the checks and not by
    // RecordingGpu.
    EXPECT_EQ(panic_text([&] { (void)create_pipeline(gpu, vs, fs, render::gpu::scene_pipeline_desc(clear, 3)); }),
              "3 samples a pixel: the GPU has 1, 2, 4 or 8");
}

TEST(GpuSamplers, NumberedByMipmapsClampAndLinear) {
    // Set before sampler_set(8), because a level above 1 panics while the flag is off.
    device_flags().anisotropy.store(true);
    const auto set = sampler_set(8);
    for (unsigned i = 0; i < 8; ++i) {
        // The index is three bits: 1 for linear, 2 for clamp, 4 for mipmaps. Index 6 is therefore
        // nearest, clamped, with mipmaps. Code that picks a sampler by number depends on this
        // order.
        const bool linear = i & 1, clamp = i & 2, mipmaps = i & 4;
        EXPECT_EQ(set[i].mag == Filter::Linear, linear) << i;
        EXPECT_EQ(set[i].address == AddressMode::ClampToEdge, clamp) << i;
        EXPECT_EQ(set[i].max_lod, mipmaps ? 1000.0f : 0.0f) << i;
        // Only the linear samplers get anisotropy, although the whole set was asked for 8.
        EXPECT_EQ(set[i].anisotropy, linear) << i;
    }
    auto backend = render::gpu::start(std::make_shared<RecordingGpu>());
    ASSERT_TRUE(backend);
    const auto& made = **backend;
    // The cast holds because the backend was started with a RecordingGpu just above.
    auto& device = static_cast<RecordingGpu&>(*made.device);
    // It shares filter, address mode and level limit with index 3 of the set but has anisotropy
    // off, which is why it is a sampler of its own.
    const SamplerDescription& ninth = device.sampler(made.linear_clamp);  // sharp and compose passes
    EXPECT_EQ(std::tuple(ninth.mag, ninth.address, ninth.max_lod, ninth.anisotropy),
              std::tuple(Filter::Linear, AddressMode::ClampToEdge, 0.0f, false));
    render::gpu::release(*backend->get());
}

// The first argument is the wish and the second the device's limit. The result is a power of two
// no larger than either, and never below 1: 12 with a limit of 16 gives 8, 3 gives 2, and 0 gives
// 1.
TEST(GpuLevels, AnisotropyAndSamplesFromTheOptions) {
    using render::gpu::anisotropy_level;
    using render::gpu::sample_level;
    EXPECT_EQ(anisotropy_level(12, 16), 8u);
    EXPECT_EQ(anisotropy_level(0, 16), 1u);
    EXPECT_EQ(anisotropy_level(16, 16), 16u);
    EXPECT_EQ(anisotropy_level(16, 1), 1u);
    EXPECT_EQ(anisotropy_level(3, 16), 2u);
    EXPECT_EQ(sample_level(8, 4), 4u);
    EXPECT_EQ(sample_level(3, 8), 2u);
    EXPECT_EQ(sample_level(0, 8), 1u);
}

// The device refuses what an SDL GPU device refuses, so the draw's tests catch a misuse.
TEST(RecordingGpuDevice, RefusesWhatTheDeviceRefuses) {
    // All cases share this device, texture and transfer buffer and run in table order, so what a
    // refused call leaves open is still there for the next one. Each case therefore takes a new
    // command buffer where it needs one.
    RecordingGpu gpu;
    auto colour = *create_texture(gpu, PixelKind::Bgra8, 8, 8, 1, use_sampler | use_colour_target);
    auto transfer = *create_transfer_buffer(gpu, 64);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string text;
    };
    const Case cases[] = {
        {"a copy pass in a render pass",
         [&] {
             const CommandId c = gpu.acquire_command_buffer();
             (void)gpu.begin_render_pass(c, {colour.texture});
             (void)gpu.begin_copy_pass(c);
         },
         "a copy pass begun inside another pass"},
        {"a draw outside a pass", [&] { gpu.draw(RenderPassId{999}, 3, 0); }, "a draw outside a render pass"},
        {"a draw with no pipeline",
         [&] {
             // The pass itself is valid, so the missing bind_pipeline is the only reason to
             // refuse.
             const RenderPassId p = gpu.begin_render_pass(gpu.acquire_command_buffer(), {colour.texture});
             gpu.draw(p, 3, 0);
         },
         "a draw with no pipeline bound"},
        {"an upload past the texture",
         [&] {
             const CopyPassId p = gpu.begin_copy_pass(gpu.acquire_command_buffer());
             // 6 + 4 = 10 passes the width of 8. The 16 bytes fit the 64-byte transfer buffer, so
             // only the texture's bound is broken.
             gpu.upload_to_texture(p, transfer.buffer, 0, colour.texture, {0, 6, 0, 4, 1}, false);
         },
         "an upload of 4 x 1 at (6, 0) past a 8 x 8 level"},
        {"a map over a map",
         [&] {
             (void)gpu.map(transfer.buffer, true);
             (void)gpu.map(transfer.buffer, true);
         },
         "a transfer buffer mapped while mapped"},
        {"an unmap without a map",
         [&] {
             // Needs a buffer of its own, as the case before leaves the shared one mapped.
             auto other = *create_transfer_buffer(gpu, 4);
             gpu.unmap(other.buffer);
         },
         "a transfer buffer unmapped without a map"},
        {"a sampled multisampled texture",
         [&] { (void)gpu.create_texture({PixelKind::Bgra8, 8, 8, 1, 4, use_sampler | use_colour_target}); },
         "a multisampled texture a sampler reads"},
        {"a uniform of the wrong size",
         [&] {
             // Pipeline, sampler and texture are all bound properly, so that only the uniform's
             // size is wrong: four floats are 16 bytes where the block takes eight.
             const ShaderId vs = render::gpu::create_spirv_shader(gpu, Module::FullscreenVertex);
             const ShaderId fs = render::gpu::create_spirv_shader(gpu, Module::SharpFragment);
             auto pipeline = *create_pipeline(gpu, vs, fs, {});
             const CommandId c = gpu.acquire_command_buffer();
             const RenderPassId p = gpu.begin_render_pass(c, {colour.texture});
             gpu.bind_pipeline(p, pipeline.pipeline);
             SamplerId sampler = gpu.create_sampler({});
             const TextureSampler binding{colour.texture, sampler};
             gpu.bind_fragment_samplers(p, 0, std::span(&binding, 1));
             const float sizes[4] = {};
             gpu.push_fragment_uniform(c, 0, {reinterpret_cast<const std::uint8_t*>(sizes), sizeof sizes});
             gpu.draw(p, 3, 0);
         },
         "a fragment uniform of 16 bytes for a block of 32"},
        {"a pipeline of another sample count",
         [&] {
             const ShaderId vs = render::gpu::create_spirv_shader(gpu, Module::FullscreenVertex);
             const ShaderId fs = render::gpu::create_spirv_shader(gpu, Module::MultisampleCopyFragment);
             PipelineDesc four;
             // The pass below draws into the shared texture, which has one sample, so the two
             // counts disagree.
             four.sample_count = 4;
             auto pipeline = *create_pipeline(gpu, vs, fs, four);
             const RenderPassId p = gpu.begin_render_pass(gpu.acquire_command_buffer(), {colour.texture});
             gpu.bind_pipeline(p, pipeline.pipeline);
         },
         "a pipeline of 4 samples in a pass of 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(panic_text(c.call), std::string(refused) + c.text) << c.what;
    // The guarded operations stop the program before the device sees a bad multisample request.
    EXPECT_EQ(panic_text([&] { (void)create_multisample_texture(gpu, false, 8, 8, use_sampler, 4); }),
              "a multisampled texture is a target, not read by a shader");
    // Colour target only, to get past the sampler rule tested above. 16 is not a valid count
    // either, but the device's limit answers first.
    EXPECT_EQ(panic_text([&] { (void)create_multisample_texture(gpu, false, 8, 8, use_colour_target, 16); }),
              "a texture of 16 samples on a device that takes 8");
}

TEST(RecordingGpuDevice, FailsOnRequestWithItsErrorText) {
    RecordingGpu gpu;
    // The number is how many calls still succeed before the failure: with 1, the first texture is
    // made and the second is not. The failure is used up once it strikes, so the transfer buffer
    // below is created normally.
    gpu.fail(RecordingGpu::Fail::Create, 1, "out of video memory");
    EXPECT_TRUE(create_texture(gpu, PixelKind::Bgra8, 4, 4, 1));
    auto second = create_texture(gpu, PixelKind::Bgra8, 4, 4, 1);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().text, "out of video memory");

    auto transfer = *create_transfer_buffer(gpu, 16);
    gpu.fail(RecordingGpu::Fail::Map, 0, "the map failed");
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    // A failure of the device comes back as an error the caller can handle.
    const Status written = write_transfer_buffer(gpu, transfer, 0, bytes, true);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, "the map failed");
    // 14 + 4 = 18 passes the 16 bytes. That is a mistake of the caller, so it panics where the
    // failed map returned a Status.
    EXPECT_EQ(panic_text([&] { (void)write_transfer_buffer(gpu, transfer, 14, bytes, true); }),
              "past the transfer buffer");

    gpu.fail(RecordingGpu::Fail::Acquire);
    // A failed acquire gives an id that tests false, not an error with a text.
    EXPECT_FALSE(gpu.acquire_command_buffer());
    gpu.fail(RecordingGpu::Fail::Submit);
    // The inner acquire works again because its failure was spent above; the submit is what fails.
    EXPECT_FALSE(gpu.submit(gpu.acquire_command_buffer()));
}

TEST(RecordingGpuDevice, CopiesBytesForReal) {
    RecordingGpu gpu;
    auto texture = *create_texture(gpu, PixelKind::Bgra8, 2, 2, 1, use_sampler | use_colour_target);
    auto transfer = *create_transfer_buffer(gpu, 16);
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(write_transfer_buffer(gpu, transfer, 0, pixels, true));
    const CommandId c = gpu.acquire_command_buffer();
    const CopyPassId p = begin_copy_pass(gpu, c);
    // Rows are 2 x 4 = 8 bytes, so offset 8 is where the second row of pixels starts. It goes to
    // row 1 of the texture, and row 0 stays zero.
    upload_rows(gpu, p, transfer, 8, texture, 1, 1);
    gpu.end_copy_pass(p);
    EXPECT_EQ(gpu.texture(texture.texture).levels[0], std::vector<std::uint8_t>(16, 0)) << "nothing before the submit";
    // The copy takes effect here. Reading the texture earlier gives the old bytes, as the check
    // above shows.
    ASSERT_TRUE(gpu.submit(c));
    std::vector<std::uint8_t> expected(8, 0);
    expected.insert(expected.end(), pixels.begin() + 8, pixels.end());
    EXPECT_EQ(gpu.texture(texture.texture).levels[0], expected);
    auto back = download_picture(gpu, texture);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, expected);
}

// make_targets builds the complete new set before it gives up the old one. The test goes through
// first make, same size, failed remake and successful remake on one backend, and each step relies
// on the state the last one left.
TEST(GpuTargets, RemadeOnlyForANewSizeAndKeptWhenARemakeFails) {
    auto device = std::make_shared<RecordingGpu>();
    auto started = render::gpu::start(device);
    ASSERT_TRUE(started);
    render::gpu::GpuBackend& b = **started;
    ASSERT_TRUE(render::gpu::make_targets(b, 64, 48));
    EXPECT_TRUE(b.clear_depth);
    const auto generation = b.generation;
    const TextureId colour = b.screen_colour.texture;
    // Lowered by hand because a fresh make raises it: had the second call rebuilt the targets, the
    // flag would be up again.
    b.clear_depth = false;
    ASSERT_TRUE(render::gpu::make_targets(b, 64, 48));
    EXPECT_EQ(b.screen_colour.texture, colour);
    EXPECT_FALSE(b.clear_depth) << "the same size keeps the clear-depth flag as it was";
    EXPECT_EQ(b.generation, generation);

    // Counted before the failure, so that equality afterwards proves both that the old textures
    // survive and that the partly built set is gone.
    const std::size_t alive = device->textures_alive();
    device->fail(RecordingGpu::Fail::Create, 3, "no room for a canvas");  // the fourth object of six
    const Status failed = render::gpu::make_targets(b, 80, 60);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, "no room for a canvas");
    // Size and texture must stay a matching pair; a new size stored with old targets would make
    // the next call for 80 x 60 look like nothing to do.
    EXPECT_EQ(std::tuple(b.width, b.height, b.screen_colour.texture), std::tuple(64u, 48u, colour));
    EXPECT_TRUE(device->alive(colour));
    EXPECT_EQ(device->textures_alive(), alive) << "what the failed remake made is released";

    ASSERT_TRUE(render::gpu::make_targets(b, 80, 60));
    EXPECT_FALSE(device->alive(colour)) << "the old targets go once the new ones are in";
    // One step for two attempts: the failed remake does not count, so a changed generation means
    // that the targets really were replaced.
    EXPECT_EQ(b.generation, generation + 1);
    render::gpu::release(b);
}

TEST(GpuFrameRules, TargetSizesAndStepLists) {
    using namespace render::gpu;
    using K = StepKind;
    using F = StepFilter;
    // Each entry is a target number with its size. Scaled rounds to the nearest pixel: 481 x 150 /
    // 100 = 721.5 becomes 722. Sharp keeps the full size at 75, and Larger lists its own target 2
    // ahead of the screen's target 0.
    EXPECT_EQ(target_sizes(TargetMode::Screen, 640, 480, 100), (std::vector<TargetSize>{{0, 640, 480}}));
    EXPECT_EQ(target_sizes(TargetMode::Sharp, 640, 480, 75), (std::vector<TargetSize>{{1, 640, 480}}));
    EXPECT_EQ(target_sizes(TargetMode::Scaled, 640, 481, 150), (std::vector<TargetSize>{{1, 960, 722}}));
    EXPECT_EQ(target_sizes(TargetMode::Larger, 640, 480, 100, 1280, 960),
              (std::vector<TargetSize>{{2, 1280, 960}, {0, 640, 480}}));

    EXPECT_TRUE(frame_steps(TargetMode::Screen, 100, 100, std::nullopt).empty());
    // The third field of a step is the scene's percentage and the fourth the target. The scene
    // goes to target 1 at 75 and is then copied out to target 0 with the sharp filter.
    EXPECT_EQ(frame_steps(TargetMode::Sharp, 75, 100, std::nullopt),
              (std::vector<FrameStep>{{K::CopyIn, F::Nearest, 0, 1, 0}, {K::Scene, F::Nearest, 75, 1, 0},
                                      {K::CopyOut, F::Sharp, 0, 1, 0}}));
    // The copy out is linear at 150 and nearest at 75.
    EXPECT_EQ(frame_steps(TargetMode::Scaled, 150, 100, std::nullopt).back().filter, F::Linear);
    EXPECT_EQ(frame_steps(TargetMode::Scaled, 75, 100, std::nullopt).back().filter, F::Nearest);
    // The scene is drawn twice, at 200 into target 2 and at 100 into target 0, and the screen is
    // kept at the end.
    EXPECT_EQ(frame_steps(TargetMode::Larger, 100, 200, std::nullopt),
              (std::vector<FrameStep>{{K::CopyIn, F::Linear, 0, 2, 0}, {K::Scene, F::Nearest, 200, 2, 0},
                                      {K::Scene, F::Nearest, 100, 0, 0}, {K::Keep, F::Nearest, 0, 0, 0}}));
    // With a kept picture numbered 1, the first step starts target 2 from that picture instead of
    // stretching the screen; the remaining steps are unchanged.
    EXPECT_EQ(frame_steps(TargetMode::Larger, 100, 200, 1u),
              (std::vector<FrameStep>{{K::KeptPicture, F::Nearest, 0, 2, 1}, {K::Scene, F::Nearest, 200, 2, 0},
                                      {K::Scene, F::Nearest, 100, 0, 0}, {K::Keep, F::Nearest, 0, 0, 0}}));
}

TEST(GpuFrameRules, QuadVerticesCarryTheirModePair) {
    using namespace render::gpu;
    // The first mode value tells the three kinds apart. Zero or more is a palette column with the
    // row beside it, -1 is a plain glyph, and -2 or less is a solid colour stored as -(red_green +
    // 2). The 2 keeps black, which gives -2, away from the glyph's -1.
    QuadRecord solid;
    solid.x = 10;
    solid.y = 20;
    solid.width = 4;
    solid.height = 2;
    solid.solid = 1;
    solid.fill_blue = 0x30;
    solid.fill_red_green = 0x1020;
    QuadRecord palette;
    palette.flags = 1;
    palette.palette_column = 7;
    palette.palette_row = 9;
    QuadRecord glyph;
    glyph.atlas_x = 100;
    glyph.atlas_y = 200;
    glyph.width = 3;
    glyph.height = 5;
    const std::vector<QuadRecord> quads = {solid, palette, glyph};
    const auto v = quad_vertices(quads);
    // Six vertices for each of three quads, so the palette quad starts at 6 and the glyph at 12.
    ASSERT_EQ(v.size(), 18u);
    // 0x1020 is 4128, so the first mode value is -4130. Blue travels unchanged in the second.
    EXPECT_EQ(v[0], (QuadVertex{10, 20, 0, 0, -(0x1020 + 2.0f), 0x30}));
    EXPECT_EQ(v[4], (QuadVertex{14, 22, 4, 2, -(0x1020 + 2.0f), 0x30}));  // bottom-right
    EXPECT_EQ(v[5], (QuadVertex{10, 22, 0, 2, -(0x1020 + 2.0f), 0x30}));  // bottom-left
    EXPECT_EQ(std::tuple(v[6].mode0, v[6].mode1), std::tuple(7.0f, 9.0f));
    EXPECT_EQ(v[13], (QuadVertex{3, 0, 103, 200, -1, -1}));  // top-right
}

}  // namespace
}  // namespace zelk
