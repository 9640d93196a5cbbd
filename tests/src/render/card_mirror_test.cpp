// Loading a card texture: the levels the system texture has are copied (no more than the card's
// room), and the mirror's held texture asks the OpenGL backend instead of copying.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "draw_calls/texture_store/texture_store.hpp"
#include "render/frame_flags.hpp"
#include "render/textures/card_mirror.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render {
namespace {

namespace store = draw_calls::texture_store;
using gfx::TexturePoolId;

constexpr std::uint32_t format = gfx::texture_kind_base | 3;

class CardMirrorTest : public ::testing::Test {
  protected:
    // The scene must be declared before `frame`, which is bound to the scene's own frame as the
    // members are built in order.
    test::DrawScene scene{8, 8};
    gfx::GfxOwner& frame = *scene.frame;

    // Each level is filled with one byte value, so a test can tell from any byte which texture it
    // came from.
    std::uint32_t make(TexturePoolId pool, std::uint32_t side, std::uint32_t levels, std::uint8_t fill) {
        auto index = store::allocate_texture(frame, pool, format, side, side, levels);
        EXPECT_TRUE(index);
        for (std::uint32_t l = 0; l < levels; ++l) fill_level(pool, *index, l, fill);
        return *index;
    }
    void fill_level(TexturePoolId pool, std::uint32_t index, std::uint32_t level, std::uint8_t fill) {
        store::write_level_picture(store::slot_number(pool, index, level), [&](gfx::LockedPixels& p, std::uint32_t) {
            // The picture is handed over as words, but its length counts bytes, hence the cast
            // before the fill.
            std::fill_n(reinterpret_cast<std::uint8_t*>(p.words.data()), p.length, fill);
        });
    }
    // The store's write call serves for reading too: the callback copies the bytes out and changes
    // nothing. An empty result means the callback never ran or the level had no bytes.
    std::vector<std::uint8_t> level_bytes(TexturePoolId pool, std::uint32_t index, std::uint32_t level) {
        std::vector<std::uint8_t> out;
        store::write_level_picture(store::slot_number(pool, index, level), [&](gfx::LockedPixels& p, std::uint32_t) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(p.words.data());
            out.assign(b, b + p.length);
        });
        return out;
    }
};

TEST_F(CardMirrorTest, TheSystemTexturesLevelsAreCopiedAndTheRestKept) {
    const std::uint32_t s = make(TexturePoolId::System, 256, 5, 0x11);
    // A 256-pixel side halves down to 1 in nine levels. The system texture brings only five, so
    // levels 5 to 8 must keep the card's own 0x22.
    const std::uint32_t c = make(TexturePoolId::Card, 256, 9, 0x22);
    mirror(frame, "scene::load_texture", s, c);
    EXPECT_EQ(frame.textures.card.textures[c].mirror_source, s);
    for (std::uint32_t l = 0; l < 9; ++l) {
        const auto bytes = level_bytes(TexturePoolId::Card, c, l);
        ASSERT_FALSE(bytes.empty()) << l;
        // Both ends of the level are looked at, since a copy cut short would still have the right
        // first byte.
        EXPECT_EQ(bytes.front(), l < 5 ? 0x11 : 0x22) << "level " << l;
        EXPECT_EQ(bytes.back(), l < 5 ? 0x11 : 0x22) << "level " << l;
    }
}

TEST_F(CardMirrorTest, ASmallerCardLevelTakesOnlyItsOwnLength) {
    const std::uint32_t s = make(TexturePoolId::System, 128, 1, 0x33);
    fill_level(TexturePoolId::System, s, 0, 0x33);
    // The system level is 128 * 128 * 4 = 65,536 bytes and the card's 64 * 64 * 4 = 16,384. The
    // copy takes the smaller length; with the larger it would write past the card's level.
    const std::uint32_t c = make(TexturePoolId::Card, 64, 1, 0x44);
    mirror(frame, "scene::load_texture", s, c);
    const auto bytes = level_bytes(TexturePoolId::Card, c, 0);
    ASSERT_EQ(bytes.size(), 16'384u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x33), 16'384);
}

TEST_F(CardMirrorTest, AnIndexPastThePoolsIsLoggedAndNothingCopied) {
    test::ProgramLog log;
    const std::uint32_t c = make(TexturePoolId::Card, 64, 1, 0x44);
    mirror(frame, "scene::load_texture", 320, c);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"scene::load_texture: platform: 320: texture " + std::to_string(c)}));
    // All bits set stands for no source: the refused call must not leave 320 behind as one.
    EXPECT_EQ(frame.textures.card.textures[c].mirror_source, 0xFFFFFFFFu);
}

// An OpenGL backend that only takes requests, noting the kind of each (the variant's index) and,
// for the mirror's Attach, its key and size.
GlBackendRun fake_gl(std::shared_ptr<std::vector<std::string>> requests) {
    auto [sender, receiver] = sync::channel<GlRequest>(2);
    // The thread owns the receiver and shares the list. It writes there without a lock, so the
    // tests read the list only after they have stopped the backend.
    std::thread thread([receiver = std::move(receiver), requests]() mutable {
        while (auto r = receiver.receive()) {
            std::string seen = "kind " + std::to_string(r->index());
            if (const auto* m = std::get_if<gles::request::Mirror>(&*r))
                if (const auto* a = std::get_if<gles::request::Attach>(&m->kind))
                    seen += " attach " + std::to_string(a->width) + " x " + std::to_string(a->height);
            requests->push_back(seen);
        }
    });
    // A std::thread can only be moved, and an initializer list would copy it, so the vector is
    // filled by hand.
    std::vector<std::thread> threads;
    threads.push_back(std::move(thread));
    return GlBackendRun{std::make_unique<gl::GlBackend>(std::move(sender), std::move(threads),
                                                        std::make_shared<std::atomic<bool>>(false)),
                        nullptr};
}

TEST_F(CardMirrorTest, UnderTheHoldOnlyTheHeldTextureAsksTheBackend) {
    std::vector<std::uint32_t> system, card;
    // Nine textures, so that indices 7 and 8 exist; the calls below use these numbers directly and
    // count on the pool giving out indices in order from 0. Each one's fill is its own index.
    for (std::uint32_t i = 0; i < 9; ++i) system.push_back(make(TexturePoolId::System, 64, 1, static_cast<std::uint8_t>(i)));
    for (std::uint32_t i = 0; i < 2; ++i) card.push_back(make(TexturePoolId::Card, 64, 1, 0xEE));
    auto commands = std::make_shared<std::vector<std::string>>();
    backend::install(fake_gl(commands));
    // The flags, the hold and the pending changes are shared by the whole program, so the end of
    // the test has to put them back or later tests would run under them.
    frame_flags().hardware_3d.store(1);
    frame_in_flight().store(true);
    store::mirror_hold() = {true, 7};
    textures::note_changed(999, 1, false);  // a pending change travels first, as a ReleaseTextures

    mirror(frame, "scene::load_texture", 8, card[0]);
    EXPECT_EQ(level_bytes(TexturePoolId::Card, card[0], 0).front(), 8) << "texture 8 is copied as usual";
    mirror(frame, "scene::load_texture", 7, card[1]);
    EXPECT_EQ(level_bytes(TexturePoolId::Card, card[1], 0).front(), 0xEE) << "texture 7 copies nothing";
    // In place of a copy, the card's level is noted as a held picture under its slot and
    // generation.
    const auto level0 = store::slot_entry(store::slot_number(TexturePoolId::Card, card[1], 0));
    ASSERT_TRUE(level0);
    EXPECT_TRUE(gles::held_picture(level0->slot, level0->generation).has_value());

    backend::stop(backend::take());
    // Two requests in all: the pending change and then the Attach for texture 7. Texture 8 was
    // copied here and sent nothing.
    EXPECT_EQ(*commands, (std::vector<std::string>{"kind 0", "kind 6 attach 64 x 64"}));
    store::mirror_hold() = {};
    frame_in_flight().store(false);
    frame_flags().hardware_3d.store(0);
    textures::drop_pending();
}

// The frame texture step's hand-over: only while the hardware 3D runs and the hold names this
// mirror texture, and then the OpenGL backend is told to flip its captured picture.
TEST_F(CardMirrorTest, TheMirrorsHandOverOnTheCardFlipsTheOpenGlPicture) {
    auto requests = std::make_shared<std::vector<std::string>>();
    backend::install(fake_gl(requests));
    struct Case {
        const char* name;
        std::uint32_t hardware_3d;
        store::MirrorHold hold;
        std::int32_t texture;
        bool handed_over;
    };
    // Each refused case differs from the first in one point only, so each of the three conditions
    // is shown to be needed by itself.
    const Case cases[] = {
        {"held for this texture", 1, {true, 7}, 7, true},
        {"held for another", 1, {true, 8}, 7, false},
        {"not held", 1, {false, 7}, 7, false},
        {"no hardware 3D", 0, {true, 7}, 7, false},
    };
    for (const Case& c : cases) {
        frame_flags().hardware_3d.store(c.hardware_3d);
        store::mirror_hold() = c.hold;
        EXPECT_EQ(hand_over_mirror(c.texture), c.handed_over) << c.name;
    }
    backend::stop(backend::take());
    // The list covers all four cases together: the three refused ones must not have sent anything.
    EXPECT_EQ(*requests, std::vector<std::string>{"kind 6"}) << "one Mirror, a Flip";
    frame_flags().hardware_3d.store(1);
    store::mirror_hold() = {true, 7};
    // The backend was taken out above, yet the answer is still true: it tells that the hand-over's
    // conditions hold, not that a request went out.
    EXPECT_TRUE(hand_over_mirror(7)) << "without an OpenGL backend nothing is sent";
    store::mirror_hold() = {};
    frame_flags().hardware_3d.store(0);
}

}  // namespace
}  // namespace zelk::render
