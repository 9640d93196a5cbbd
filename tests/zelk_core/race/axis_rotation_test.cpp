// The view's axis rotations: which four cells of which matrix an axis turns, the pair kept beside
// it, the cells left as they were, and the angle unit's two divisors.
#include "zelk/core/race/axis_rotation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zelk::race {
namespace {

// A record whose every cell is 7, so that the cells a rotation leaves show.
AxisRotations sevens() {
    AxisRotations r;
    for (auto& m : r.axes) m.m.fill(7.0f);
    r.sine_cosine = {{{7.0f, 7.0f}, {7.0f, 7.0f}, {7.0f, 7.0f}}};
    return r;
}

TEST(ViewAxisRotation, EachAxisTurnsItsOwnFourCellsAndKeepsItsPair) {
    struct Case {
        int axis;
        std::int32_t angle;
        std::size_t matrix;
        int cos_a, sin_w, neg_sin_w, cos_b;  // words: cosine, sine, negated sine, cosine
        float s, c;
    };
    const Case cases[] = {
        {0, 0, 0, 5, 6, 9, 10, 0.0f, 1.0f},
        {1, 16384, 1, 0, 8, 2, 10, 1.0f, 0.0f},      // a quarter turn
        {2, -16384, 2, 0, 1, 4, 5, -1.0f, 0.0f},
        {7, 32768, 2, 0, 1, 4, 5, 0.0f, -1.0f},      // any other axis is z; half a turn
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << k.axis << " angle " << k.angle);
        AxisRotations r = sevens();
        set_axis_rotation(angle_unit(CameraConstants{}), r, k.axis, k.angle);
        const auto& m = r.axes[k.matrix].m;
        EXPECT_NEAR(m[k.cos_a], k.c, 1e-6f);
        EXPECT_NEAR(m[k.cos_b], k.c, 1e-6f);
        EXPECT_NEAR(m[k.sin_w], k.s, 1e-6f);
        EXPECT_EQ(std::signbit(m[k.neg_sin_w]), !std::signbit(m[k.sin_w])) << "the sine's sign bit flipped";
        EXPECT_EQ(m[k.neg_sin_w], -m[k.sin_w]);
        EXPECT_EQ(r.sine_cosine[k.matrix][0], m[k.sin_w]);
        EXPECT_EQ(r.sine_cosine[k.matrix][1], m[k.cos_a]);
        const std::set<int> turned{k.cos_a, k.sin_w, k.neg_sin_w, k.cos_b};
        for (int w = 0; w < 16; ++w)
            if (!turned.contains(w)) {
                EXPECT_EQ(m[w], 7.0f) << "word " << w;
            }
        for (std::size_t other = 0; other < 3; ++other) {
            if (other == k.matrix) continue;
            for (float cell : r.axes[other].m) EXPECT_EQ(cell, 7.0f) << "matrix " << other;
            EXPECT_EQ(r.sine_cosine[other][0], 7.0f);
        }
    }
}

TEST(ViewAxisRotation, AngleZeroWritesCosineOneSineZeroAndNegativeZero) {
    AxisRotations r;
    set_axis_rotation(angle_unit(CameraConstants{}), r, 0, 0);
    const auto& m = r.axes[0].m;
    EXPECT_EQ(m[5], 1.0f);
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(m[6], 0.0f);
    EXPECT_FALSE(std::signbit(m[6]));
    EXPECT_EQ(m[9], 0.0f);
    EXPECT_TRUE(std::signbit(m[9]));
}

TEST(ViewAxisRotation, TheAngleIsDividedByQTwiceThenByT) {
    // q = 2 makes the unit four times finer: 65,536 of it is the quarter turn 16,384 is at q = 1.
    const AngleUnit finer{2.0f, angle_unit(CameraConstants{}).t};
    AxisRotations a, b;
    set_axis_rotation(finer, a, 1, 65536);
    set_axis_rotation(angle_unit(CameraConstants{}), b, 1, 16384);
    EXPECT_EQ(a.axes[1], b.axes[1]);
    EXPECT_NEAR(a.sine_cosine[1][0], 1.0f, 1e-6f);
    AxisRotations c;
    set_axis_rotation({1.0f, angle_unit(CameraConstants{}).t * 2}, c, 1, 32768);  // t doubled: half the angle
    EXPECT_EQ(c.axes[1], b.axes[1]);
}

}  // namespace
}  // namespace zelk::race
