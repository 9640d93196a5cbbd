// The wheel surfaces: the quarter of the face under each ground point, the layers' kinds and
// values, the overlay's share, the grips from the grip table and the car-level blends.
#include "physics/wheel_surfaces.hpp"

#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::physics::testing {
namespace {

namespace pr = sections::probe_record;

// The two layers get different texture numbers, so a kind or value read from the wrong layer shows
// up in the results.
constexpr std::uint32_t base_texture = 3;
constexpr std::uint32_t overlay_texture = 9;

// Faces of chosen words 0, 8 and 9 under all five points; texture infos and ground records as
// each case sets them.
class WheelSurfaces : public PhysicsTest {
  protected:
    WheelSurfaces() {
        car([](CarImage c) { c.set_u32(4, 0); });
    }
    // Face words 0, 8 and 9 of every face of a course of `count` faces.
    void faces(std::uint32_t word_0, std::uint32_t word_8, std::uint32_t word_9, std::uint32_t count = 1) {
        // All three corners of each face are the same point, so the faces have no area. That is
        // enough here because the weights and the half that normally follow from the geometry are
        // written straight into the probe record by at_point.
        test::CourseTablesBuilder course;
        const std::uint32_t a = course.add_point(0, 0, 0);
        for (std::uint32_t n = 0; n < count; ++n) {
            course.add_triangle(a, a, a);
            // Byte offsets 0, 32 and 36 are words 0, 8 and 9 at four bytes a word.
            course.face(n).set_u32(0, word_0).set_u32(32, word_8).set_u32(36, word_9);
        }
        course.load(session());
    }
    void info(std::uint32_t texture, std::uint32_t column, std::uint8_t value) {
        // A texture info takes 64 bytes and `column` is a byte offset inside it: texture 3, column
        // 17 is byte 209.
        session::write(session().texture_infos)->set_u8(texture * 64 + column, value);
    }
    // Every quarter of the texture of one kind and values.
    void texture(std::uint32_t texture, std::uint8_t kind, std::uint8_t value_1, std::uint8_t value_2) {
        // Each property has one byte per quarter: kinds from 16, second values from 20, first
        // values from 24. The second values come before the first ones in the record, the reverse
        // of the parameter order.
        for (std::uint32_t q = 0; q < 4; ++q) {
            info(texture, 16 + q, kind);
            info(texture, 24 + q, value_1);
            info(texture, 20 + q, value_2);
        }
    }
    void ground(std::uint32_t kind, std::size_t word, float value) {
        // Ground records are 48 bytes each, twelve words, indexed by kind: word 10 of kind 2 is at
        // 96 + 40 = 136.
        work([&](CarWork& w) { w.record.set_f32(48 * kind + 4 * word, value); });
    }
    // The row is word 4 of the ground record and an integer, unlike the float words that ground()
    // sets. The rows used in these tests, 0, 13, 26 and 104, are all multiples of 13, the number
    // of entries listed below for row 26.
    void ground_row(std::uint32_t kind, std::uint32_t row) {
        work([&](CarWork& w) { w.record.set_u32(48 * kind + 16, row); });
    }
    void at_point(std::size_t p, float u, float v, std::uint8_t flip) {
        auto probes = session().probe_record.write();
        probes->set_f32(pr::weight_b + 4 * p, u);
        probes->set_f32(pr::weight_c + 4 * p, v);
        probes->set_u8(pr::second_half + p, flip);
    }
    // Five points: the four wheels and one more. The count of hard-ground wheels therefore stops
    // at 4 even when all five stand on the same kind.
    void everywhere(float u, float v, std::uint8_t flip) {
        for (std::size_t p = 0; p < 5; ++p) at_point(p, u, v, flip);
    }
    Status run() {
        auto probes = session().probe_record.read();
        const auto infos = session::MaterialPlace::live(session().texture_infos);
        return work([&](CarWork& w) {
            // The course record is held for writing because the pass stores its ground blends
            // there, which CarLevelBlends reads back.
            auto course = race::owner_course::course::write(session());
            const SurfaceSources sources{ImageCRef<pr::size>(*probes), session().course.faces, infos,
                                         SurfaceLiveRecord(live), ImageRef<race::course_cell::size>(*course)};
            return wheel_surfaces(w, sources);
        });
    }
    float record_f32(std::size_t at) {
        return work([&](CarWork& w) { return w.record.f32(at); });
    }
    std::uint32_t record_u32(std::size_t at) {
        return work([&](CarWork& w) { return w.record.u32(at); });
    }
    float car_f32(std::size_t at) {
        return work([&](CarWork& w) { return w.car.f32(at); });
    }
    std::uint32_t car_u32(std::size_t at) {
        return work([&](CarWork& w) { return w.car.u32(at); });
    }

    Image<80> live;
};

// The texture number starts at bit 8, so texture 3 gives 0x300. The low bits stay free for the
// split code, and in word 8 the bits from 16 up hold corner shares.
constexpr std::uint32_t texture_bits(std::uint32_t texture) {
    return texture << 8;
}

TEST_F(WheelSurfaces, NoOverlayTextureTakesTheBaseLayer) {
    // Word 9 is filled so that a share would appear if the overlay counted: at u = v = 0.5 the
    // third corner's 255 would give 127.5 / 256, about 0.498, and word 10 would blend to about 6
    // instead of 4.
    faces(texture_bits(base_texture), 0, 0xFFFF);
    texture(base_texture, 2, 11, 12);
    texture(0, 7, 21, 22);  // the overlay's texture 0: its kind is not 0, yet no share
    ground(2, 10, 4.0f), ground(7, 10, 8.0f);
    ground(2, 5, 2.0f), ground(7, 5, 50.0f);
    ground_row(2, 13);
    work([](CarWork& w) { w.record.set_f32(2152, 3.0f); });
    everywhere(0.5f, 0.5f, 0);
    ASSERT_TRUE(run().ok());
    for (std::size_t p = 0; p < 5; ++p) {
        EXPECT_EQ(car_f32(1812 + 4 * p), 0.0f) << p;
        EXPECT_EQ(car_u32(1672 + 4 * p), 2u) << p;
        EXPECT_EQ(car_u32(1692 + 4 * p), 7u) << p;
        EXPECT_EQ(car_u32(1732 + 4 * p), 11u) << p;
        EXPECT_EQ(car_u32(1772 + 4 * p), 12u) << p;
        EXPECT_EQ(record_f32(1996 + 4 * p), 4.0f) << p;
    }
    const float grip_b = static_cast<float>(120.0 * static_cast<double>(0.01f));
    EXPECT_EQ(record_f32(952), grip_b);
    // Ground word 5 (2.0) times the grip (1.2) times the record's factor at 2152 (3.0) gives about
    // 7.2. Kind 7's word 5 of 50 would show at once if it leaked in.
    EXPECT_EQ(record_f32(1936), static_cast<float>(2.0 * grip_b * 3.0));
    EXPECT_EQ(record_u32(1852), 1u);  // kind 2 is hard ground
    EXPECT_EQ(car_u32(1872), 4u);
}

TEST_F(WheelSurfaces, TheOverlaysShareRunsAcrossTheFace) {
    // Corners: flip clear c0 = w8 16..23, c1 = w8 24..31, c2 = w9 0..7; set c0 = 32, c1 = 96,
    // c2 = 160. Flip set c0 = w9 8..15 (64), c1 = w9 0..7 (160), c2 = w8 24..31 (96).
    faces(texture_bits(base_texture), texture_bits(overlay_texture) | (32u << 16) | (96u << 24), 160u | (64u << 8));
    texture(base_texture, 4, 0, 0);
    texture(overlay_texture, 6, 0, 0);
    // With 0 under the base and 256 under the overlay, the blended word 10 is 256 times the share,
    // so one number checks both the share and its use.
    ground(4, 10, 0.0f), ground(6, 10, 256.0f);
    struct Case {
        float u, v;
        std::uint8_t flip;
        float t;
    };
    // The share is ((c1 - c0) * u + (c2 - c0) * v + c0) / 256. The third case gives (32 + 64 + 32)
    // / 256 = 0.5 and the last (24 + 16 + 64) / 256 = 0.40625. These are exact in binary, so the
    // checks can compare for equality.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 32.0f / 256},
        {1.0f, 0.0f, 0, 96.0f / 256},
        {0.5f, 0.5f, 0, (64.0f * 0.5f + 128.0f * 0.5f + 32.0f) / 256},
        {0.0f, 0.0f, 1, 64.0f / 256},
        {0.25f, 0.5f, 1, (96.0f * 0.25f + 32.0f * 0.5f + 64.0f) / 256},
    };
    for (const Case& c : cases) {
        everywhere(c.u, c.v, c.flip);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(car_f32(1812), c.t) << c.u << "," << c.v << "," << int(c.flip);
        EXPECT_EQ(record_f32(1996), 256.0f * c.t) << c.u << "," << c.v;
    }
    // An overlay whose surface kind word is 4 or 5 lays no share.
    info(overlay_texture, 44, 1);  // surface kind word 5
    // The same weights gave 96 / 256 above, so the zero share can only come from the surface kind
    // word.
    everywhere(1.0f, 0.0f, 0);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car_f32(1812), 0.0f);
}

TEST_F(WheelSurfaces, FixedGroundOverridesBothLayers) {
    // Bit 28 of word 0 marks the fixed ground. Both textures carry kinds and values of their own,
    // so the test shows them replaced in each layer: kind 5, first value 60, second value 0.
    faces(texture_bits(base_texture) | (1u << 28), texture_bits(overlay_texture), 0);
    texture(base_texture, 2, 11, 12);
    texture(overlay_texture, 3, 13, 14);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car_u32(1672), 5u);
    EXPECT_EQ(car_u32(1692), 5u);
    EXPECT_EQ(car_u32(1732), 60u);
    EXPECT_EQ(car_u32(1752), 60u);
    EXPECT_EQ(car_u32(1772), 0u);
    EXPECT_EQ(car_u32(1792), 0u);
}

TEST_F(WheelSurfaces, SplitCodesChooseTheQuarter) {
    // u = 0.75 sets the u bit, v = 0.25 leaves the v bit clear; with the flip byte both turn.
    const std::uint32_t straight[8] = {1, 0, 3, 2, 0, 1, 2, 3};
    for (std::uint32_t split = 0; split < 8; ++split) {
        for (std::uint8_t flip : {0, 1}) {
            // The same code goes into words 0 and 8, so the base layer's quarter at 2016 and the
            // overlay's at 2036 must agree.
            faces(split, split, 0);
            everywhere(0.75f, 0.25f, flip);
            ASSERT_TRUE(run().ok());
            // Turning both bits of a quarter is 3 minus it: quarter 1 becomes 2, quarter 0 becomes
            // 3.
            const std::uint32_t expected = flip ? 3 - straight[split] : straight[split];
            EXPECT_EQ(record_u32(2016), expected) << split << " flip " << int(flip);
            EXPECT_EQ(record_u32(2036), expected) << split << " flip " << int(flip);
        }
    }
    // Each quarter reads its own column of the texture infos.
    faces(texture_bits(base_texture), 0, 0);
    // Only quarter 1 gets kind 8, and split code 0 at these weights picks quarter 1. Reading
    // another column would miss it.
    info(base_texture, 16 + 1, 8);
    everywhere(0.75f, 0.25f, 0);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car_u32(1672), 8u);
}

TEST_F(WheelSurfaces, TheConditionPicksTheGripTablesColumns) {
    faces(0, 0, 0);
    ground_row(0, 26);
    struct Case {
        std::uint32_t condition;
        float light;
        double entry;
    };
    // Row 26: 85 | 65 70 75 85 80 65 | 60 65 70 75 80 65.
    const Case cases[] = {{0, 0.0f, 65}, {0, 1.0f, 60}, {0, 0.5f, 62.5}, {4, 0.0f, 80}, {5, 0.0f, 65}, {5, 1.0f, 65},
                          {3, 1.0f, 75}};
    // The condition picks one entry in each group of six, and the light share blends from the
    // first group to the second. Condition 0 at 0.5 lies halfway between 65 and 60, at 62.5;
    // condition 3 at full light takes 75, not the 85 of the first group.
    for (const Case& c : cases) {
        car([&](CarImage car_image) {
            car_image.set_u32(4, c.condition);
            car_image.set_f32(car::light_share, c.light);
        });
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(record_f32(952), static_cast<float>(c.entry * static_cast<double>(0.01f)))
            << c.condition << " at " << c.light;
    }
    car([](CarImage c) { c.set_u32(4, 6); });
    auto refused = run();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a surface table index past 5");
    // The condition is put back to 0, so this refusal comes from the cleared byte 0 alone,
    // although the text is the same as for a condition of 6.
    car([](CarImage c) { c.set_u32(4, 0), c.set_u8(0, 0); });
    refused = run();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a surface table index past 5");
}

TEST_F(WheelSurfaces, RefusedFacesKindsAndRows) {
    const auto refusal = [&] {
        const auto r = run();
        return r.ok() ? std::string("none") : r.error().text;
    };
    faces(0, 0, 0, 4);
    // Offset 16 is the fifth probe word. With four faces, index 3 is the last one accepted and 4
    // the first one refused.
    car([](CarImage c) { c.set_u32(car::probe_words + 16, 3); });  // the last whole face
    EXPECT_EQ(refusal(), "none");
    car([](CarImage c) { c.set_u32(car::probe_words + 16, 4); });
    EXPECT_EQ(refusal(), "a read outside the course faces or records");
    // Back to a valid face, or the refusals below would be hidden by this one.
    car([](CarImage c) { c.set_u32(car::probe_words + 16, 0); });

    texture(0, 16, 0, 0);
    EXPECT_EQ(refusal(), "a surface past 15");
    texture(0, 15, 0, 0);
    EXPECT_EQ(refusal(), "none");
    // Texture 0 still has kind 15 from the step before, which is what brings ground record 15 and
    // its bad row into use.
    ground_row(15, 104);
    EXPECT_EQ(refusal(), "a ground record's table off the tables");

    // The bad row is still in place, so this also shows that absent faces are reported ahead of
    // it.
    session().course.faces.set_absent();
    EXPECT_EQ(refusal(), "no course faces");
}

TEST_F(WheelSurfaces, CarLevelBlends) {
    faces(texture_bits(base_texture), 0, 0);
    texture(base_texture, 1, 0, 0);
    // Each word holds 10 plus its own index, so a result names the word it came from: 18 is word
    // 8, 11 is word 1.
    for (std::size_t w : {0u, 1u, 8u, 9u}) ground(1, w, 10.0f + static_cast<float>(w));
    ground(1, 5, 100.0f);
    ground_row(1, 0);  // grips of 0.01
    work([](CarWork& w) {
        w.record.set_f32(2152, 1.0f);
        w.record.set_f32(2192, 2.0f);
    });
    // Word 10 times the record's factor at 2192 is -3 * 2 = -6, the value expected at car offset
    // 76; the sign must survive.
    ground(1, 10, -3.0f);
    car([](CarImage c) {
        // 128 of 256 is a weight of 0.5, so the value at 1908 comes out as 0.85 + 0.5 * 0.15 =
        // 0.925.
        c.set_u32(240, 128);  // the wear word halfway
        c.set_f32(car::light_share, 0.0f);
    });
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(record_f32(880), 18.0f);
    EXPECT_EQ(record_f32(900), 19.0f);
    EXPECT_EQ(record_f32(920), 11.0f);
    EXPECT_EQ(record_f32(940), 10.0f);
    EXPECT_EQ(record_f32(976), 18.0f);
    EXPECT_EQ(record_f32(980), 19.0f);
    EXPECT_EQ(race::owner_course::course::read(session())->f32(race::course_cell::ground_blend_1), 11.0f);
    EXPECT_EQ(race::owner_course::course::read(session())->f32(race::course_cell::ground_blend_0), 10.0f);
    const float grip = record_f32(1936);
    // The four wheels are equal here, so this is four times the grip value times 0.0025. The sum
    // is kept in double and rounded to float once, at the end; rounding earlier could break the
    // exact comparison.
    EXPECT_EQ(record_f32(1932), static_cast<float>((((double(grip) + grip) + grip) + grip) * double(0.0025f)));
    EXPECT_EQ(car_f32(76), -6.0f);
    // lerp(0.85, 1.0, 0) = 0.85 and lerp(1.0, 0.9, 0) = 1.0, halfway by the wear word.
    EXPECT_EQ(record_f32(1908), static_cast<float>(double(0.85f) + 0.5 * (1.0 - double(0.85f))));
    EXPECT_EQ(car_u32(1872), 4u);  // kind 1 is hard ground under every wheel
}

}  // namespace
}  // namespace zelk::physics::testing
