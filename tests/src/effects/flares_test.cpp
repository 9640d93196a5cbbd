/*
 * Runs the particle walk, the lens flare and the mark slots one at a time over a marks block and
 * checks what they leave in it, in the sound cue flags and in the recorded vertices. A shared
 * fixture builds the particle ring and the sine table, and its helpers edit live particles
 * straight in the store. Tests set the elapsed milliseconds and the frame number by hand, so
 * ageing, falls and launches come out at known values. Recorded vertices pile up over the runs of
 * one test, so quad counts are totals. The camera placement is tested last, without the fixture.
 */
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "car_pass_fixture.hpp"
#include "../sound/sound_rig.hpp"
#include "effects/flares/bursts.hpp"
#include "effects/flares/lens_flare.hpp"
#include "effects/flares/mark_slots.hpp"
#include "effects/init_marks.hpp"
#include "effects/windscreen_tables.hpp"
#include "race/frame_draw/fog_table.hpp"
#include "sound/car/stage_sounds.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/core/sound/car_sound_records.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace pw = run_particles_steps::word;
namespace slot_at = marks::mark_slot;
using marks::Particle;

// The marks handed over with the particles store just built, the engine's sine table, an
// identity view and camera through a recorder of the test's own, and the stage sounds the bursts
// cue.
class LastPasses : public test::CarPassTest {
  protected:
    void SetUp() override {
        CarPassTest::SetUp();
        // The ring has to exist before any test calls add(), which finds its slot through the
        // links built here.
        ASSERT_TRUE(setup::build_entry_ring(block()).ok());
        fog.length = 1;
        fan_vertices = 4;
        camera = view;
        auto engine = session::write(session->engine_tables);
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            engine->set_f32(engine_tables::sine_table_offset + 4 * c, test::sine_entry(c));
    }
    RingDraw ring() {
        // 320 and 240 are the middle of the 640 x 480 target; the expected vertex positions below
        // are measured from there.
        return RingDraw{drawn(), view, {fog.borrow, fog.levels, fog.length}, 320.0f, 240.0f, 2.0f, fan_vertices,
                        engine_tables::Place::live(session->engine_tables), {0, 0, 640, 480}};
    }
    Status particles() {
        const RingDraw d = ring();
        return run_particles(*session, {d, camera, 1, texture, sounds});
    }
    Status flare() {
        const RingDraw d = ring();
        return draw_lens_flare(*session, {d, camera, 1, texture, sounds});
    }
    Status slots() {
        const RingDraw d = ring();
        return draw_mark_slots(*session, {d, camera, 1, texture, sounds});
    }
    void set_ms(std::uint32_t ms) { block().frame.write()->elapsed = ms; }
    void set_frame(std::uint32_t n) { block().frame.write()->frame_count = n; }

    std::uint32_t count() { return block().particle_vars.read()->count; }
    // Indices start at 1, so index 1 is the vector's first entry and 0 must not be passed. The
    // result is a copy: changes reach the store only through put().
    Particle particle(std::uint32_t index) {
        Particle p{};
        EXPECT_TRUE(block().particles.with([&](std::vector<Particle>& t) -> Status {
            p = t[index - 1];
            return ok();
        }).ok());
        return p;
    }
    void put(std::uint32_t index, const Particle& p) {
        ASSERT_TRUE(block().particles.with([&](std::vector<Particle>& t) -> Status {
            t[index - 1] = p;
            return ok();
        }).ok());
    }
    // A new live particle of `kind` at `at` (the newest), its floor far below, full alpha.
    std::uint32_t add(std::uint32_t kind, std::array<float, 3> at, std::uint32_t life) {
        std::uint32_t index = 0;
        {
            auto vars = block().particle_vars.write();
            // The slot before the head becomes the new head, so the live run grows backwards and
            // the newest particle comes first. Nothing checks for a full store; the caller must
            // keep the count below its limit.
            index = particle(vars->head)[pw::prev];
            vars->head = index;
            ++vars->count;
        }
        // Starting from the slot's present content keeps its prev and next links. A particle built
        // from zeros would break the ring for kinds() and for the walk.
        Particle p = particle(index);
        p[pw::kind] = kind;
        for (std::size_t c = 0; c < 3; ++c) p[pw::pos_x + c] = std::bit_cast<std::uint32_t>(at[c]);
        // A floor this low keeps the test particles from reaching it, however they fall.
        p[pw::floor_y] = std::bit_cast<std::uint32_t>(-1e9f);
        p[pw::life] = life;
        p[pw::alpha] = 0xFF000000u;
        p[pw::size] = 65536;
        put(index, p);
        return index;
    }
    // Reads the whole particle, changes one word and writes it all back, so the other words and
    // the links stay as they were.
    void set(std::uint32_t index, std::size_t word, std::uint32_t value) {
        Particle p = particle(index);
        p[word] = value;
        put(index, p);
    }
    void set_f(std::uint32_t index, std::size_t word, float value) { set(index, word, std::bit_cast<std::uint32_t>(value)); }
    float get_f(std::uint32_t index, std::size_t word) { return std::bit_cast<float>(particle(index)[word]); }
    // The live particles' kinds from the head on.
    std::vector<std::uint32_t> kinds() {
        std::vector<std::uint32_t> out;
        std::uint32_t at = block().particle_vars.read()->head;
        // The count ends the walk, not a closing mark: the links go on into free slots after the
        // last live particle.
        for (std::uint32_t k = 0; k < count(); ++k) {
            const Particle p = particle(at);
            out.push_back(p[pw::kind]);
            at = p[pw::next];
        }
        return out;
    }
    draw_calls::DrawRecorder& drawn() { return scene.recorder(); }
    // Four vertices make one quad. Nothing here clears the recorder between runs, so a test that
    // draws twice must subtract the earlier total.
    std::size_t quads() { return drawn().drawing.vertices.size() / 4; }
    draw_calls::ScreenVertex vertex(std::size_t quad, std::size_t k) { return drawn().drawing.vertices[4 * quad + k]; }

    race::FogTable fog;
    x87::Matrix4 camera{};
    std::int32_t texture = draw_calls::no_texture;
    sound::StageSounds sounds;
    test::DrawScene scene{640, 480};
};

// A store in which every slot but the given number of free ones is live.
class FullStore : public LastPasses {
  protected:
    void fill_to(std::uint32_t live) {
        // A far z and a life of 100,000 ms keep these fillers alive through the short steps of the
        // tests. If the store already holds that many, nothing is added.
        for (std::uint32_t k = count(); k < live; ++k) add(4, {0, 0, 1e9f}, 100000);
    }
};

class Bursts : public FullStore {
  protected:
    void SetUp() override {
        FullStore::SetUp();
        set_word(ms::particles_switch, 1);
        // Frame 1 is not a multiple of eight, so no launch disturbs a test unless it sets such a
        // frame itself.
        set_frame(1);
        set_ms(10);
    }
};

TEST_F(Bursts, EveryEighthFrameLaunchesADriftParticleAndCuesTheLaunch) {
    for (const auto& [frame, launched] : std::vector<std::pair<std::uint32_t, bool>>{{0, true}, {1, false}, {7, false}, {8, true}, {16, true}}) {
        const std::uint32_t before = count();
        // Cleared for each case, so that a cue left over from an earlier launch cannot pass for
        // this one.
        sounds.random_flags = {0, 0};
        set_frame(frame);
        ASSERT_TRUE(particles().ok());
        EXPECT_EQ(sounds.random_flags[0] != 0, launched) << "frame " << frame;
        if (!launched) continue;
        const Particle p = particle(block().particle_vars.read()->head);
        EXPECT_EQ(p[pw::kind], 0u);
        EXPECT_EQ(p[pw::life], 50000u);
        EXPECT_EQ(p[pw::size], 32768u);
        const marks::LastLaunch last = *block().last_launch.read();
        EXPECT_EQ(std::bit_cast<float>(p[pw::pos_x]), last[0]);
        EXPECT_EQ(std::bit_cast<float>(p[pw::vel_y]), last[4]);
        EXPECT_GE(last[4], 500.0f) << "the rise at least its minimum";
        EXPECT_EQ(std::bit_cast<float>(p[pw::last_x + 1]), -1000.0f) << "its tail below the camera's height";
        EXPECT_GE(count(), before + 1) << "frame " << frame;
    }
}

TEST_F(Bursts, AFullStoreStillCuesAndRecordsTheLaunchButAddsNothing) {
    // With no time passing the live particles do not age out, so the store is still full when the
    // launch tries to add.
    set_ms(0);
    fill_to(particles_full);
    *block().last_launch.write() = {};
    set_frame(0);
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(count(), particles_full);
    EXPECT_EQ(sounds.random_flags[0], 1);
    EXPECT_NE(block().last_launch.read()->at(4), 0.0f) << "the rise speed recorded";
}

TEST_F(Bursts, ADriftParticleBurstsOnceItsFallReachesTheLimit) {
    const std::uint32_t drift = add(0, {0, 0, 100000}, 50000);
    // -988 - 10 x 1.2 = -1000 exactly: the burst comes in this frame, not before.
    set_f(drift, pw::vel_y, -987.0f);
    // -987 - 10 x 1.2 = -999, one short of the limit, so the particle is still the only one alive.
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(kinds(), std::vector<std::uint32_t>{0}) << "-999 still coasts";
    EXPECT_EQ(sounds.random_flags[1], 0);
    set_f(drift, pw::vel_y, -988.0f);
    ASSERT_TRUE(particles().ok());
    const std::vector<std::uint32_t> k = kinds();
    ASSERT_EQ(k.size(), 256u) << "the drift particle gone, 256 sparks";
    for (std::uint32_t kind : k) EXPECT_TRUE(kind == 8 || kind == 9);
    EXPECT_EQ(sounds.random_flags[1], 1) << "the burst cue is exactly 1";
    const Particle spark = particle(block().particle_vars.read()->head);
    EXPECT_EQ(spark[pw::life], 3000u);
    EXPECT_EQ(spark[pw::palette] % 1024, 0u);
    // The drift particle has left the live run, but its slot still holds its last position and can
    // be read by index.
    EXPECT_EQ(std::bit_cast<float>(spark[pw::pos_x + 2]), get_f(drift, pw::pos_x + 2)) << "from where it burst";
}

TEST_F(Bursts, ABurstWithTenFreeSlotsAddsTenAndStillEndsTheDriftParticle) {
    // Filling to eleven short and adding the drift particle leaves ten free slots. The sparks are
    // added before it is removed: ten fill the store and the removal leaves one free. Removing
    // first would make room for eleven sparks and end with a full store.
    fill_to(particles_full - 11);
    const std::uint32_t drift = add(0, {0, 0, 100000}, 50000);
    set_f(drift, pw::vel_y, -5000.0f);
    ASSERT_EQ(count(), particles_full - 10);
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(count(), particles_full - 1) << "ten sparks added, the drift particle removed";
    const std::vector<std::uint32_t> k = kinds();
    EXPECT_EQ(std::count(k.begin(), k.end(), 0u), 0);
}

TEST_F(Bursts, ARisingDriftParticleThrowsEightTrailSparks) {
    const std::uint32_t drift = add(0, {0, 0, 100000}, 50000);
    set_f(drift, pw::vel_y, 2000.0f);
    ASSERT_TRUE(particles().ok());
    const std::vector<std::uint32_t> k = kinds();
    EXPECT_EQ(std::count(k.begin(), k.end(), 4u), 8);
    const Particle trail = particle(block().particle_vars.read()->head);
    EXPECT_EQ(trail[pw::life], 300u);
    EXPECT_EQ(trail[pw::alpha], 0xFF000000u);
    EXPECT_EQ(std::bit_cast<float>(particle(drift)[pw::last_x + 1]), get_f(drift, pw::pos_x + 1)) << "its last place kept";
}

TEST_F(Bursts, AlphaFallsByHalfAStepAMillisecondAndStopsAtTheBottomOfItsRange) {
    const std::uint32_t spark = add(4, {0, 0, 1e9f}, 1000000);
    // The colour index is the life times the fade. A fade of zero keeps it at 0, so the long life
    // given here does not run past the colour table.
    set_f(spark, pw::fade, 0.0f);
    set_ms(1);
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(particle(spark)[pw::alpha], 0xFF000000u - 0x800000u);
    // 1 + 253 = 254 ms at 0x800000 each take off 0x7F000000, which lands exactly on 0x80000000.
    // The 10 ms after that must change nothing.
    set_ms(253);
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(particle(spark)[pw::alpha], 0x80000000u) << "254 ms from 0xFF000000";
    set_ms(10);
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(particle(spark)[pw::alpha], 0x80000000u) << "and no further";
}

TEST_F(Bursts, ABurstSparksFirstColourIndexByItsFirstFrame) {
    // 2,995 x 256/3,000 rounds to 256: the next palette's black, which ends the spark; the last
    // palette's word past its end reads black too, with no refusal.
    const float fade = x87::store_f32(256.0 / 3000.0);
    // With 6 ms the index is 2,994 x 256/3,000 = 255.49, which rounds to 255, the last word of the
    // spark's own palette, so the spark lives.
    for (const auto& [ms, palette, dies] : std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>>{
             {5, 0, true}, {5, 6144, true}, {5, 7168, true}, {6, 0, false}, {6, 7168, false}}) {
        const std::uint32_t spark = add(8, {0, 0, 100000}, 3000);
        set(spark, pw::palette, palette);
        set_f(spark, pw::fade, fade);
        set_ms(ms);
        const std::uint32_t before = count();
        ASSERT_TRUE(particles().ok()) << ms << " ms, palette " << palette;
        EXPECT_EQ(block().particle_vars.read()->colour_index, dies ? 256u : 255u);
        EXPECT_EQ(count(), dies ? before - 1 : before) << ms << " ms, palette " << palette;
        // A spark that lives on is left out of the next case's walk (the live run is counted from
        // the head, the newest first), so that each case reads only its own colour index.
        if (!dies) --block().particle_vars.write()->count;
    }
}

TEST_F(Bursts, ColourIndicesPastTheirTablesAreRefused) {
    const std::uint32_t trail = add(4, {0, 0, 100000}, 298);
    // A fade of 1 and no elapsed time make the colour index equal to the life, so the life word
    // picks the table entry directly.
    set_f(trail, pw::fade, 1.0f);
    set_ms(0);
    Status s = particles();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, particle_colour_past);
    set(trail, pw::life, 297);
    EXPECT_TRUE(particles().ok()) << "297 is the table's last";
    set(trail, pw::kind, 8);
    set(trail, pw::palette, 7168);
    set(trail, pw::life, 257);
    // Index 256 past the last palette still read as black in the test above; 257 is the first one
    // refused.
    s = particles();
    ASSERT_FALSE(s.ok()) << "a burst spark two words past its palette";
    EXPECT_EQ(s.error().text, particle_colour_past);
}

TEST_F(Bursts, SparksAreDrawnOnlyPastTheNearLimit) {
    const std::uint32_t spark = add(4, {0, 0, 65536.0f}, 300);
    set_f(spark, pw::fade, 0.0f);
    set_ms(0);
    ASSERT_TRUE(particles().ok());
    EXPECT_EQ(quads(), 0u) << "a view z of 65536 is not drawn";
    // The next float above 65536 is the smallest z that is drawn, which pins the limit as a strict
    // comparison.
    set_f(spark, pw::pos_x + 2, std::nextafter(65536.0f, 1e9f));
    ASSERT_TRUE(particles().ok());
    ASSERT_EQ(quads(), 1u);
    const float s = block().draw_scratch.read()->sprite_size[0];
    EXPECT_FLOAT_EQ(s, 2.0f);
    EXPECT_FLOAT_EQ(vertex(0, 0).x, 320.0f - s);
    EXPECT_FLOAT_EQ(vertex(0, 2).y, 240.0f + s);
    EXPECT_EQ(vertex(0, 0).diffuse, 0xFF000000u | 0x00FF0000u) << "trail colour 0, full alpha";
}

TEST_F(Bursts, ATwinklingSparkIsDrawnLargerNowAndThenAndKeepsItsSize) {
    const std::uint32_t spark = add(9, {0, 0, 1e6f}, 1000000);
    // 1,000,000 x 0.0001 gives colour index 100, well inside a palette, and with no time passing
    // it stays there for all the frames.
    set_f(spark, pw::fade, 0.0001f);
    set_ms(0);
    std::size_t larger = 0;
    constexpr int frames = 128 * 40;
    for (int f = 0; f < frames; ++f) {
        ASSERT_TRUE(particles().ok());
        // The usual size at this distance is 2 x 65536 / 1,000,000 = 0.13, so anything above 0.2
        // is an enlarged frame. The size word is checked each time because the growth must not be
        // stored.
        if (block().draw_scratch.read()->sprite_size[0] > 0.2f) ++larger;
        EXPECT_EQ(particle(spark)[pw::size], 65536u);
    }
    // 5,120 frames at one in 128 give about 40 enlarged ones. The bounds are wide because the
    // choice is random.
    EXPECT_GT(larger, 10u);
    EXPECT_LT(larger, 80u) << "about one frame in 128";
}

TEST_F(Bursts, RefusalsOfTheWalk) {
    const std::uint32_t p = add(5, {0, 0, 100000}, 300);
    Status s = particles();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, particle_other_kind);
    set(p, pw::kind, 4);
    set(p, pw::next, 0);
    set(p, pw::fade, 0);
    // The count claims a second particle while the first one's next link is 0, which is no valid
    // index, so the walk must refuse instead of reading there.
    block().particle_vars.write()->count = 2;
    s = particles();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, particle_past_ring);
}

TEST_F(Bursts, WithoutTheStoreOrTheSwitch) {
    {
        marks::MarksBlock::Particles::Step step(block().particles);
        step.value().reset();  // as before the first level load
    }
    set_frame(0);
    Status s = particles();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, marks::no_particle_ring);
    // The store is still gone here, so the success below shows that the switch is tested before
    // the store is needed.
    set_word(ms::particles_switch, 0);
    sounds.random_flags = {0, 0};
    EXPECT_TRUE(particles().ok());
    EXPECT_EQ(sounds.random_flags[0], 0) << "switched off: nothing at all";
    // The settings are needed even to read the switch, so their absence refuses although the
    // effect is switched off.
    block().handover.write()->handed = 0;
    s = particles();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, no_marks_settings);
}

TEST_F(Bursts, TheLaunchAndBurstCuesPlayTheirSamplesThroughTheStageSounds) {
    sound::SoundRig rig;
    const RingDraw d = ring();
    const EffectsPassView pass{d, camera, 1, texture, rig.sounds->stage};
    // Frame 0 launches a particle and the fall of -5000 is far past the burst limit, so one run
    // raises both cues. The later stage_sounds call turns the flags into samples.
    set_frame(0);
    const std::uint32_t drift = add(0, {0, 0, 100000}, 50000);
    set_f(drift, pw::vel_y, -5000.0f);
    ASSERT_TRUE(run_particles(*session, pass).ok());
    EXPECT_EQ(rig.sounds->stage.random_flags, (std::array<std::uint8_t, 2>{1, 1}));
    ASSERT_TRUE(sound::stage_sounds(rig.step).ok());
    std::vector<std::int32_t> samples;
    for (const audio::TraceForm& f : rig.sent()) samples.push_back(static_cast<std::int32_t>(f[1]));
    EXPECT_NE(std::find(samples.begin(), samples.end(), 430), samples.end()) << "the launch's";
    EXPECT_NE(std::find(samples.begin(), samples.end(), 431), samples.end()) << "the burst's";
}

class LensFlare : public LastPasses {
  protected:
    void SetUp() override {
        LastPasses::SetUp();
        block().view_close.write()->inverse_scale = 0.5f;
        // Every flare cell 16 x 8 texels.
        auto cells = block().cells.write();
        // Ten cells, 64 to 73, each get four texture corners as u and v pairs, going round the
        // rectangle from 0, 0.
        for (std::size_t c = 64; c < 74; ++c) {
            const std::array<std::uint16_t, 8> t{0, 0, 16, 0, 16, 8, 0, 8};
            for (std::size_t k = 0; k < 8; ++k) cells->corners[marks::corner_row_words * c + k] = t[k];
        }
        auto units = block().unit_words.write();
        for (std::size_t k = 0; k < marks::unit_word_count; ++k)
            units->words[k] = std::bit_cast<std::uint32_t>(static_cast<float>(marks::flare_positions[k]) / 256.0f - 1.0f);
        units->done = 1;
    }
    void light(std::int32_t strength, float x, float y) {
        set_word(ms::flare_strength, static_cast<std::uint32_t>(strength));
        set_f32(ms::flare_x, x);
        set_f32(ms::flare_y, y);
    }
    // The mean of the four corners, which gives the part's place whatever its size.
    float centre_x(std::size_t quad) {
        float sum = 0;
        for (std::size_t k = 0; k < 4; ++k) sum += vertex(quad, k).x;
        return sum / 4;
    }
};

TEST_F(LensFlare, StrengthZeroDrawsNothingButSettlesTheStates) {
    light(0, 100, 100);
    texture = 5;
    drawn().states.marking = 1;
    ASSERT_TRUE(flare().ok());
    EXPECT_EQ(quads(), 0u);
    EXPECT_EQ(drawn().states.texture, 5) << "the effects' texture current";
    EXPECT_NE(drawn().states.marks[draw_calls::state::depth_write], -1) << "depth writes noted";
}

TEST_F(LensFlare, ALightAtTheCentrePutsEveryPartThereAtFullFade) {
    light(1, 320.0f, 240.0f);
    ASSERT_TRUE(flare().ok());
    ASSERT_EQ(quads(), 17u);
    for (std::size_t q = 0; q < 17; ++q) {
        EXPECT_FLOAT_EQ(centre_x(q), 320.0f) << "part " << q;
        // 255 x strength 1 is 0x00FF, and its second byte, the alpha, is 0. The 255 shifted by 16
        // already lies within the white, so the colour is 0x00FFFFFF.
        EXPECT_EQ(vertex(q, 0).diffuse, (255u << 16) | 0x00FFFFFFu);
    }
    EXPECT_EQ(block().car_pass.read()->flare_count, 17) << "each quad handed to the clipper";
    EXPECT_FLOAT_EQ(vertex(0, 0).z, 65536.0f * 0.5f);
}

TEST_F(LensFlare, TheColourCarriesFadeTimesStrengthAndThePartsRunFromTheMirrorPoint) {
    // The light 100 right of the centre fades the flare to 205 (255 - 100 x 0.5): strength 22
    // gives 4,510 = 0x119E, whose second byte is the alpha.
    light(22, 420.0f, 240.0f);
    ASSERT_TRUE(flare().ok());
    ASSERT_EQ(quads(), 17u);
    EXPECT_EQ(vertex(0, 0).diffuse, 0x11FFFFFFu);
    EXPECT_FLOAT_EQ(centre_x(0), 220.0f) << "part 16, the mirror point, first";
    EXPECT_FLOAT_EQ(centre_x(16), 420.0f) << "part 0, on the light, last";
    light(1, 320.0f, 240.0f);
    // At the centre no distance is taken off, so the product with strength 1 is 0x1234 itself and
    // its second byte gives alpha 0x12.
    block().flare_factors.write()->fade_base = static_cast<float>(0x1234);
    const std::size_t before = quads();
    ASSERT_TRUE(flare().ok());
    ASSERT_EQ(quads(), before + 17);
    EXPECT_EQ(vertex(before, 0).diffuse, 0x12FFFFFFu);
}

TEST_F(LensFlare, ACornerPastTheTableIsRefusedBeforeAnyPart) {
    light(1, 320.0f, 240.0f);
    // Part 16 is drawn first and part 0 last. A check made part by part would let sixteen quads
    // out before reaching a bad part 0, so zero quads proves that all corners are checked
    // beforehand.
    for (std::size_t part : {0u, 16u, 7u}) {
        const marks::FlareLine kept = *block().flare_line.read();
        block().flare_line.write()->corners[part] = 256;
        const Status s = flare();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, flare_corner_past);
        EXPECT_EQ(quads(), 0u);
        *block().flare_line.write() = kept;
    }
}

TEST_F(LensFlare, WithoutTheMarks) {
    block().handover.write()->handed = 0;
    const Status s = flare();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, no_marks_settings);
}

class MarkSlots : public LastPasses {
  protected:
    void SetUp() override {
        LastPasses::SetUp();
        block().view_close.write()->inverse_scale = 0.5f;
        // Model 3's mark point in front of the identity view (z = -x x 65.536).
        block().splines.blend.write()->model_points[3] = {-2000.0f, 700.0f, 0.0f};
        set_ms(16);
    }
    void live(std::size_t slot, std::int32_t life, std::uint32_t model = 3, float size = 65536.0f, std::uint8_t matrix = 1) {
        auto s = block().mark_slots.write();
        s->set_i32(16 * slot + slot_at::life, life);
        s->set_u32(16 * slot + slot_at::model, model);
        s->set_f32(16 * slot + slot_at::size, size);
        s->set_u8(16 * slot + slot_at::has_matrix, matrix);
    }
    std::int32_t life(std::size_t slot) { return block().mark_slots.read()->i32(16 * slot + slot_at::life); }
    void request(std::uint32_t on) {
        set_word(ms::car_part(0) + ms::slot_request, on);
        set_word(ms::car_part(0) + ms::car_model, 3);
    }
};

TEST_F(MarkSlots, ARequestTakesTheHighestFreeSlotOrNoneWhenAllAreLive) {
    request(1);
    live(31, 100);
    live(30, 100);
    ASSERT_TRUE(add_mark_slot(block()).ok());
    // The search runs down from slot 31. With 31 and 30 taken it settles on 29, and the new slot
    // starts with a life of 60.
    EXPECT_EQ(life(29), 60);
    EXPECT_EQ(block().mark_slots.read()->u32(16 * 29 + slot_at::model), 3u);
    for (std::size_t s = 0; s < 32; ++s) live(s, 100);
    // With no free slot the request is dropped without a refusal, and no live slot is overwritten.
    ASSERT_TRUE(add_mark_slot(block()).ok());
    for (std::size_t s = 0; s < 32; ++s) EXPECT_EQ(life(s), 100);
}

TEST_F(MarkSlots, ASlotIsAgedDrawnAndFreedInTheNextFrame) {
    live(5, 10);
    ASSERT_TRUE(slots().ok());
    // 10 - 16 = -6: the life runs out in this frame, yet the slot is still drawn once. The next
    // run finds it free and skips it.
    EXPECT_EQ(life(5), -6);
    ASSERT_EQ(quads(), 1u);
    ASSERT_TRUE(slots().ok());
    EXPECT_EQ(quads(), 1u) << "free: not drawn again";
    const draw_calls::ScreenVertex v = vertex(0, 0);
    const float z = 2000.0f * 65.536f;
    EXPECT_FLOAT_EQ(v.rhw, 256.0f / z);
    // The view z is rounded to f32 before it is multiplied by the inverse scale, so the expected
    // value takes the same two steps.
    EXPECT_FLOAT_EQ(v.z, x87::store_f32(double{x87::store_f32(z)} * 0.5));
    EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
}

TEST_F(MarkSlots, TwoSlotsEachTheirOwnSize) {
    live(1, 60, 3, 65536.0f);
    live(2, 60, 3, 131072.0f);
    ASSERT_TRUE(slots().ok());
    ASSERT_EQ(quads(), 2u);
    const float first = vertex(0, 1).x - vertex(0, 0).x, second = vertex(1, 1).x - vertex(1, 0).x;
    // Slots are walked from the highest down, so quad 0 belongs to slot 2 and its doubled size.
    EXPECT_FLOAT_EQ(first, 2 * second) << "slot 2 drawn first, twice as large";
}

TEST_F(MarkSlots, AModelPastTheCarsIsRefusedAfterItsLifeWasLowered) {
    live(4, 50, 34);
    const Status s = slots();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, mark_slot_model_past);
    // This 34 is 50 - 16 ms, and matches the model number only by chance. It shows that the life
    // is lowered before the model is checked.
    EXPECT_EQ(life(4), 34);
}

TEST_F(MarkSlots, AtTheNearLimitNothingIsDrawnButTheCellAndPointAreWritten) {
    // This x puts the view z at exactly 65536, where nothing is drawn yet.
    block().splines.blend.write()->model_points[3] = {-65536.0f / 65.536f, 700.0f, 0.0f};
    live(0, 60);
    ASSERT_TRUE(slots().ok());
    EXPECT_EQ(quads(), 0u);
    EXPECT_EQ(block().mark_slots.read()->f32(slot_at::point + 8), 65536.0f) << "the mark point kept";
    EXPECT_EQ(block().mark_slot_values.read()->draw_random, 93u) << "the random cell drawn";
}

TEST_F(MarkSlots, ALiveSlotWithoutItsMatrixIsRefusedBeforeTheAdd) {
    request(1);
    live(0, 60, 3, 65536.0f, 0);
    const Status s = slots();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, mark_slot_null_matrix);
    // Slot 31 is the one the pending request would have taken, so its zero life shows that the
    // refusal came first.
    EXPECT_EQ(life(31), 0) << "nothing added";
}

TEST(CameraPlacement, ItUndoesTheViewMatrix) {
    x87::Matrix4 view{};
    // A quarter turn about y with a shift of 10, 20, 30. Its entries are small whole numbers, so
    // the products are exact and the result can be compared with zero without a tolerance.
    view.at(0, 2) = 1.0f;
    view.at(1, 1) = 1.0f;
    view.at(2, 0) = -1.0f;
    view.at(3, 0) = 10.0f;
    view.at(3, 1) = 20.0f;
    view.at(3, 2) = 30.0f;
    view.at(3, 3) = 1.0f;
    const x87::Matrix4 camera = camera_placement(view);
    // The camera's place goes to the view's origin.
    double out[3];
    x87::transform_vector(out, view, true, camera.at(3, 0), camera.at(3, 1), camera.at(3, 2));
    for (double c : out) EXPECT_EQ(c, 0.0);
    EXPECT_EQ(scaled_reciprocal(4.0f, 256.0f), 64.0f);
}

}  // namespace
}  // namespace zelk::effects
