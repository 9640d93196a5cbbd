// The texture store: kind entries with their size codes and level counts, pool limits, level
// slots and generations, locking a system texture, and releasing every texture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "logfile/game_log.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::draw_calls {
namespace {

namespace store = texture_store;
using gfx::TexturePoolId;

class TextureStoreTest : public ::testing::Test {
  protected:
    // Declared first because the two references below are bound to its frame, and members are
    // initialised in order of declaration.
    test::DrawScene scene{4, 4};
    gfx::GfxOwner& frame = *scene.frame;
    gfx::TextureFields& fields = frame.textures;

    std::vector<std::uint64_t> level_lengths(const gfx::PoolTexture& t) {
        std::vector<std::uint64_t> out;
        // A level word holds its slot number plus one, and 0 means no level, hence the `c - 1` in
        // the lookup.
        for (std::uint32_t c : t.levels)
            if (c != 0) out.push_back(store::slot_entry(c - 1)->byte_size);
        return out;
    }
};

TEST_F(TextureStoreTest, KindEntriesTakeTheirSizeCodesAndLevels) {
    struct Case {
        std::uint32_t codes, extra, mipmapping;
        std::optional<std::uint32_t> error;
        std::uint32_t width, height, levels;
    };
    // Worked example, 0x1302 with extra 1: low byte 2 gives width 64, the next digit 3 gives
    // height 32 because flag 0x1000 is set, and mipmapping gives extra + 1 = 2 levels. With
    // mipmapping 0 there is one level whatever the extra.
    const Case cases[] = {
        {4, 8, 1, {}, 1024, 1024, 9},
        {4, 8, 0, {}, 1024, 1024, 1},
        {0x1300, 0, 1, {}, 256, 32, 1},
        {0x1000 | (3 << 8) | 2, 1, 1, {}, 64, 32, 2},
        {4, 9, 1, 0x80A18643, 0, 0, 0},
        {5, 0, 0, 0x80A18641, 0, 0, 0},
        {0x1900, 0, 0, 0x80A18642, 0, 0, 0},
        {0x0300, 0, 0, {}, 256, 256, 1},  // without the flag the height is the width
    };
    for (const Case& c : cases) {
        // Empties both pools, so the counts below belong to this case alone.
        store::release_all_textures(frame);
        const auto made = gfx::texture_upload::kind_entry(1, 2, c.codes, 2, c.extra, frame, c.mipmapping);
        if (c.error) {
            EXPECT_EQ(made.error(), gfx::game_error(*c.error)) << std::hex << c.codes;
            EXPECT_EQ(fields.card.count + fields.system.count, 0u) << "nothing made";
            continue;
        }
        ASSERT_TRUE(made.ok()) << std::hex << c.codes;
        EXPECT_EQ(fields.card.count, 1u);
        EXPECT_EQ(fields.system.count, 2u);
        // The card texture and the second system texture share one shape; the arguments 1 and 2
        // asked for one card and two system textures.
        for (const gfx::PoolTexture* t : {&fields.card.textures[0], &fields.system.textures[1]}) {
            EXPECT_EQ((std::array<std::uint32_t, 4>{t->width, t->height, t->level_count, t->format}),
                      (std::array<std::uint32_t, 4>{c.width, c.height, c.levels, 0xCC000003}));
        }
        EXPECT_EQ(fields.card.textures[0].state, 2u);
        EXPECT_EQ(fields.system.textures[0].state, 1u);
    }
    // Not released first: the last case left one card and two system textures, so the new ones
    // start at card 1 and system 2.
    const auto second = gfx::texture_upload::kind_entry(2, 1, 3, 3, 0, frame, 0);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->card, 1u) << "the counts at entry";
    EXPECT_EQ(second->system, 2u);
    EXPECT_EQ(fields.system.textures[2].kind_three, 1u);
    EXPECT_EQ(fields.system.textures[1].kind_three, 0u);
}

// Each side halves separately and stops at 1: 32 x 256 reaches 1 x 8 at level 5, then only the
// height shrinks, down to 1 x 1 at level 8. A texel takes 4 bytes.
TEST_F(TextureStoreTest, LevelsHalveToOneTexelAndTakeTheirSlots) {
    const auto n = store::allocate_texture(frame, TexturePoolId::Card, 0xCC000003, 32, 256, 9);
    ASSERT_TRUE(n.ok());
    const gfx::PoolTexture& t = fields.card.textures[*n];
    EXPECT_EQ(level_lengths(t), (std::vector<std::uint64_t>{32 * 256 * 4, 16 * 128 * 4, 8 * 64 * 4, 4 * 32 * 4,
                                                            2 * 16 * 4, 1 * 8 * 4, 4 * 4, 2 * 4, 1 * 4}));
    // System levels take the slots from 0 and card levels those from 2880, which is 320 textures
    // of nine levels. The word stored is the slot plus one.
    EXPECT_EQ(t.levels[0], 2880u + 1);
    EXPECT_EQ(t.levels[8], 2880u + 8 + 1);
    EXPECT_EQ(t.index_plus_one, 1u);
    EXPECT_TRUE(gfx::find_locked_pixels(2880 + 2)) << "level 0 is registered under slot + 2";
    const auto s = store::allocate_texture(frame, TexturePoolId::System, 0xCC000004, 8, 8, 1);
    EXPECT_EQ(fields.system.textures[*s].levels[0], 1u);
    EXPECT_EQ(fields.system.textures[*s].levels[1], 0u);
}

// Each pool takes 320 textures and fails with its own error on the next. The system pool still
// fills while the card pool is full, so the limits are separate.
TEST_F(TextureStoreTest, AFullPoolKeepsItsCount) {
    for (TexturePoolId pool : {TexturePoolId::Card, TexturePoolId::System}) {
        for (int i = 0; i < 320; ++i) ASSERT_TRUE(store::allocate_texture(frame, pool, 0xCC000003, 1, 1, 1).ok());
        EXPECT_EQ(store::allocate_texture(frame, pool, 0xCC000003, 1, 1, 1).error(),
                  gfx::game_error(pool == TexturePoolId::Card ? 0x80D18601 : 0x80D18501));
        EXPECT_EQ(fields.pool(pool).count, 320u);
    }
}

TEST_F(TextureStoreTest, AnOldGenerationHoldsNothing) {
    const auto n = store::allocate_texture(frame, TexturePoolId::Card, 0xCC000003, 4, 4, 1);
    // Slot and generation are noted now because the release below empties the texture's record.
    const std::uint32_t slot = fields.card.textures[*n].levels[0] - 1;
    const std::uint32_t old = store::slot_entry(slot)->generation;
    EXPECT_TRUE(store::held_texture(slot, old));
    const std::uint64_t changes = store::change_count();
    store::release_all_textures(frame);
    EXPECT_EQ(store::change_count(), changes + 2) << "one a pool released";
    EXPECT_EQ(fields.card.count, 0u);
    EXPECT_FALSE(store::held_texture(slot, old));
    // The new texture gets index 0 again and so the same slot. Only the generation tells it from
    // the released one, which is why the old pair must still find nothing.
    EXPECT_EQ(*store::allocate_texture(frame, TexturePoolId::Card, 0xCC000003, 4, 4, 1), 0u);
    EXPECT_FALSE(store::held_texture(slot, old));
    EXPECT_TRUE(store::held_texture(slot, store::slot_entry(slot)->generation));
    EXPECT_EQ(fields.card.textures[0].mirror_source, 0xFFFFFFFFu);
}

TEST_F(TextureStoreTest, LockingASystemTexture) {
    EXPECT_EQ(store::lock_texture(frame, 320).error(), Error::bad_input("a texture past the pool"));
    // A copy, so it can show that the failed lock below changed nothing.
    const gfx::SurfaceLock before = frame.surface.lock;
    // Index 3 is inside the pool but was never allocated: the call succeeds with false, where 320
    // gives an error.
    EXPECT_EQ(*store::lock_texture(frame, 3), false) << "no first level";
    EXPECT_EQ(frame.surface.lock, before);

    const auto n = store::allocate_texture(frame, TexturePoolId::System, 0xCC000004, 16, 8, 2);
    ASSERT_TRUE(*store::lock_texture(frame, *n));
    // A reference to the live lock, so the checks after the second lock read level 1's values
    // through it.
    const gfx::SurfaceLock& lock = frame.surface.lock;
    // The pitch is in bytes: 16 texels of 32 bits make 64.
    EXPECT_EQ((std::array<std::uint32_t, 5>{lock.width, lock.height, lock.bits, lock.pitch, lock.pixel_handle}),
              (std::array<std::uint32_t, 5>{16, 8, 32, 64, 0xCD000104}));
    // The first system texture's level 0 is in slot 0, and pixels are registered under slot + 2.
    // Level 1, in slot 1, gives 3 below.
    EXPECT_EQ(lock.pixels_handle, 2u);
    // The clip's ends are inclusive: 16 x 8 texels run to 15 and 7.
    EXPECT_EQ(frame.surface.clip, (gfx::ClipRect{0, 15, 0, 7}));
    EXPECT_EQ(store::lock_texture(frame, *n).error(), gfx::game_error(0x8021A171));
    // A second lock is refused while one is held, so level 1 can be locked only after this.
    store::unlock_texture(frame, *n);
    ASSERT_TRUE(*store::lock_texture_level(frame, *n, 1));
    EXPECT_EQ(lock.width, 8u);
    EXPECT_EQ(lock.pixels_handle, 3u);
}

TEST_F(TextureStoreTest, ReleasingEveryTextureIsWrittenInTheGameLog) {
    test::TempDir dir;
    // The log is read back from a path relative to the working directory, so the folder is made
    // there before the log starts.
    std::filesystem::create_directories(dir.path() / "var");
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    logfile::set_log_enabled(true);
    logfile::set_log_level(1);
    logfile::start_log();
    store::release_all_textures(frame);
    // Binary mode keeps the "\r\n" as written; text mode on Windows would turn it into "\n" and
    // the search would fail.
    std::ifstream in("var/logfile.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The working directory and the log switch belong to the whole process, so both are put back
    // before the check, for the tests that run afterwards.
    std::filesystem::current_path(here);
    logfile::set_log_enabled(false);
    EXPECT_NE(text.str().find("SVM: Release all textures\r\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zelk::draw_calls
