// The physics' own contact fields of the car block must not share a byte with any field that
// another part of the game reads or writes in the same block: a contact that writes its point
// over the pace-note sign count ends the race. The contact point and the strongest impulse are
// the step's impact, which the step clears when it starts.
#include "physics/contact_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace zelk {
namespace {

struct Field {
    std::string_view name;
    std::size_t at;
    std::size_t size;
};

constexpr bool apart(const Field& a, const Field& b) { return a.at + a.size <= b.at || b.at + b.size <= a.at; }

namespace car = physics::car;

constexpr std::array physics_fields{
    Field{"impact: contact_point and strongest_impulse", car::impact, 16},
    Field{"crash_place", car::crash_place, 12},
    Field{"restart_words", car::restart_words, 12},
    Field{"hit_timer", car::hit_timer, 4},
    Field{"after_crash", car::after_crash, 4},
};

// The car block's fields as the rest of the game names them, by their byte places.
constexpr std::array named_fields{
    Field{"gear, engine speed and its top", 364, 12},
    Field{"rev cut, release countdown", 392, 8},
    Field{"snapshot words 400..407", 400, 8},
    Field{"yaw spin .. handbrake term", 408, 32},
    Field{"damage and wear", 528, 200},
    Field{"damage message levels", 728, 140},
    Field{"grades, steering pull, gear bits", 868, 28},
    Field{"ride heights, stiffness, means", 896, 40},
    Field{"input words, keys pressed", 940, 20},
    Field{"squeeze and previous squeeze", 1352, 32},
    Field{"checkpoint offset", 1384, 8},
    Field{"probe points x, y, z", 2100, 768},
    Field{"probe words", 2868, 256},
    Field{"running maximum source", 3148, 4},
    Field{"last step clock", 3152, 4},
    Field{"wheel ground x, height, z", 3156, 48},
    Field{"slide speeds", 3204, 8},
    Field{"last skid points", 3212, 16},
    Field{"sign times", 3228, 32},
    Field{"car_event_codes", 3260, 32},
    Field{"car_event_count", 3292, 4},
    Field{"sign scroll target", 3296, 4},
    Field{"car_event_position", 3300, 4},
    Field{"two-car place", 3304, 4},
    Field{"placed frames", 3308, 4},
    Field{"glow words", 3312, 16},
    Field{"position easing, dnt words", 3328, 32},
    Field{"flag bytes", 3360, 36},
};

TEST(ContactFieldsPlace, ApartFromEveryNamedCarFieldAndFromEachOther) {
    for (std::size_t i = 0; i < physics_fields.size(); ++i) {
        const Field& f = physics_fields[i];
        EXPECT_LE(f.at + f.size, blocks::car_size) << f.name;
        for (const Field& named : named_fields)
            EXPECT_TRUE(apart(f, named)) << f.name << " at " << f.at << " overlaps " << named.name;
        for (std::size_t j = i + 1; j < physics_fields.size(); ++j)
            EXPECT_TRUE(apart(f, physics_fields[j])) << f.name << " overlaps " << physics_fields[j].name;
    }
}

TEST(ContactFieldsPlace, TheStuckCountIsTheResetTimersWord) {
    // One word: the ground probes clear it while the drive wheels touch, the reset timer counts it.
    EXPECT_EQ(car::stuck_counter, 384u);
    EXPECT_EQ(car::reset_count, car::stuck_counter);
}

}  // namespace
}  // namespace zelk
