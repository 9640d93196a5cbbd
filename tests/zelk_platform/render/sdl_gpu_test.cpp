/*
 * Tests the checks that guard the GPU calls, together with the sampler, readback and canvas row
 * rules, as plain functions on small hand-made records. No device is needed, and the first test
 * even expects that none can be created. Most checks return quietly on good input and panic on
 * bad, so tests pair the last accepted value with the first refused one and compare the panic's
 * text. The anisotropy test changes device_flags(), which is shared by the program, and leaves it
 * off.
 */
#include <gtest/gtest.h>

#include "panic_text.hpp"

#include <functional>
#include <string>
#include <vector>

#include "zelk/platform/ffi/sdl_gpu.hpp"
#include "zelk/platform/ffi/sdl_gpu_readback.hpp"

namespace zelk {
namespace {

using namespace sdl_gpu;

using test::panic_text;

// The missing device is an ordinary recoverable error and not a panic, which lets a caller carry
// on without it.
TEST(GpuDevice, IsUnavailableSoTheRendererFallsBack) {
    auto device = create_device();
    ASSERT_FALSE(device);
    EXPECT_EQ(device.error().kind, ErrorKind::Recoverable);
    EXPECT_EQ(device.error().text, no_gpu_device);
}

TEST(GpuChecks, TransferPiecesAndBuffers) {
    TransferBufferRecord transfer{{}, 64};
    check_piece(transfer, 64, 0);  // nothing at the very end
    EXPECT_EQ(panic_text([&] { check_piece(transfer, 64, 1); }), "past the transfer buffer");
    // Offset plus size wraps round to 1 in 64 bits. A check that simply added the two and compared
    // with 64 would let this through.
    EXPECT_EQ(panic_text([&] { check_piece(transfer, ~0ull, 2); }), "past the transfer buffer");
    // 2 x 4 pixels of 4 bytes are 32 bytes, which from offset 32 end exactly at 64. Starting at 36
    // they would end at 68.
    check_picture(transfer, 32, 2, 4);
    EXPECT_EQ(panic_text([&] { check_picture(transfer, 36, 2, 4); }), "past the transfer buffer");
    // The size has to fit both buffers. 49 is too much for the 48-byte destination, and 65 too
    // much for the 64-byte transfer buffer even though the destination holds 100.
    check_buffers(48, transfer, {{}, 48});
    EXPECT_EQ(panic_text([&] { check_buffers(49, transfer, {{}, 48}); }), "past the buffers");
    EXPECT_EQ(panic_text([&] { check_buffers(65, transfer, {{}, 100}); }), "past the buffers");
}

TEST(GpuChecks, RegionsAndMipLevels) {
    // A 3 x 1 texture with two levels. Halving rounds down but stops at 1, so level 1 is 1 x 1.
    TextureRecord texture{{}, 3, 1, 2};
    check_region(texture, 1, 0, 0, 1, 1);
    // On level 0 a width of 2 from x = 1 ends exactly at 3.
    check_region(texture, 0, 1, 0, 2, 1);
    EXPECT_EQ(
        panic_text([&] { check_region(texture, 1, 0, 0, 2, 1); }),
        "the GPU was asked to go past a texture: a 2 x 1 region at (0, 0) is not inside a 1 x 1 texture");
    // 0xFFFFFFFF + 2 wraps to 1 in 32 bits, so the region must be refused without relying on that
    // sum.
    EXPECT_EQ(
        panic_text([&] { check_region(texture, 0, 0xFFFFFFFF, 0, 2, 1); }),
        "the GPU was asked to go past a texture: a 2 x 1 region at (4294967295, 0) is not inside a 3 x 1 "
        "texture");
    // The level is checked against the texture's own count. Level 1 would be 1 x 1 and hold this
    // region, but it does not exist.
    TextureRecord single{{}, 3, 1, 1};
    EXPECT_EQ(panic_text([&] { check_region(single, 1, 0, 0, 1, 1); }),
              "mipmap level 1 of a texture of 1 levels");
    TextureRecord no_levels{{}, 4, 4, 0};  // taken as one level
    check_region(no_levels, 0, 0, 0, 4, 4);
}

TEST(GpuChecks, SampleCountsAndTargets) {
    struct Case {
        std::uint32_t count, code;
    };
    // The code is the base-two logarithm of the count, 8 giving 3. Any other count panics, 0
    // included.
    for (auto c : {Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{8, 3}})
        EXPECT_EQ(sample_count_code(c.count), c.code);
    EXPECT_EQ(panic_text([] { sample_count_code(3); }), "3 samples a pixel: the GPU has 1, 2, 4 or 8");
    EXPECT_EQ(panic_text([] { sample_count_code(16); }), "16 samples a pixel: the GPU has 1, 2, 4 or 8");
    EXPECT_EQ(panic_text([] { sample_count_code(0); }), "0 samples a pixel: the GPU has 1, 2, 4 or 8");
    // Takes the wanted count, the device's limit and whether a shader reads the texture.
    check_target_samples(4, 8, false);
    // One sample is refused too, although it is within the limit: this check is for multisampled
    // targets only.
    EXPECT_EQ(panic_text([] { check_target_samples(1, 8, false); }),
              "a texture of 1 samples on a device that takes 8");
    EXPECT_EQ(panic_text([] { check_target_samples(8, 4, false); }),
              "a texture of 8 samples on a device that takes 4");
    EXPECT_EQ(panic_text([] { check_target_samples(4, 8, true); }),
              "a multisampled texture is a target, not read by a shader");
    // 6 is below the limit of 8, so it gets as far as the table of counts and fails there.
    EXPECT_EQ(panic_text([] { check_target_samples(6, 8, false); }),
              "6 samples a pixel: the GPU has 1, 2, 4 or 8");
    // These tables count from 0, one less than the codes in the scene's pipeline key.
    EXPECT_EQ(blend_factor(10), BlendFactor::SourceAlphaSaturate);
    EXPECT_EQ(compare_op(0), CompareOp::Never);
    EXPECT_EQ(compare_op(3), CompareOp::LessOrEqual);  // the scene's usual less-or-equal (4)
    EXPECT_EQ(compare_op(7), CompareOp::Always);       // depth clears always pass
    // The compare table ends at 7, so 8, which is valid in the key, is already outside.
    EXPECT_EQ(panic_text([] { (void)compare_op(8); }), "a depth compare 8 past the table");
}

TEST(GpuChecks, DrawsAndResolves) {
    // Vertices of 24 bytes in a buffer of 240: ten fit exactly, and eleven would need 264.
    PassRecord pass{{}, 24, 240};
    check_draw(pass, 10);
    EXPECT_EQ(panic_text([&] { check_draw(pass, 11); }),
              "a draw of 11 vertices from 0 past the 240 bytes of the vertex buffer");
    check_draw(PassRecord{{}, 0, 0}, 3);  // no attributes: always inside
    // Width and height must both match; one extra row is enough to be refused.
    check_resolve_size({{}, 4, 4, 1}, {{}, 4, 4, 1});
    EXPECT_EQ(panic_text([] {
                  check_resolve_size({{}, 4, 4, 1}, {{}, 4, 5, 1});
              }),
              "a multisampled colour resolved into a texture of another size");
}

TEST(GpuSamplers, AnisotropyIsMeasuredAgainstTheDevice) {
    device_flags().anisotropy = false;
    EXPECT_EQ(panic_text([] { sampler_description(true, false, false, 16); }),
              "an anisotropy of 16 on a device that takes 1");
    // Level 1 means no anisotropy, so it is accepted with the feature off and leaves the sampler's
    // flag down.
    EXPECT_FALSE(sampler_description(true, false, false, 1).anisotropy);
    EXPECT_EQ(panic_text([] { sampler_set(2); }), "an anisotropy of 2 on a device that takes 1");

    device_flags().anisotropy = true;
    auto linear = sampler_description(true, true, true, 8);
    EXPECT_TRUE(linear.anisotropy);
    EXPECT_EQ(linear.mipmap, Filter::Linear);
    EXPECT_EQ(linear.max_anisotropy, 8.0f);
    EXPECT_EQ(linear.max_lod, 1000.0f);
    EXPECT_EQ(linear.address, AddressMode::ClampToEdge);
    // The level of 8 reaches only the linear samplers: index 2 is nearest and stays at 1, index 7
    // is linear and gets 8.
    auto set = sampler_set(8);
    EXPECT_EQ(set[0].min, Filter::Nearest);
    EXPECT_EQ(set[2].address, AddressMode::ClampToEdge);
    EXPECT_EQ(set[2].max_anisotropy, 1.0f);
    EXPECT_EQ(set[4].max_lod, 1000.0f);  // nearest with mipmaps comes from the description
    EXPECT_EQ(set[7].max_anisotropy, 8.0f);
    // Turned off again so that later tests in the same program do not inherit it.
    device_flags().anisotropy = false;
}

TEST(GpuReadback, ShapesOfBothForms) {
    // This form halves the colour planes, so odd sizes are cut to even: 641 x 481 becomes 640 x
    // 480. Luma takes 307200 bytes and the colour half as many again, 460800 in all, with the
    // colour directly after the luma.
    auto yuv = readback_shape(ReadbackMode::Yuv420, 641, 481);
    EXPECT_EQ(yuv.width, 640u);
    EXPECT_EQ(yuv.height, 480u);
    EXPECT_EQ(yuv.bytes, 460800u);
    EXPECT_EQ(yuv.uv_offset, 640u * 480u);
    // The RGBA form has no such need and keeps the odd size.
    EXPECT_EQ(readback_shape(ReadbackMode::Rgba, 641, 481).bytes, 641u * 481u * 4u);
    // 2 x 2 pixels of 4 bytes need 16. A destination that is too small gives an error, not a
    // panic.
    EXPECT_TRUE(check_read_destination(16, 2, 2));
    EXPECT_EQ(check_read_destination(15, 2, 2).error().text, "the canvas is smaller than the screen");
}

// A canvas of rows x width pixels at the pitch, all the untouched fill.
std::vector<std::uint8_t> fill_canvas(std::size_t rows, std::size_t pitch) {
    // Read as a little-endian word, each pixel is 0xA5FF00FF, the value the picture shader
    // discards. A row counts as written once one of its pixels differs.
    std::vector<std::uint8_t> pixels(rows * pitch);
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        pixels[i] = 0xFF, pixels[i + 1] = 0x00, pixels[i + 2] = 0xFF, pixels[i + 3] = 0xA5;
    }
    return pixels;
}

TEST(GpuCanvasRows, TakesTheNotedFlagsOrScans) {
    auto pixels = fill_canvas(3, 8);
    pixels[8 + 4] = 0;  // row 1 written
    // The flag is on row 2 while the changed pixel is in row 1, so the answer shows which source
    // was used.
    std::vector<std::atomic<std::uint8_t>> flags(3);
    flags[2] = 1;
    // Pitch and flag row size are both 8, as are the two pixels of a row, so the flags are taken
    // and the pixels are not looked at.
    CanvasRows canvas{8, 2, 3, pixels, flags, 8};
    EXPECT_EQ(noted_canvas_rows(canvas, true), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(noted_canvas_rows(canvas, false),
              (std::vector<bool>{false, false, false}));  // taken and cleared

    // Flags made for another row size, or none: the scan.
    CanvasRows other{8, 2, 3, pixels, flags, 12};
    EXPECT_EQ(noted_canvas_rows(other, false), (std::vector<bool>{false, true, false}));

    // A pitch wider than the row always scans, and only the row's own pixels count.
    auto wide = fill_canvas(2, 12);
    wide[8] = 0;  // row 0's padding
    wide[12 + 4] = 0;
    CanvasRows padded{12, 2, 2, wide, flags, 8};
    // Would report row 0 if the flags were used. The scan instead finds row 1, and the flag must
    // still be set afterwards.
    flags[0] = 1;
    EXPECT_EQ(noted_canvas_rows(padded, false), (std::vector<bool>{false, true}));
    EXPECT_EQ(flags[0].load(), 1);  // not taken
}

}  // namespace
}  // namespace zelk
