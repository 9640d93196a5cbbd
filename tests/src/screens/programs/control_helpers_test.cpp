// What the controller screens read of a control profile: a control's binding by its byte place,
// and where an axis's bar stands.
#include <gtest/gtest.h>

#include "input/profile_readers.hpp"

namespace zelk::input::profile {
namespace {

using Kind = ControlBinding::Kind;

// Buttons count from 1 in a binding, while the profile's byte counts from 0: a stored 6 is button
// 7.
ControlBinding button(std::uint32_t b) {
    return {Kind::Button, 0, 0, b};
}
ControlBinding key(std::uint8_t k) {
    return {Kind::Key, k, 0, 0};
}
ControlBinding axis(std::uint8_t a, std::uint8_t d) {
    return {Kind::Axis, a, d, 0};
}

// A profile whose every pair reads as the key of its place's number (place / 2), with the axis
// triples at 87..95 given.
std::vector<std::uint8_t> synthetic_profile() {
    std::vector<std::uint8_t> p(160, 0);
    // The pair's first byte holds the key and its second stays 0. Place 100 reads as key 50, so a
    // wrong place shows up as a wrong key.
    for (std::size_t place = 96; place + 1 < p.size(); place += 2)
        p[place] = static_cast<std::uint8_t>(place / 2);
    // Each triple is mode, axis, direction. The direction is 1 in all three, so what differs in
    // the results comes from the mode: 0 gives direction 2, 1 gives 0 and 2 gives 1.
    const std::uint8_t axes[] = {0, 3, 1, /**/ 1, 4, 1, /**/ 2, 5, 1};
    std::copy(std::begin(axes), std::end(axes), p.begin() + 87);
    return p;
}

TEST(ControlBinding, EachMappedKindReadsItsPlace) {
    const std::vector<std::uint8_t> p = synthetic_profile();
    struct Case {
        std::uint32_t code;
        ControlBinding binding;
    };
    // The kind is the low byte and the number stands above it: kind 17, number 3 is 0x311.
    const auto code = [](std::uint32_t kind, std::uint32_t n = 0) { return n << 8 | kind; };
    // Numbered controls step by one pair: number 7 of kind 0 is at 118 + 2 * 6 = 130, key 65,
    // while number 3 of kind 17 is at 134 + 2 * 3 = 140, key 70.
    const Case cases[] = {
        {code(2), key(50)},      // mapped 0: place 100
        {code(3), key(51)},      // 1: 102
        {code(4), key(48)},      // 2: 96
        {code(5), key(49)},      // 3: 98
        {code(6), key(52)},      // 4: 104
        {code(12), key(58)},     // 10: 116
        {code(13), axis(3, 2)},  // 11: mode 0, both ways
        {code(14), axis(4, 0)},  // 12: mode 1 turns direction 1 over
        {code(15), axis(5, 1)},  // 13: mode 2 keeps it
        {code(0, 1), key(59)},   // 14, number 1: place 118
        {code(0, 7), key(65)},   // 14, number 7: place 130
        {code(1), key(66)},      // 14 with bit 0: place 132
        {code(0, 0), {}},        // 14, number 0: unbound
        {code(0, 8), {}},        // 14, number 8: unbound
        {code(17, 3), key(70)},  // 15: place 134 + 6
        {code(18), key(50)},     // 16 and on: place 100
        {code(40), key(50)},
    };
    for (const Case& c : cases) EXPECT_EQ(control_binding(p, c.code, false), c.binding) << std::hex << c.code;
}

TEST(ControlBinding, ThePairsFirstByteSaysWhatIsBound) {
    std::vector<std::uint8_t> p = synthetic_profile();
    // 254 in the first byte means unbound. 255 means a button, whose number is in the second byte.
    p[102] = 254;
    EXPECT_EQ(control_binding(p, 3, false), ControlBinding{});
    p[102] = 255;
    p[103] = 6;
    EXPECT_EQ(control_binding(p, 3, false), button(7));
    // The kind is the low byte. A button's number fills the upper 32 bits, while an axis has its
    // number from bit 8 and its direction from bit 16.
    EXPECT_EQ(control_binding(p, 3, false).packed(), 0x0000000700000001u);
    // Place 90 is the mode of the second triple, the one that code 14 reads.
    p[90] = 3;
    EXPECT_EQ(control_binding(p, 14, false), ControlBinding{}) << "an axis mode past 2";
    EXPECT_EQ(axis(4, 1).packed(), 0x010403u);
    EXPECT_EQ(control_binding(std::span(p).first(100), 3, false), ControlBinding{})
        << "a place past the bytes";
    // The triple at 87 needs the bytes 87 to 89, and the span ends at 88. A binding that is cut
    // off reads as unbound.
    EXPECT_EQ(control_binding(std::span(p).first(89), 13, false), ControlBinding{});
}

TEST(ControlBinding, MenuControlsFallBackToTheirDefaults) {
    // 254 everywhere leaves each pair unbound, so the results below are the defaults.
    std::vector<std::uint8_t> p(200, 254);
    struct Case {
        std::uint32_t n;
        ControlBinding plain, flagged;
    };
    // The flag moves control 1 from button 2 to button 3, takes away the defaults of 6 and 7, and
    // leaves the keys of 2 to 5 alone. Numbers 0 and 9 stand for those outside 1 to 7, which share
    // one default.
    const Case cases[] = {{1, button(2), button(3)}, {2, key(0), key(0)},       {3, key(2), key(2)},
                          {4, key(3), key(3)},       {5, key(1), key(1)},       {6, button(3), {}},
                          {7, button(5), {}},        {0, button(1), button(2)}, {9, button(1), button(2)}};
    for (const Case& c : cases) {
        EXPECT_EQ(control_binding(p, c.n << 8 | 17, false), c.plain) << c.n;
        EXPECT_EQ(control_binding(p, c.n << 8 | 17, true), c.flagged) << c.n;
    }
    // Control 1 has its pair at 134 + 2 * 1 = 136.
    p[134 + 2] = 9;
    EXPECT_EQ(control_binding(p, 1 << 8 | 17, false), key(9)) << "a bound menu control keeps its binding";
}

TEST(AxisBar, TheBarStandsWhereTheShapedAxisIs) {
    using options::document::AxisSettings;
    const std::array<PedalAxis, 2> no_pedals{};
    struct Case {
        const char* what;
        std::vector<AxisSettings> axes;
        std::uint32_t axis;
        std::int32_t raw;
        AxisBar bar;
    };
    // The first number is the dead zone and the second the range, both in thousandths, and the
    // flag inverts the axis.
    const std::vector<AxisSettings> plain{{0, 1000, 0, false}};
    // A bar is a percentage, a direction and whether it is a pedal's. With a range of 500 full
    // travel is near 16,383, so 8,192 gives 50. Raw values past the travel stop at 100. A full
    // dead zone keeps direction 1 at length 0, and direction 0 is for an axis at rest.
    const Case cases[] = {
        {"a centred half way", plain, 0, 16'384, {50, 1, false}},
        {"inverted", {{0, 1000, 0, true}}, 0, 16'384, {50, -1, false}},
        {"past the axis's travel", plain, 0, 40'000, {100, 1, false}},
        {"the other way", plain, 0, -40'000, {100, -1, false}},
        {"a full dead zone", {{1000, 1000, 0, false}}, 0, 32'767, {0, 1, false}},
        {"an axis with no settings", {}, 3, 16'384, {50, 1, false}},
        {"at rest", plain, 0, 0, {0, 0, false}},
        {"half the range", {{0, 500, 0, false}}, 0, 8'192, {50, 1, false}},
        // A stored range of 0 is the full range, as the car's own shaping reads it.
        {"a range never set", {{0, 0, 0, false}}, 0, 16'384, {50, 1, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(axis_bar_position(c.axes, no_pedals, c.axis, c.raw), c.bar) << c.what;
}

TEST(AxisBar, APedalRunsFromOneEndToTheOther) {
    const std::vector<options::document::AxisSettings> axes{{0, 1000, 0, false}, {0, 1000, 0, false}};
    // A pedal entry is mode, axis, turned. The second entry names axis 0 but has mode 0, so axis 0
    // must still read as a centred axis.
    const std::array<PedalAxis, 2> pedals{PedalAxis{1, 1, false}, PedalAxis{0, 0, false}};
    // A pedal's bar covers the whole travel: -32,767 is 0, the middle is 50 and 32,767 is 100. The
    // direction stays 1 throughout.
    EXPECT_EQ(axis_bar_position(axes, pedals, 1, -32'767), (AxisBar{0, 1, true}));
    EXPECT_EQ(axis_bar_position(axes, pedals, 1, 0), (AxisBar{50, 1, true}));
    EXPECT_EQ(axis_bar_position(axes, pedals, 1, 32'767), (AxisBar{100, 1, true}));
    // Turning the pedal swaps the ends, so the raw value that gave 100 now gives 0.
    const std::array<PedalAxis, 2> turned{PedalAxis{1, 1, true}, PedalAxis{}};
    EXPECT_EQ(axis_bar_position(axes, turned, 1, 32'767), (AxisBar{0, 1, true}));
    EXPECT_EQ(axis_bar_position(axes, pedals, 0, 32'767), (AxisBar{100, 1, false}))
        << "mode 0 names no pedal";
}

}  // namespace
}  // namespace zelk::input::profile
