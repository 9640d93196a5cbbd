/*
 * Checks which particle emitter a contact gets from its group and surface, and what the ribbon
 * emitter then puts in the particle ring. The ribbon tests call the emitter directly on one
 * hand-filled contact record, without running the whole car pass. They read the outcome from the
 * ring: the scratch word holds the count asked for, the live count what was added, and the entries
 * are walked newest first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "car_pass_fixture.hpp"
#include "effects/particles/body_contact.hpp"
#include "effects/particles/car_marks.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
namespace rw = marks::ring_word;
using test::ring_f32;

TEST(ContactChoice, TheSurfaceAndGroupChooseTheEmitter) {
    using E = ContactEmitter;
    // Group 0 is a wheel and group 1 the fifth contact record. The two differ only on surfaces 1
    // and 3.
    struct Case {
        std::int32_t surface;
        E wheel, fifth;
    };
    const Case cases[] = {
        {0, E::none, E::none},
        {1, E::rolling_dust, E::contact_ribbons},
        {2, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {3, E::grit_b_and_cloud, E::grit_a_and_cloud},
        {4, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {5, E::slip_spray, E::slip_spray},
        {6, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {7, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {8, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {9, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {10, E::none, E::none},
        {11, E::slip_snow_cloud, E::slip_snow_cloud},
        {12, E::grit_a_and_cloud, E::grit_a_and_cloud},
        {13, E::none, E::none},
        {-1, E::none, E::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_contact_emitter(0, c.surface, false), c.wheel) << "surface " << c.surface;
        EXPECT_EQ(choose_contact_emitter(1, c.surface, false), c.fifth) << "surface " << c.surface;
        // The rated switch only changes a wheel's surface 1.
        const E rated_wheel = c.surface == 1 ? E::rolling_rated : c.wheel;
        EXPECT_EQ(choose_contact_emitter(0, c.surface, true), rated_wheel) << "surface " << c.surface;
        EXPECT_EQ(choose_contact_emitter(1, c.surface, true), c.fifth) << "surface " << c.surface;
    }
}

// Car 0 of a running race and its fifth contact record on surface 1.
class ContactRibbons : public test::CarPassTest {
  protected:
    void SetUp() override {
        CarPassTest::SetUp();
        set_cars(1);
        set_word(ms::car_part(0) + ms::colour, 0xAA112233u);
        // The low six bits do not count and the rest is taken times 4: 0x1C0 is 448, 448 / 64 = 7
        // and 7 * 4 = 28. By the same rule 0x1FF also gives 28, and 0x3F gives 0.
        contact.set_u32(4 * cw::dust_word, 0x1C0);  // m = 28
        contact.set_f32(4 * cw::ribbon_amount, 16.0f);
        contact.set_f32(4 * cw::contact_point, 100.0f);
        contact.set_f32(4 * (cw::contact_point + 1), 200.0f);
        contact.set_f32(4 * (cw::contact_point + 2), 300.0f);
        // With no car pass running, the car it would be working on is set by hand; each ribbon is
        // stamped with this handle.
        auto pass = block().car_pass.write();
        pass->car = marks::car_handle_base;
        pass->car_tag = 0;
    }
    Status emit(std::int32_t group = 1, std::int32_t surface = 1) {
        const auto record = session->car_records.read();
        return emit_body_contact_particles(*session, group, surface, contact, CarMarksC(record->data()));
    }
    // The number of ribbons asked for, which a full ring does not lower.
    std::int32_t scratch() { return block().ring.variables.read()->ring_scratch; }
    WheelContact contact{};
};

TEST_F(ContactRibbons, TheCountIsTheDustWordScaledByTheAmount) {
    struct Case {
        std::uint32_t dust_word;
        float amount;
        std::int32_t count;
    };
    // With the gain 1/32 an amount of 16 is p = 0.5; p of 1.0 or more takes the factor 1.0.
    const Case cases[] = {{0x3F, 16.0f, 0}, {0x1C0, 16.0f, 14}, {0x1C0, 32.0f, 28}, {0x1C0, 1000.0f, 28},
                          {0x1FF, 16.0f, 14}, {0x1C0, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dust_word);
        // Set up again for each row so that the live count starts from 0 and is not a running sum.
        // It also refills the contact, so the row's own values must be written after it.
        SetUp();
        contact.set_u32(4 * cw::dust_word, c.dust_word);
        contact.set_f32(4 * cw::ribbon_amount, c.amount);
        ASSERT_TRUE(emit().ok());
        EXPECT_EQ(scratch(), c.count);
        EXPECT_EQ(live(), c.count);
    }
}

TEST_F(ContactRibbons, EachRibbonStartsAtTheContactAndRisesOrStays) {
    ASSERT_TRUE(emit().ok());
    const auto entries = live_entries();
    ASSERT_EQ(entries.size(), 14u);
    // The oldest entry is the first ribbon: it alone carries the car's colour.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const marks::RingEntry& e = entries[k];
        const bool first = k + 1 == entries.size();
        EXPECT_EQ(e[rw::rgb], first ? 0x112233u : 0u) << k;
        EXPECT_EQ(e[rw::kind], contact_ribbon_kind);
        EXPECT_EQ(ring_f32(e, rw::pos_x), 100.0f);
        EXPECT_EQ(ring_f32(e, rw::pos_y), 200.0f);
        EXPECT_EQ(ring_f32(e, rw::pos_z), 300.0f);
        EXPECT_EQ(ring_f32(e, rw::floor_y), 200.0f - 65536.0f);
        for (std::size_t t = 11; t <= 13; ++t) EXPECT_EQ(e[t], 0u);
        EXPECT_EQ(static_cast<std::int32_t>(e[rw::life]), contact_ribbon_life);
        EXPECT_EQ(e[rw::car], marks::car_handle_base);
        EXPECT_FLOAT_EQ(ring_f32(e, rw::fade), 257.0f / 300.0f);
        // The sign bit is looked at directly because a negative zero would pass the comparison
        // with 0 below.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ring_f32(e, rw::vel_y)) >> 31, 0u) << k;
        for (std::size_t v : {rw::vel_x, rw::vel_y, rw::vel_z}) {
            EXPECT_GE(ring_f32(e, v), v == rw::vel_y ? 0.0f : -128.0f);
            EXPECT_LT(ring_f32(e, v), 128.0f);
        }
    }
}

TEST_F(ContactRibbons, TheJitterTakesThreeDrawsXFirst) {
    block().handover.write()->marks_seed = 1;
    ASSERT_TRUE(emit().ok());
    const marks::RingEntry first = live_entries().back();
    std::int32_t seed = 1;
    std::array<float, 3> want{};
    for (float& w : want) {
        // Multiplied as unsigned so that overflow wraps. From seed 1 the draws are 228, 35867 and
        // 5631190; shifted down by 12 they are 0, 8 and 1374, and the remainders by 128 give 0, 8
        // and 94. fmod keeps the sign of the seed, so x and z can be negative, while y is made
        // positive.
        seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 157u + 71u);
        w = static_cast<float>(std::fmod(static_cast<double>(seed >> 12), 128.0));
    }
    EXPECT_EQ(ring_f32(first, rw::vel_x), want[0]);
    EXPECT_EQ(ring_f32(first, rw::vel_y), std::fabs(want[1]));
    EXPECT_EQ(ring_f32(first, rw::vel_z), want[2]);
}

TEST_F(ContactRibbons, AFullRingKeepsTheRibbonsAlreadyAdded) {
    // Only the live count is raised, no entries are linked, so this test reads counts and does not
    // walk the ring. The ring stops at 1022: of the 5 ribbons asked for, 2 go in, and the call
    // still succeeds.
    fill_ring(1020);
    contact.set_u32(4 * cw::dust_word, 0x140);  // m = 20, p = 0.25: n = 5
    contact.set_f32(4 * cw::ribbon_amount, 8.0f);
    ASSERT_TRUE(emit().ok());
    EXPECT_EQ(scratch(), 5);
    EXPECT_EQ(live(), 1022);
}

TEST_F(ContactRibbons, OnlyTheFifthRecordThrowsRibbonsAndStillContactsThrowNothingElse) {
    for (std::int32_t surface = 0; surface <= 13; ++surface) {
        SCOPED_TRACE(surface);
        ASSERT_TRUE(emit(0, surface).ok());
        if (surface != 1) {
            ASSERT_TRUE(emit(1, surface).ok());
        }
    }
    EXPECT_EQ(live(), 0);
    // The same contact does throw its 14 ribbons here, which shows that the 0 above comes from the
    // group and surface and not from an empty record.
    ASSERT_TRUE(emit(1, 1).ok());
    EXPECT_EQ(live(), 14);
}

}  // namespace
}  // namespace zelk::effects
