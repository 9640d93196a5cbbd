// The sound requests the physics step places: scrape and object loudness, the touched face's
// listing and reaction by kind, the sound spot's random lighting, the class samples, the two
// request places and the refusals.
#include "sound/sound_objects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelk::sound {
namespace {

// One recorded call of the course's touch_face callback. The defaulted comparison lets whole
// vectors of calls be compared, so order and number are checked along with the arguments.
struct Touched {
    std::uint32_t face, level;
    bool clear;
    friend bool operator==(const Touched&, const Touched&) = default;
};

// Eight cars that all make contact sounds, heard through a plain view from the camera at
// (1, 2, 3) scaled by 2, over a course whose every object is of kind 7 with sound class 11.
struct Rig {
    // The callbacks below capture this rig's address, so a rig must stay where it was built and
    // not be copied or moved. The lookup uses at(), which would throw for a bad car number; the
    // tests expect an error text, so the number has to be checked before the lookup.
    std::array<RaceSoundObject, 8> objects{};
    ContactSounds sounds{[this](std::uint32_t car) -> RaceSoundObject& { return objects.at(car); }};
    sections::LitFaceList lit;
    std::vector<Touched> touched;
    std::vector<std::uint32_t> lit_spots;
    std::uint32_t random = 0;
    std::uint8_t touched_byte = 0;
    CourseTouch course;
    Rig() {
        sounds.switches.fill(1);
        sounds.view.camera = {1, 2, 3};
        // With an identity rotation a world point is heard at 2 x (point - camera), which keeps
        // the expected positions easy to work out by hand.
        for (int k = 0; k < 4; ++k) sounds.view.rotation.at(k, k) = 1.0f;
        sounds.view.scale = 2.0f;
        // This stands for a failing read: faces from 1000 on return an error, and the others share
        // one byte that a test can set.
        course.touched = [this](std::uint32_t face) -> Result<std::uint8_t> {
            if (face >= 1000) return Error::bad_input("a read outside the course faces or records");
            return touched_byte;
        };
        course.touch_face = [this](std::uint32_t face, std::uint32_t level, bool clear) {
            touched.push_back({face, level, clear});
            return ok();
        };
        course.light_spot = [this](std::uint32_t face) {
            lit_spots.push_back(face);
            return ok();
        };
        course.random_step = [this] { return random; };
        course.object_kind = [](std::uint32_t) -> Result<std::uint32_t> { return 7u; };
        // The class sits in the low four bits: 0xEB & 0xF is 11, whatever the upper half holds.
        course.kind_sound_byte = [](std::uint32_t) -> std::optional<std::uint8_t> { return 0xEB; };
        course.threshold_speed = 0.5f;
    }
    Status touch(const FaceTouch& t, std::uint32_t car = 2) { return place_sound_object(sounds, course, lit, car, t); }
    // Only the first count entries are valid; the rest of the fixed array is not part of the list.
    std::vector<std::uint32_t> listed() const { return {lit.faces.begin(), lit.faces.begin() + lit.count}; }
};

TEST(SoundObjects, LoudnessOfScrapesAndTouchedObjects) {
    EXPECT_EQ(scrape_volume(0.02f), 0);
    EXPECT_EQ(scrape_volume(0.5f), 24);
    EXPECT_EQ(scrape_volume(1.3f), 64);
    // A NaN comes out at the ceiling of 64, not at silence, in both functions. 1e30 is far past an
    // int's range, where a plain conversion would be undefined, and must also end at 64.
    EXPECT_EQ(scrape_volume(std::nanf("")), 64);
    EXPECT_EQ(scrape_volume(1e30f), 64);
    // Objects need a harder touch than scrapes: 0.2 is still silent here. Negative speeds are held
    // at 0, so no negative volume reaches a request.
    EXPECT_EQ(object_volume(0.2f), 0);
    EXPECT_EQ(object_volume(1.0f), 40);
    EXPECT_EQ(object_volume(-3.0f), 0);
    EXPECT_EQ(object_volume(std::nanf("")), 64);
}

TEST(SoundObjects, TheScrapeIsAHitRequestAtTheCarSeenFromTheListener) {
    Rig rig;
    ASSERT_TRUE(place_sound_e1(rig.sounds, 3, 1.3f, {11, 2, -1}).ok());
    const RequestedSound& hit = rig.objects[3].hit;
    EXPECT_EQ(hit.requested, 1);
    EXPECT_EQ(hit.sample, 225u);
    EXPECT_EQ(hit.volume, 64);
    // Each axis is 2 x (point - camera): 2 x (11 - 1) = 20, 2 x (2 - 2) = 0 and 2 x (-1 - 3) = -8.
    EXPECT_EQ(hit.position, (std::array<float, 3>{20, 0, -8}));
    // Placing a hit also raises this flag, which speed_sound takes as the sign to move its revs
    // history on.
    EXPECT_EQ(rig.objects[3].new_revs_sample, 1);
    EXPECT_EQ(rig.objects[3].cue.requested, 0);

    // A weak contact, a car without contact sounds: nothing requested.
    Rig quiet;
    quiet.sounds.switches[3] = 0;
    // The contact is as strong as the one above, so the switch alone silences car 3. Car 4 has its
    // switch on and is silenced by the volume of 0 that 0.02 gives.
    ASSERT_TRUE(place_sound_e1(quiet.sounds, 3, 1.3f, {}).ok());
    ASSERT_TRUE(place_sound_e1(quiet.sounds, 4, 0.02f, {}).ok());
    EXPECT_EQ(quiet.objects[3].hit.requested + quiet.objects[4].hit.requested, 0);

    EXPECT_EQ(place_sound_e1(quiet.sounds, 8, 1.3f, {}).error().text, "a car number past 7");
}

TEST(SoundObjects, CarSoundsFillsOnlyTheTwoNamedRequests) {
    Rig rig;
    // The view's rows turn x into y: the first row reads y, the second x.
    rig.sounds.view.rotation = {};
    rig.sounds.view.rotation.at(0, 1) = 1.0f;
    rig.sounds.view.rotation.at(1, 0) = 1.0f;
    rig.sounds.view.rotation.at(2, 2) = 1.0f;
    RaceSoundObject& object = rig.objects[0];
    // From the camera the point lies at (1, 3, 0). The rows swap the first two axes to (3, 1, 0)
    // and the scale of 2 makes (6, 2, 0), so a transposed or unscaled view would show.
    ASSERT_TRUE(car_sounds(object, cue_places, 229, 10, {2, 5, 3}, rig.sounds.view).ok());
    EXPECT_EQ(object.cue.requested, 1);
    EXPECT_EQ(object.cue.sample, 229u);
    EXPECT_EQ(object.cue.volume, 10);
    EXPECT_EQ(object.cue.position, (std::array<float, 3>{6, 2, 0}));
    EXPECT_EQ(object.hit.requested, 0);

    // The three places must match a known request as a whole; a mixture of valid looking values is
    // refused. The check comes before any write, so the object stays as it was.
    for (const RequestPlaces& wrong : {RequestPlaces{568, 572, 596}, RequestPlaces{588, 592, 576}, RequestPlaces{}}) {
        RaceSoundObject untouched;
        const Status s = car_sounds(untouched, wrong, 1, 1, {}, rig.sounds.view);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, "a sound object's slot not worked out");
        EXPECT_EQ(untouched.hit.requested + untouched.cue.requested + untouched.new_revs_sample, 0);
    }
}

TEST(SoundObjects, FaceKindsReactListAndSound) {
    // Kinds 1, 2 and 8 touch the face at level 1 with the clear flag. Kind 4 takes its level from
    // the strength divided by 0x4000, so 0x4000 x 5 gives 5 and 0x100000 gives 64, and does not
    // clear. Kinds 6 and 7 leave the face alone but still list it.
    const struct {
        std::uint32_t kind, strength;
        float speed;
        std::vector<Touched> touched;
        bool listed;
        std::int32_t volume;  // of the hit request, 0 none
    } cases[] = {
        {2, 0, 1.0f, {{9, 1, true}}, true, 40},
        {8, 0, 1.0f, {{9, 1, true}}, true, 40},
        {1, 0, 1.0f, {{9, 1, true}}, true, 40},
        {9, 0, 0.4f, {}, false, 0},  // below the threshold speed: nothing at all
        {4, 0x4000 * 5, 1.0f, {{9, 5, false}}, true, 40},
        {4, 0x100000, 1.0f, {{9, 64, false}}, true, 40},
        {6, 0, 1.0f, {}, true, 40},
        {7, 0, 0.2f, {}, true, 0},  // too slow to be heard, still listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Rig rig;
        // The touch is placed at the camera's own position, so the heard position must come out as
        // zero on all axes.
        ASSERT_TRUE(rig.touch({9, c.kind, c.strength, 4, c.speed, {1, 2, 3}}).ok());
        EXPECT_EQ(rig.touched, c.touched);
        EXPECT_EQ(rig.listed(), c.listed ? std::vector<std::uint32_t>{9} : std::vector<std::uint32_t>{});
        const RequestedSound& hit = rig.objects[2].hit;
        EXPECT_EQ(hit.requested, c.volume > 0 ? 1 : 0);
        // A speed of 1.0 gives 40 through object_volume; a volume of 0 must leave the request
        // unplaced, not place a silent one.
        if (c.volume > 0) {
            EXPECT_EQ(hit.volume, c.volume);
            EXPECT_EQ(hit.sample, 225u);  // class 11
            EXPECT_EQ(hit.position, (std::array<float, 3>{0, 0, 0}));
        }
    }
}

TEST(SoundObjects, TheSoundClassPicksTheSample) {
    // Classes 1 to 11 map to samples 215 to 225, one apart. The class is the low four bits, so
    // 0x1B counts as 11. Class 0, the tested classes above 11 and a missing byte all fall back to
    // 215.
    const std::pair<std::optional<std::uint8_t>, std::uint32_t> cases[] = {
        {0x00, 215}, {0x01, 215}, {0x02, 216}, {0x0A, 224}, {0x1B, 225}, {0x0C, 215}, {0x0F, 215}, {std::nullopt, 215}};
    for (auto [byte, sample] : cases) {
        Rig rig;
        rig.course.kind_sound_byte = [byte](std::uint32_t) { return byte; };
        ASSERT_TRUE(rig.touch({9, 6, 0, 4, 1.0f, {}}).ok());
        EXPECT_EQ(rig.objects[2].hit.sample, sample);
    }
}

// The decision uses the low byte alone: 0x7701 gives 1 and lights, while 0x1003 gives 3 and does
// not. A spot that stays dark is not listed either, and a speed of 1.0, loud enough for other
// kinds, still requests no hit.
TEST(SoundObjects, ASoundSpotLightsOnlyOnRandomLowBytesBelowThreeAndNeverSounds) {
    for (std::uint32_t random : {0x100u, 0x7701u, 0x02u, 0x03u, 0xFFu, 0x1003u}) {
        SCOPED_TRACE(random);
        Rig rig;
        rig.random = random;
        ASSERT_TRUE(rig.touch({9, 255, 0, 4, 1.0f, {}}).ok());
        const bool lights = (random & 0xFF) < 3;
        EXPECT_EQ(rig.lit_spots, lights ? std::vector<std::uint32_t>{9} : std::vector<std::uint32_t>{});
        EXPECT_EQ(rig.listed(), rig.lit_spots);
        EXPECT_EQ(rig.objects[2].hit.requested, 0);
    }
}

TEST(SoundObjects, AFullListTakesNoFaceAndHearsNothing) {
    Rig rig;
    // Kind 6 at 0.2 fills the list without leaving other traces: it calls no touch_face and is too
    // slow to be heard. Whatever shows up afterwards would have to come from the next touch.
    for (std::uint32_t face = 0; face < 256; ++face) ASSERT_TRUE(rig.touch({face, 6, 0, 4, 0.2f, {}}).ok());
    ASSERT_EQ(rig.lit.count, 256u);
    // Kind 2 at 1.0 would normally touch the face and request a hit at 40. With 256 faces listed
    // it does neither, and the call still succeeds.
    ASSERT_TRUE(rig.touch({300, 2, 0, 4, 1.0f, {}}).ok());
    EXPECT_EQ(rig.lit.count, 256u);
    EXPECT_EQ(rig.lit.faces[255], 255u);
    EXPECT_TRUE(rig.touched.empty());
    EXPECT_EQ(rig.objects[2].hit.requested, 0);

    // A full list is a normal state, but a count above the room means the record is broken, so it
    // is an error and not a silent drop.
    rig.lit.count = 257;
    EXPECT_EQ(rig.touch({301, 2, 0, 4, 1.0f, {}}).error().text, "g_litFaceCount past 0x100 (the list's room)");
}

TEST(SoundObjects, ATouchedFaceOrACarWithoutContactSoundsPlacesNothing) {
    Rig touched;
    // A face whose byte is already non-zero ends the call early with success: no reaction, no
    // listing and no sound.
    touched.touched_byte = 1;
    ASSERT_TRUE(touched.touch({9, 2, 0, 4, 1.0f, {}}).ok());
    EXPECT_TRUE(touched.touched.empty());
    EXPECT_EQ(touched.lit.count, 0u);

    Rig silent;
    // The switch gates the hit request alone. The face still reacts and is listed, because those
    // belong to the course and not to the car's sounds.
    silent.sounds.switches[2] = 2;  // only 1 turns contact sounds on
    ASSERT_TRUE(silent.touch({9, 2, 0, 4, 1.0f, {}}).ok());
    EXPECT_EQ(silent.touched.size(), 1u);
    EXPECT_EQ(silent.listed(), std::vector<std::uint32_t>{9});
    EXPECT_EQ(silent.objects[2].hit.requested, 0);
}

TEST(SoundObjects, RefusalsOfThePlacedObjectSound) {
    // Each row breaks one value and keeps the others valid, so the text names the check that
    // fired. The limits are the first bad values: 256 is 0x100 and 1200 is 0x4B0. The first text
    // is the read callback's own, passed on unchanged.
    const struct {
        std::uint32_t face, object, kind, car;
        const char* text;
    } cases[] = {
        {1000, 4, 7, 2, "a read outside the course faces or records"},
        {9, 256, 7, 2, "an object past 0x100"},
        {9, 4, 1200, 2, "a kind past the 0x4B0 records"},
        {9, 4, 7, 8, "a car number past 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Rig rig;
        rig.course.object_kind = [kind = c.kind](std::uint32_t) -> Result<std::uint32_t> { return kind; };
        const Status s = rig.touch({c.face, 6, 0, c.object, 1.0f, {}}, c.car);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, c.text);
        // The checks run before the face is added, so a refused touch leaves no half-finished
        // entry in the list.
        EXPECT_EQ(rig.lit.count, 0u);
    }
}

}  // namespace
}  // namespace zelk::sound
