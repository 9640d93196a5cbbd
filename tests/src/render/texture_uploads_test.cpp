// The hardware backends' texture bookkeeping: what a change or removal leaves pending, what the
// uploaded-texture record uploads again or deletes, and the RGBA conversion of texels.
#include <gtest/gtest.h>

#include <cstring>

#include "render/frame_flags.hpp"
#include "render/textures/pending_changes.hpp"

namespace zelk::render::textures {
namespace {

// Builds a texture with tightly packed rows of four-byte texels. With these masks and
// little-endian words the bytes already lie in red, green, blue, alpha order; a test that wants a
// conversion overwrites fields afterwards.
draw_calls::TextureItem item(std::uint32_t id, std::uint32_t generation, std::uint64_t w = 2, std::uint64_t h = 2) {
    draw_calls::TextureItem t;
    t.texture_id = id;
    t.generation = generation;
    t.width = w;
    t.height = h;
    t.row_pitch = w * 4;
    t.bytes_per_texel = 4;
    t.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    return t;
}

// The hardware flag and the pending table are shared by the whole process, and a change noted
// while the flag is 0 is not kept. The table is emptied on both sides so that no note passes
// between tests.
class HardwareOn : public ::testing::Test {
  protected:
    void SetUp() override {
        frame_flags().hardware_3d.store(1);
        drop_pending();
    }
    void TearDown() override {
        frame_flags().hardware_3d.store(0);
        drop_pending();
    }
};

TEST_F(HardwareOn, ChangesAndRemovalsOfOneKeyEndInTheirSets) {
    struct Case {
        const char* name;
        std::vector<bool> removals;  // notes of key (5, 1) in order: true removed
        bool changed, removed;
    };
    // A removal wins whatever the order: removed then changed still ends in the removed set alone.
    const Case cases[] = {
        {"changed", {false}, true, false},
        {"changed then removed", {false, true}, false, true},
        {"removed then changed", {true, false}, false, true},
        {"changed twice", {false, false}, true, false},
    };
    // The cases reuse one key with no reset between them; take_pending empties the table for the
    // next round.
    for (const Case& c : cases) {
        for (bool r : c.removals) note_changed(5, 1, r);
        const PendingTextureChanges taken = take_pending();
        EXPECT_EQ(taken.changed.contains({5, 1}), c.changed) << c.name;
        EXPECT_EQ(taken.removed.contains({5, 1}), c.removed) << c.name;
        EXPECT_FALSE(pending_present()) << c.name << ": the take leaves the table absent";
    }
}

TEST(PendingChanges, WithoutAHardwareBackendNothingIsMade) {
    frame_flags().hardware_3d.store(0);
    drop_pending();
    note_changed(5, 1, false);
    EXPECT_FALSE(pending_present());
    EXPECT_TRUE(take_pending().changed.empty());
}

TEST(UploadedTextures, UploadsOnceAgainWhenChangedAndDeletesOnlyWhatWasUploaded) {
    UploadedTextures record;
    std::uint32_t reads = 0;
    const std::vector<std::uint8_t> texels(16, 7);
    // Answers every key with the same 16 bytes, enough for one 2 x 2 texture. The span points into
    // texels, which has to stay alive while this is used.
    const HeldPixels held = [&](std::uint32_t, std::uint32_t) {
        ++reads;
        return std::optional<std::span<const std::uint8_t>>(texels);
    };
    const auto a = item(1, 1), b = item(2, 1);
    auto uploads = choose_uploads(record, {a, a, b}, held);
    ASSERT_EQ(uploads.size(), 2u) << "a texture referenced twice is uploaded once";
    // Entering records a texture as uploaded, which is what lets the next call skip it.
    for (const auto& u : uploads) record.enter(u.item);
    EXPECT_TRUE(choose_uploads(record, {a, b}, held).empty()) << "unchanged: not uploaded again";

    PendingTextureChanges changes;
    changes.changed.insert({1, 1});
    changes.removed.insert({2, 1});
    changes.removed.insert({9, 9});  // never uploaded: no deletion
    EXPECT_EQ(record.apply(changes), (std::vector<TextureKey>{{2, 1}}));
    uploads = choose_uploads(record, {a}, held);
    ASSERT_EQ(uploads.size(), 1u) << "a changed texture is uploaded again";

    // Entering a again ends its stale state, so the next upload can come from the width alone: 4
    // against the recorded 2 under the same key.
    record.enter(a);
    EXPECT_EQ(choose_uploads(record, {item(1, 1, 4, 2)}, held).size(), 1u)
        << "another width word is uploaded again though not stale";
}

TEST(ToRgba, StandardTexelsCopyAndOtherMasksRoundEachChannel) {
    auto plain = item(1, 1, 2, 1);
    plain.masks[3] = 0;  // no alpha mask: alpha 0xFF everywhere
    const std::vector<std::uint8_t> words = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(to_rgba(words, plain), (std::vector<std::uint8_t>{1, 2, 3, 0xFF, 5, 6, 7, 0xFF}));

    draw_calls::TextureItem wide = item(1, 1, 3, 1);
    wide.bytes_per_texel = 2;
    wide.row_pitch = 6;
    // The first mask covers the low five bits and fills byte 0 of each output texel: 31 scales to
    // 255, and 16 x 255 / 31 = 131.6 rounds to 132, where cutting off would give 131.
    wide.masks = {0x1F, 0x7E0, 0xF800, 0};
    // 5-bit blue 31 and 16; the third texel lies past the bytes and reads 0.
    const std::uint16_t t0 = 31, t1 = 16;
    // Four bytes hold two of the three texels that the row pitch of 6 promises.
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &t0, 2);
    std::memcpy(bytes.data() + 2, &t1, 2);
    const auto rgba = to_rgba(bytes, wide);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[4], 132);
    EXPECT_EQ(rgba[8], 0);
    EXPECT_EQ(rgba[11], 255) << "a zero alpha mask gives 255";
}

}  // namespace
}  // namespace zelk::render::textures
