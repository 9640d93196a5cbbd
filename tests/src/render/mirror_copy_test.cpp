// The mirror's picture copied on the recording device into a texture cache entry, with its mip
// levels drawn through the scratch targets.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/gpu/stretch.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/recording_gpu.hpp"

namespace zelk::render::gpu {
namespace {

// Each test gets a fresh recording device with a backend started on it, plays the mirror pass by
// hand, runs one or more copies and reads the result from the cache entry, the device's log and
// its draws.
class MirrorCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = std::make_shared<test::RecordingGpu>();
        auto started = start(device);
        ASSERT_TRUE(started);
        backend = std::move(*started);
    }
    void TearDown() override {
        // A failed ASSERT in SetUp leaves backend null, and TearDown still runs then.
        if (backend) release(*backend);
    }
    // What the mirror pass leaves: a finished mirror target of the size and no scratch yet.
    void mirror_pass(std::uint32_t width, std::uint32_t height) {
        // A failed ASSERT here leaves only this helper; the calling test runs on with no mirror
        // record.
        auto target = sdl_gpu::create_texture(*device, sdl_gpu::PixelKind::Bgra8, width, height, 1,
                                              sdl_gpu::use_sampler | sdl_gpu::use_colour_target);
        ASSERT_TRUE(target);
        // The 1 after the height is the ready flag. The scratch list is present but empty, so
        // tests may dereference it before any level is drawn.
        backend->mirror = MirrorRecord{*target, width, height, 1, std::vector<TextureRecord>{}};
    }
    Result<bool> copy(std::uint32_t width, std::uint32_t height) {
        // Cleared before each copy, so blits() and the empty-log check see the last call alone,
        // without the creation of the mirror target.
        device->clear_log();
        return mirror_copy(*backend, 9, 2, width, height, {}, {});
    }
    // rfind from position 0 can match only at the start of a line, which makes it a prefix test.
    std::size_t blits() const {
        return static_cast<std::size_t>(std::count_if(device->log().begin(), device->log().end(),
                                                      [](const std::string& l) { return l.rfind("blit", 0) == 0; }));
    }

    std::shared_ptr<test::RecordingGpu> device;
    std::unique_ptr<GpuBackend> backend;
};

// The longer side decides: 300 halves eight times to reach 1, which gives 9 levels, while 255 gets
// there in seven and gives 8. Without mipmapping the count is 1 at any size.
TEST(MirrorLevels, OneLevelAPowerOfTwoSide) {
    struct Case {
        std::uint32_t width, height;
        bool mipmapping;
        std::uint32_t levels;
    } cases[] = {{1, 1, true, 1}, {256, 128, true, 9}, {255, 3, true, 8}, {256, 128, false, 1}, {3, 300, true, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(mirror_level_count(c.width, c.height, c.mipmapping), c.levels) << c.width << " x " << c.height;
}

// A missing record, a wrong size and a cleared ready flag each give the value false, not an error,
// and leave no cache entry behind.
TEST_F(MirrorCopyTest, NothingIsCopiedWithoutAFinishedMirrorOfTheSize) {
    const auto textures_before = device->textures_alive();
    EXPECT_EQ(copy(64, 32).value(), false);  // no mirror record
    mirror_pass(64, 32);
    const auto textures_made = device->textures_alive();
    EXPECT_EQ(copy(32, 32).value(), false);
    // The size matches again here, so the flag alone can refuse the copy.
    backend->mirror->ready = 0;
    EXPECT_EQ(copy(64, 32).value(), false);
    EXPECT_TRUE(device->log().empty());
    EXPECT_EQ(texture_cache_find(*backend, {9, 2}), nullptr);
    EXPECT_EQ(device->textures_alive(), textures_made);
    EXPECT_EQ(textures_made, textures_before + 1);
}

TEST_F(MirrorCopyTest, OneByOneWithMipmappingIsOneLevelAndNoLevelPass) {
    backend->mipmapping = true;
    mirror_pass(1, 1);
    ASSERT_EQ(copy(1, 1).value(), true);
    const TextureCacheEntry* entry = texture_cache_find(*backend, {9, 2});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levels, 1u);
    EXPECT_EQ(entry->copied, 1);
    EXPECT_TRUE(device->draws().empty());
    EXPECT_EQ(blits(), 1u);
    EXPECT_TRUE(backend->mirror->scratch->empty());
}

// Level 0 comes from the mirror itself and levels 1 to 8 from one scratch target each, so
// scratch[k - 1] holds level k.
TEST_F(MirrorCopyTest, A256By128MirrorGetsNineLevelsDrawnThroughTheScratchTargets) {
    backend->mipmapping = true;
    mirror_pass(256, 128);
    ASSERT_EQ(copy(256, 128).value(), true);
    const TextureCacheEntry* entry = texture_cache_find(*backend, {9, 2});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levels, 9u);
    EXPECT_EQ(entry->stale, 0);
    EXPECT_EQ(device->texture(entry->texture.texture).desc.levels, 9u);
    ASSERT_EQ(backend->mirror->scratch->size(), 8u);
    EXPECT_EQ(backend->mirror->scratch->back().width, 1u);
    EXPECT_EQ(backend->mirror->scratch->back().height, 1u);

    ASSERT_EQ(device->draws().size(), 8u);
    for (std::uint32_t k = 1; k <= 8; ++k) {
        const auto& draw = device->draws()[k - 1];
        EXPECT_EQ(draw.vertices, 3u);
        EXPECT_EQ(draw.target, (*backend->mirror->scratch)[k - 1].texture);
        // The shorter side runs out first: at k = 8, 256 >> 8 is 1 but 128 >> 8 is 0, which is
        // raised to 1.
        EXPECT_EQ(draw.viewport.width, std::max(256 >> k, 1));
        EXPECT_EQ(draw.viewport.height, std::max(128 >> k, 1));
        // Each level samples the one before it: level 1 reads the mirror, level 2 reads
        // scratch[0], level 8 reads scratch[6].
        const sdl_gpu::TextureId source = k == 1 ? backend->mirror->target.texture : (*backend->mirror->scratch)[k - 2].texture;
        ASSERT_EQ(draw.samplers.size(), 1u);
        EXPECT_EQ(draw.samplers[0].texture, source);
    }
    // One blit per level of the entry: the mirror into level 0, then eight scratch targets.
    EXPECT_EQ(blits(), 9u);
    EXPECT_NE(std::find(device->log().begin(), device->log().end(), "blit 1 x 1 -> 1 x 1 level 8"), device->log().end());

    // Copied again at the same size: the texture and the scratch targets are kept.
    const sdl_gpu::TextureId kept = entry->texture.texture;
    const auto alive = device->textures_alive();
    ASSERT_EQ(copy(256, 128).value(), true);
    EXPECT_EQ(texture_cache_find(*backend, {9, 2})->texture.texture, kept);
    EXPECT_EQ(device->textures_alive(), alive);
}

// A lost submit is a logged false inside a good Result, unlike a failed texture creation, which
// comes back as an error.
TEST_F(MirrorCopyTest, AFailedSubmitIsLoggedAndGivesFalse) {
    test::ProgramLog log;
    mirror_pass(8, 8);
    device->fail(test::RecordingGpu::Fail::Submit, 0, "the queue is lost");
    EXPECT_EQ(copy(8, 8).value(), false);
    EXPECT_TRUE(log.contains("render: the mirror's picture was not loaded: the queue is lost"));
}

TEST_F(MirrorCopyTest, AFailedTextureCreationIsSdlsText) {
    mirror_pass(8, 8);
    // Set after mirror_pass, which creates a texture of its own and has to succeed first.
    device->fail(test::RecordingGpu::Fail::Create, 0, "out of memory");
    const Result<bool> copied = copy(8, 8);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error().text, "out of memory");
}

}  // namespace
}  // namespace zelk::render::gpu
