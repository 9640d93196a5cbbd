/*
 * Checks the tables that the windscreen's load stage lays out, the ring of particle entries, and
 * float access to a buffer by byte offset. Most tests call run() first, as the ring has no entries
 * before it. The ring is a circle of 1,024 linked entries numbered from 1, with a head and a live
 * count: taking moves the head back by one, and returning relinks an entry just before the head.
 * Bad indices and nested access come back as refusals, while a bad operand offset ends the
 * program.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>

#include "effects/plain_operands.hpp"
#include "effects/ring_entries.hpp"
#include "effects/windscreen_tables.hpp"
#include "marks_fixture.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::effects {
namespace {

using test::MarksSetUp;
namespace rw = marks::ring_word;

TEST(WindscreenTables, TheProfileIsNegatedBelowTheMiddle) {
    // Positions 1016 and 1032 lie 8 either side of the middle at 1024. The second argument tells
    // the function that the position is below the middle, and the sign follows from it.
    EXPECT_LT(arc_profile_value(8 * 127, 8 * 127 < 1024, 1024, 1.0f / 1024), 0.0f);
    EXPECT_GT(arc_profile_value(8 * 129, 8 * 129 < 1024, 1024, 1.0f / 1024), 0.0f);
    EXPECT_EQ(arc_profile_value(1024, false, 1024, 1.0f / 1024), 0.0f) << "0 in the middle";
    EXPECT_NEAR(arc_profile_value(0, true, 1024, 1.0f / 1024), -1.0f, 1e-6);
}

TEST(WindscreenTables, QuadPatchesStampTheCornersIntoEveryTemplate) {
    const auto patches = quad_corner_patches(1.0f, 0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(patches[0], (QuadPatch{12, std::bit_cast<std::uint32_t>(1.0f)}));
    // A template is 4 vertices of 32 bytes, 128 in all, and a patch offset counts bytes within it.
    // Offset 56 is 32 + 24, the u of vertex 1; offset 88 is 64 + 24, the u of vertex 2.
    EXPECT_EQ(patches[13], (QuadPatch{56, std::bit_cast<std::uint32_t>(0.75f)}));
    EXPECT_EQ(patches[19], (QuadPatch{124, std::bit_cast<std::uint32_t>(1.0f)}));
    auto templates = std::make_unique<marks::Templates>();
    templates->corner_values = {1.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    stamp_quad_templates(*templates);
    for (std::size_t quad : {0u, 31u}) {
        EXPECT_EQ(templates->quads.f32(128 * quad + 88), 0.75f) << "vertex 2 is (u right, v bottom)";
        EXPECT_EQ(templates->quads.u32(128 * quad + 48), 0xFFFFFFFFu);
    }
}

TEST_F(MarksSetUp, TheDropFansAndTheParticlesStoreAreLaidOut) {
    block().flakes.write()->records[4 * marks::flake_live_word] = 9;
    block().flakes.write()->records[0] = 5;
    ASSERT_TRUE(run().ok());
    const auto indices = *block().fan_indices.read();
    // A drop's fan has 6 vertices and 4 triangles, thus 12 indices. Index 756 is 63 * 12, the
    // start of the 64th fan, whose first vertex is 63 * 6 = 378; the last index, 767, names vertex
    // 383.
    EXPECT_EQ(indices[756], 378);
    EXPECT_EQ(indices[767], 383);
    EXPECT_EQ(indices[759], 378) << "every triangle shares the fan's first vertex";
    EXPECT_EQ(indices[760], 380);
    {
        const auto vertices = block().fan_vertices.read();
        EXPECT_EQ(vertices->u32(32 * 383 + 16), 0xFFFFFFFFu);
        EXPECT_EQ(vertices->u32(32 * 383 + 20), 0xFF000000u);
        const auto drops = block().drops.read();
        EXPECT_LT(drops->profile[127], 0.0f);
        EXPECT_EQ(drops->profile[128], 0.0f);
        EXPECT_EQ(drops->values[0], 0.5f) << "scaled once: 0.5 x 1";
    }
    EXPECT_EQ(block().flakes.read()->records[4 * marks::flake_live_word], 0) << "the flake's live word cleared";
    EXPECT_EQ(block().flakes.read()->records[0], 5);

    std::vector<marks::Particle> particles;
    {
        marks::MarksBlock::Particles::Step step(block().particles);
        ASSERT_TRUE(step.value().has_value());
        particles = *step.value();
    }
    ASSERT_EQ(particles.size(), 4096u);
    // Element k holds entry k + 1, with word 0 the previous entry and word 1 the next. Entry 1
    // points back to 4096 and entry 4096 on to 1, which closes the circle.
    EXPECT_EQ(particles[0][0], 4096u);
    EXPECT_EQ(particles[4095][1], 1u);
    EXPECT_EQ(particles[9][0], 9u);
    EXPECT_EQ(particles[9][1], 11u);
    EXPECT_EQ(block().particle_vars.read()->head, 1u);
    EXPECT_EQ(block().particle_vars.read()->count, 0u);

    // The stage may run more than once over a session, so the values it scales in place must not
    // be scaled a second time.
    ASSERT_TRUE(run().ok()) << "a second stage";
    EXPECT_EQ(block().drops.read()->values[0], 0.5f) << "not scaled again";
}

class RingAfterLoad : public MarksSetUp {
  protected:
    void SetUp() override {
        MarksSetUp::SetUp();
        // The load stage links the ring, so each test of this class starts with head 1 and nothing
        // live.
        ASSERT_TRUE(run().ok());
    }
    marks::ParticleRing& ring() { return block().ring; }
    std::uint32_t take() { return *ring_entries::take_entry(ring()); }
    std::uint32_t link(std::uint32_t i, std::size_t word) { return (*ring_entries::entry(ring(), i))[word]; }
};

TEST(ParticleRing, BeforeTheFirstLoadEveryOperationHasNoRing) {
    marks::ParticleRing ring;
    EXPECT_EQ(ring_entries::entry(ring, 1).error().text, marks::no_marks_ring);
    EXPECT_EQ(ring_field_setter::set_f32(ring, 1, RingField::pos_x, 1).error().text, marks::no_marks_ring);
    EXPECT_EQ(ring_entries::free_entry(ring, 1).error().text, marks::no_marks_ring);
}

TEST_F(RingAfterLoad, TakingGivesTheEntriesBeforeTheHead) {
    EXPECT_EQ(ring().variables.read()->head, 1u);
    EXPECT_EQ(ring().variables.read()->live, 0);
    // The entry before the head is given and becomes the new head. From head 1 the circle leads
    // back to 1024, then to 1023.
    EXPECT_EQ(take(), 1024u);
    EXPECT_EQ(take(), 1023u);
    EXPECT_EQ(ring().variables.read()->head, 1023u);
    EXPECT_EQ(ring().variables.read()->live, 2);
}

TEST_F(RingAfterLoad, ReturnedEntriesGoJustBeforeTheHead) {
    for (int k = 0; k < 4; ++k) take();  // live: 1021 1022 1023 1024, head 1021
    // Returning the head needs no relinking: the head moves on to 1022, and 1021 then already lies
    // just before it.
    ASSERT_TRUE(ring_entries::free_entry(ring(), 1021).ok()) << "the head";
    EXPECT_EQ(ring().variables.read()->head, 1022u);
    EXPECT_EQ(link(1021, rw::next), 1022u) << "the circle unchanged";
    // Entry 1023 sits between live entries, so 1022 and 1024 are joined and 1023 is put between
    // 1021 and 1022. The live run is then 1022, 1024.
    ASSERT_TRUE(ring_entries::free_entry(ring(), 1023).ok()) << "the middle of the live run";
    EXPECT_EQ(ring().variables.read()->live, 2);
    EXPECT_EQ(link(1022, rw::next), 1024u);
    EXPECT_EQ(link(1024, rw::prev), 1022u);
    EXPECT_EQ(link(1022, rw::prev), 1023u);
    EXPECT_EQ(link(1021, rw::next), 1023u);
    EXPECT_EQ(take(), 1023u) << "the returned entry is the next taken";
    // Walking the circle from the head visits all 1,024 entries once.
    std::uint32_t at = ring().variables.read()->head;
    for (int k = 0; k < 1024; ++k) at = link(at, rw::next);
    EXPECT_EQ(at, ring().variables.read()->head);
}

TEST_F(RingAfterLoad, IndicesPastTheRingAreRefusedByEveryWriter) {
    // Valid indices run from 1 to 1024, so these are the nearest bad ones on each side.
    const std::uint64_t bad[] = {0, 1025};
    for (std::uint64_t i : bad) {
        EXPECT_EQ(ring_entries::entry(ring(), i).error().text, entry_past_ring);
        for (RingField f : {RingField::pos_x, RingField::vel_z, RingField::cell, RingField::life, RingField::alpha})
            EXPECT_EQ(ring_field_setter::set_word(ring(), i, f, 1).error().text, entry_past_ring);
        const ring_field_setter::Handle handle{&ring(), i};
        EXPECT_EQ(handle.set_i32(RingField::spin, -3).error().text, entry_past_ring);
        EXPECT_EQ(ring_entries::free_entry(ring(), i).error().text, entry_past_ring);
    }
    EXPECT_EQ(ring().variables.read()->live, 0) << "a refused return changes nothing";
    EXPECT_EQ(ring().variables.read()->head, 1u);
}

TEST_F(RingAfterLoad, ASetterInsideTheRingsOwnStepIsRefused) {
    // The step holds the table while the lambda asks for it again through the setter. The inner
    // call must answer with a refusal, as two writers would otherwise share the vector.
    const Status inner = *ring().entries.with([&](std::vector<marks::RingEntry>&) -> Result<Status> {
        return ring_field_setter::set_f32(ring(), 5, RingField::pos_y, 2.0f);
    });
    ASSERT_FALSE(inner.ok());
    EXPECT_EQ(inner.error().text, "a table reached again inside its own step");
    const ring_field_setter::Handle handle{&ring(), 5};
    ASSERT_TRUE(handle.set_f32(RingField::vel_x, 0.5f).ok());
    ASSERT_TRUE(handle.set_f32(RingField::pos_x, 1.0f).ok());
    // Four units of time move x to 1 + 0.5 * 4 = 3, and the 0.25 is added to the y velocity over
    // the same time: 0.25 * 4 = 1.
    ring_entries::move_entry(ring(), 5, 4, 0.25f);
    EXPECT_EQ(std::bit_cast<float>(link(5, rw::pos_x)), 3.0f);
    EXPECT_EQ(std::bit_cast<float>(link(5, rw::vel_y)), 1.0f);
}

TEST_F(MarksSetUp, PlainOperandsReachTheLastFourBytes) {
    ASSERT_TRUE(run().ok());
    plain::write_f32(block().fan_vertices, 12284, 0.5);
    EXPECT_EQ(plain::read_f32(12284, block().fan_vertices), 0.5);
    EXPECT_EQ(plain::read_f32(32 * 5 + 12, block().fan_vertices), 1.0) << "the drops' rhw";
    // Narrowing the double 0.7 must follow the rounding mode of the control word, so rounding up
    // gives the next float above the nearest one. The word is put back before the comparison,
    // whose own cast would round too.
    x87::load_control_word(x87::initial_control_word | 0x0800);  // up
    plain::write_f32(block().fan_vertices, 3, 0.7);  // the nearest f32 of 0.7 lies below it
    x87::load_control_word(x87::initial_control_word);
    EXPECT_EQ(static_cast<float>(plain::read_f32(3, block().fan_vertices)), std::nextafter(0.7f, 1.0f));
    plain::write_f32(block().fan_vertices, 3, 0.7);
    EXPECT_EQ(static_cast<float>(plain::read_f32(3, block().fan_vertices)), 0.7f);
}

// The leading tab of a report is printed as TAB, which lets the death test match it as plain text;
// the rest of the line follows from its second character.
void report_to_stderr(std::string_view line) {
    std::fprintf(stderr, "[%s%.*s]\n", line.starts_with('\t') ? "TAB" : "", static_cast<int>(line.size()) - 1,
                 line.data() + 1);
}

TEST(PlainOperandsDeath, AnOperandPastTheBufferIsReportedAndEndsTheProgram) {
    auto vertices = std::make_unique<InlineSection<marks::FanVertices>>();
    // The statement runs in a child process, so neither the installed hooks nor the exit reaches
    // the other tests. Four bytes at 12285 would end at 12289, one past the buffer.
    EXPECT_EXIT(
        {
            host_hooks::install({report_to_stderr, nullptr, nullptr});
            (void)plain::read_f32(12285, *vertices);
        },
        ::testing::ExitedWithCode(1), "TABsession: effects::plain's operand: 4 bytes at 12285 of a 12288-byte buffer");
}

}  // namespace
}  // namespace zelk::effects
