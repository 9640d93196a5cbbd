// The carousel's placement of its cars and the picture that draws each: the entries and sides
// shown, where each car stands, where a car drawn alone after a turn stands, the kinds' own places
// and their refusals, the turn and tilt matrices against the rounding helpers, the scale, the
// menu's texture slots and the draw mode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screens/carousel/carousel_picture.hpp"
#include "screens/carousel/carousel_place.hpp"
#include "screens/steps/carousel_steps.hpp"
#include "menu_state/carousel_turn.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::screens {
namespace carousel_test {

// Runs carousel placement and picture drawing against small hand-filled stores and compares the
// outcome with numbers worked by hand. One rig replaces the draw step with a callback that copies
// the shared picture and the last kind at each draw, because the next car overwrites both. The
// other rig replaces the object drawer and keeps each final matrix with the draw mode in force at
// that moment. Placement and drawing are thus checked apart, and state left in the picture from
// one call to the next is part of what is tested.
struct PlacedCar {
    scene::CarouselPicture picture;
    std::int32_t last_kind;
};

// A carousel with easily told numbers: spacing 1000, height -50, depth 2000 and a slide of 400 for
// the middle car. The draw callback captures this, so a copied or moved rig would still record
// into the old one.
struct CarouselRig {
    CarouselRig() {
        auto c = carousel.write();
        c->record.placement = {1000, -50, 2000, 400};
        // Entry n holds kind 400 + n, so a drawn kind tells which entry it came from: 404 is entry
        // 4.
        for (std::uint32_t n = 0; n < 256; ++n) c->record.entries[n] = 400 + n;
        // Kind 402 is the one kind loaded. Its index 9 comes out as model slot 10, which leaves
        // slot 0 to mean not loaded.
        kinds[9] = 402;
        (*own_places.write())[673 - 601] = {8, -70, 300};
    }
    // Motion is a fraction of one step in units of 1/2^32, so 0x80000000 is half a step. The casts
    // keep the bits, as the record holds signed words.
    void set(std::uint32_t count, std::uint32_t position, std::uint32_t motion) {
        auto c = carousel.write();
        c->record.count = count;
        c->record.further = {static_cast<std::int32_t>(position), static_cast<std::int32_t>(motion)};
    }
    InlineSection<menu::CarouselStore> carousel;
    InlineSection<menu::KindPlaces> own_places;
    scene::MenuModels models;
    scene::ObjectTables::SlotWords kinds{};
    std::vector<PlacedCar> drawn;
    // Stays below the stores it is built from, since members are initialised in the order they are
    // declared.
    CarouselScene scene{carousel, own_places, models, kinds, 2, [this]() -> Status {
                            drawn.push_back({*models.picture.read(), carousel.read()->record.last_kind});
                            return ok();
                        }};
    // Call this after a draw. A picture in slot 10 counts as kind 402; other cars are told by the
    // last kind noted at their draw.
    std::vector<std::uint32_t> drawn_kinds() const {
        std::vector<std::uint32_t> out;
        for (const PlacedCar& car : drawn) out.push_back(car.picture.model_slot == 10 ? 402 : car.last_kind);
        return out;
    }
};

TEST(CarouselPlacement, EntriesAndSidesShown) {
    using Shown = std::vector<std::pair<std::uint32_t, std::int32_t>>;
    // Position 2 of 2 wraps to entry 0, and with only two entries the same one stands on both
    // sides.
    EXPECT_EQ(carousel_sides(2, 2, 0), (Shown{{1, -1}, {0, 0}, {1, 1}}));
    EXPECT_EQ(carousel_sides(5, 0, 0), (Shown{{4, -1}, {0, 0}, {1, 1}}));
    // A motion other than 0 brings in a fourth car at side 2, the one coming into view as the row
    // moves left.
    EXPECT_EQ(carousel_sides(5, 0, 7), (Shown{{4, -1}, {0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(carousel_sides(5, 5, 0), carousel_sides(5, 0, 0));
    EXPECT_TRUE(carousel_sides(0, 0, 0).empty());

    CarouselRig rig;
    rig.set(5, 0, 0x80000000u);
    // A leftover value that the draw must clear; without it the check for 0 could pass by default.
    rig.models.carousel_word = 9;
    ASSERT_TRUE(draw_carousel(rig.scene, 0));
    EXPECT_EQ(rig.models.carousel_word, 0u);
    EXPECT_EQ(rig.drawn_kinds(), (std::vector<std::uint32_t>{404, 400, 401, 402}));
    EXPECT_EQ(rig.carousel.read()->record.last_kind, 402);
    // The angle goes from 0 to 16 before the first car is drawn. As angles are shifted right by 4,
    // that is one entry of the sine table.
    EXPECT_EQ(rig.drawn[0].picture.turn_angle, 16);

    CarouselRig one;
    one.set(1, 1, 0);
    ASSERT_TRUE(draw_carousel(one.scene, 1));
    ASSERT_EQ(one.drawn.size(), 1u);
    // 999 is the right-hand place, 1000 - 1; a middle car at rest would stand at -1.
    EXPECT_EQ(one.drawn[0].picture.x, 999) << "the interpreter's side for a carousel of one";
    CarouselRig none;
    none.set(0, 0, 0);
    ASSERT_TRUE(draw_carousel(none.scene, 0));
    EXPECT_TRUE(none.drawn.empty());
}

TEST(CarouselPlacement, WhereEachCarStands) {
    // At motion 0 the part of the step still to go is 0xFFFFFFFF / 2^32, just under one, so a
    // spacing of 1000 scales to 999. The right-hand car stands there and the middle one a full
    // spacing further left, at 999 - 1000 = -1. The largest signed spacing shows that the result
    // doesn't wrap.
    for (const std::int32_t spacing : {1000, 7, 0x7FFFFFFF}) {
        CarouselRig rig;
        rig.carousel.write()->record.placement[scene::carousel_spacing] = spacing;
        rig.set(3, 1, 0);
        ASSERT_TRUE(draw_carousel(rig.scene, 0));
        ASSERT_EQ(rig.drawn.size(), 3u);
        EXPECT_EQ(rig.drawn[1].picture.x, -1) << spacing;
        EXPECT_EQ(rig.drawn[2].picture.x, spacing - 1) << spacing;
        // The slide is scaled by the same fraction: 400 becomes 399, and the car comes that much
        // nearer than depth 2000.
        EXPECT_EQ(rig.drawn[1].picture.depth, 2000 - 399) << "the middle car slides out as the motion is 0";
        EXPECT_EQ(rig.drawn[2].picture.depth, 2000);
        EXPECT_EQ(rig.drawn[0].picture.depth, 2000);
        EXPECT_EQ(rig.drawn[1].picture.height, -50);
    }
    CarouselRig half;
    // Half a step scales 1000 to 499 and 400 to 200. Four cars are drawn, so index 1 is the middle
    // car, 2 the right-hand one and 3 the car at side 2.
    half.set(3, 1, 0x80000000u);
    ASSERT_TRUE(draw_carousel(half.scene, 0));
    EXPECT_EQ(half.drawn[1].picture.x, 499 - 1000) << "half a step gone to the left";
    EXPECT_EQ(half.drawn[2].picture.depth, 1800);
    EXPECT_EQ(half.drawn[3].picture.x, 499 + 1000);
}

TEST(CarouselPlacement, KindsOwnPlacesAndTheirRefusals) {
    CarouselRig rig;
    rig.set(3, 1, 0);
    // A scale unlike the kind's own 8, so the check below proves that it was replaced.
    rig.models.picture.write()->scale = 21;
    // Kind 673 reads own place 673 - 601 = 72, the one the rig filled with scale 8, height -70 and
    // second angle 300.
    rig.carousel.write()->record.entries[0] = 673;
    ASSERT_TRUE(place_carousel_car(rig.scene, 0, 0));
    EXPECT_EQ(rig.drawn.back().picture.scale, 8);
    EXPECT_EQ(rig.drawn.back().picture.height, -70);
    EXPECT_EQ(rig.drawn.back().picture.second_angle, 300);
    EXPECT_EQ(rig.drawn.back().picture.model_slot, 0u) << "a kind not loaded";
    // Entry 2 is kind 402, which has no own place. The 8 is left in the picture by the car before
    // it, while the second angle is set back to 0: scale carries over between cars, the angle does
    // not.
    ASSERT_TRUE(place_carousel_car(rig.scene, 2, 0));
    EXPECT_EQ(rig.drawn.back().picture.scale, 8) << "a kind below 601 keeps the scale";
    EXPECT_EQ(rig.drawn.back().picture.second_angle, 0);
    ASSERT_TRUE(place_carousel_car(rig.scene, 2, 0));
    EXPECT_EQ(rig.drawn.back().picture.model_slot, 10u);

    struct Refusal {
        std::uint32_t kind;
        std::string_view text;
    };
    // 673 was accepted above, so 674 is the first kind refused for its place. 736 and 737 lie on
    // either side of the point where the refusal's text changes.
    for (const Refusal r : {Refusal{674, kind_past_places}, Refusal{736, kind_past_places}, Refusal{737, kind_past_records}}) {
        rig.carousel.write()->record.entries[0] = r.kind;
        const Status placed = place_carousel_car(rig.scene, 0, 0);
        ASSERT_FALSE(placed.ok()) << r.kind;
        EXPECT_EQ(placed.error().text, r.text);
    }
    // Entries run from 0 to 255, so 256 is the first number past the table.
    EXPECT_EQ(place_carousel_car(rig.scene, 256, 0).error().text, entry_past_table);
    EXPECT_EQ(draw_shown_car(rig.scene, 256).error().text, shown_past_kinds);
}

TEST(CarouselPlacement, TheShownCarTurnsWhereTheLastCarStood) {
    CarouselRig rig;
    {
        auto p = rig.models.picture.write();
        // Neither number could come from the placement record (spacing 1000, height -50), so
        // finding them again shows that x and height are taken from the picture as it was left.
        // Depth isn't: it comes from the record as 2000.
        p->x = 77;
        p->height = 5;
    }
    ASSERT_TRUE(draw_shown_car(rig.scene, 2));
    ASSERT_EQ(rig.drawn.size(), 1u);
    EXPECT_EQ(rig.drawn[0].picture.x, 77);
    EXPECT_EQ(rig.drawn[0].picture.height, 5);
    EXPECT_EQ(rig.drawn[0].picture.depth, 2000);
    EXPECT_EQ(rig.drawn[0].picture.model_slot, 10u);
    EXPECT_EQ(rig.drawn[0].last_kind, 402);
}

// A turn started by Right or Left and eased on by frames `frame_ms` apart, a carousel frame drawn
// after each; the screen is left after the last frame, at whatever point of the turn that is, and
// the next screen draws its car alone. The car stands where the carousel's right-hand car stands
// once the turn is over: the same place on a machine that draws fast or slow.
TEST(CarouselPlacement, TheCarDrawnAloneAfterATurnStandsAtItsRestPlaceHoweverFastTheFramesCame) {
    struct Case {
        const char* what;
        bool forward;
        // Time between steps in milliseconds; an empty list leaves the turn started but never
        // stepped.
        std::vector<std::uint32_t> frame_ms;
        // From position 2 of 5, Right ends at position 3 with entry 4 on the right, and Left ends
        // at position 1 with entry 2 there.
        std::uint32_t right_at_rest;  // the entry on the right once the turn is over
    };
    const Case cases[] = {
        {"Right, left after one fast frame", true, {16}, 4},
        {"Right, left after three fast frames", true, {16, 16, 16}, 4},
        {"Right, left after one slow frame", true, {100}, 4},
        {"Right, slow frames past its end", true, {100, 100, 100, 100, 100, 100}, 4},
        {"Right, a slow frame among fast ones", true, {16, 100, 16}, 4},
        {"Right, left before a frame stepped it", true, {}, 4},
        {"Left, left after one fast frame", false, {16}, 2},
        {"Left, left after one slow frame", false, {100}, 2},
        {"Left, slow frames past its end", false, {100, 100, 100, 100, 100, 100}, 2},
    };
    for (const Case& c : cases) {
        CarouselRig rig;
        {
            auto places = rig.own_places.write();
            for (std::uint32_t n = 0; n < 5; ++n) {
                // Kinds 610 to 614 have own places, each with its own height: entry 4 stands at
                // -500 and entry 2 at -300. The height therefore names the car whose place was
                // used.
                rig.carousel.write()->record.entries[n] = 610 + n;
                (*places)[610 + n - 601] = {16, -100 * static_cast<std::int32_t>(n + 1), 0};
            }
        }
        rig.set(5, 2, 0);
        menu::start_carousel_turn(*rig.carousel.write(), c.forward);
        std::uint32_t now = 0;
        // Drawn before any step, so the case without frames also leaves a picture from the middle
        // of a turn.
        ASSERT_TRUE(draw_carousel(rig.scene, 0)) << c.what;
        for (const std::uint32_t ms : c.frame_ms) {
            // The step takes the running time, not the time since the last frame, so now is added
            // up before the call.
            step_carousel(*rig.carousel.write(), now += ms);
            ASSERT_TRUE(draw_carousel(rig.scene, 0)) << c.what;
        }
        ASSERT_TRUE(draw_shown_car(rig.scene, 0)) << c.what;
        const scene::CarouselPicture alone = rig.drawn.back().picture;
        EXPECT_EQ(alone.x, 999) << c.what << ": the spacing, less one of the fraction's rounding";
        EXPECT_EQ(alone.height, -100 * static_cast<std::int32_t>(c.right_at_rest + 1)) << c.what;
        // Full depth, as for a side car at rest; a place caught during the turn could keep part of
        // the 400 slide.
        EXPECT_EQ(alone.depth, 2000) << c.what;
    }
}

// The picture's matrices worked the long way with the rounding helpers.
x87::Matrix4 reference_final(const test::SceneTables& tables, const scene::CarouselPicture& p) {
    auto pair = [&](std::uint16_t angle) {
        // The angle is negated in unsigned arithmetic, then cut to one of 4096 entries: 16 gives
        // 4095. The cosine is read a quarter turn on, 1024 entries later, without wrapping, so the
        // table must reach entry 5119.
        const std::uint32_t i = ((0u - angle) >> 4) & 0xFFF;
        return std::array{engine_tables::sine_entry(tables.sines(), i), engine_tables::sine_entry(tables.sines(), i + 1024)};
    };
    const auto [s, c] = pair(p.turn_angle);
    const auto [s2, c2] = pair(p.second_angle);
    x87::Matrix4 turn = scene::identity_matrix4, tilt = scene::identity_matrix4;
    turn.at(0, 0) = c; turn.at(0, 2) = -s; turn.at(2, 0) = s; turn.at(2, 2) = c;
    tilt.at(1, 1) = c2; tilt.at(1, 2) = s2; tilt.at(2, 1) = -s2; tilt.at(2, 2) = c2;
    x87::Matrix4 combined = scene::identity_matrix4, scratch = scene::identity_matrix4;
    race::compose_matrices(combined, turn, tilt, scratch);
    // Scale counts in sixteenths: 16 is full size and 13 gives 0.8125.
    const float k = (x87::Value(p.scale) * x87::Value(0.0625)).f32();
    // All sixteen elements are scaled, the last row included. The place is added only afterwards,
    // so x, height and depth aren't shrunk with the car.
    for (float& e : combined.m) e = (x87::Value(e) * x87::Value(k)).f32();
    combined.at(3, 0) = (x87::Value(combined.at(3, 0)) + x87::Value(x87::int_to_f32(p.x))).f32();
    combined.at(3, 1) = (x87::Value(combined.at(3, 1)) + x87::Value(x87::int_to_f32(p.height))).f32();
    combined.at(3, 2) = (x87::Value(combined.at(3, 2)) + x87::Value(x87::int_to_f32(p.depth))).f32();
    return combined;
}

// The callback notes the draw mode while an object is being drawn, as the mode has changed again
// by the time the draw returns.
struct PictureRig {
    test::SceneTables tables;
    scene::MenuModels models;
    std::vector<x87::Matrix4> finals;
    std::vector<std::uint32_t> modes;
    PictureDraw draw{models, tables.sines(), scene::identity_matrix4, {},
                     [this](const scene::MenuObjectRecord& object, std::uint32_t, const x87::Matrix4& final) -> Status {
                         EXPECT_EQ(object.draw_kind, 5);
                         EXPECT_EQ(object.part, 4);
                         modes.push_back(models.draw_mode);
                         finals.push_back(final);
                         return ok();
                     }};
};

TEST(CarouselPicture, TurnAnglesAndTheSineTable) {
    PictureRig rig;
    ASSERT_TRUE(draw_carousel_picture(rig.draw));
    EXPECT_EQ(rig.models.view.read()->turn_sine, 0.0f);
    EXPECT_EQ(rig.models.view.read()->turn_cosine, 1.0f);
    rig.models.picture.write()->turn_angle = 16;
    ASSERT_TRUE(draw_carousel_picture(rig.draw));
    // Angle 16 is one table step, and negating it wraps to the last entry, 4095.
    EXPECT_EQ(rig.models.view.read()->turn_sine, test::sine_entry(4095));
    EXPECT_EQ(rig.models.view.read()->turn_cosine, test::sine_entry(4095 + 1024));
    // The mode is 512 during both draws and 256 once they are over.
    EXPECT_EQ(rig.modes, (std::vector<std::uint32_t>{512, 512}));
    EXPECT_EQ(rig.models.draw_mode, 256u);
}

TEST(CarouselPicture, MatricesMatchTheRoundingHelpersInEveryMode) {
    // The four words differ only in the x87 rounding bits: to nearest, down, up and toward zero.
    // Precision stays at double.
    for (const std::uint16_t mode_bits : {0x027F, 0x067F, 0x0A7F, 0x0E7F}) {
        x87::load_control_word(mode_bits);
        PictureRig rig;
        const scene::CarouselPicture placed{1234, -567, 89012, 13, 3000, 40000, 3, 0};
        *rig.models.picture.write() = placed;
        ASSERT_TRUE(draw_carousel_picture(rig.draw));
        ASSERT_EQ(rig.finals.size(), 1u);
        // The reference is worked while the mode is still loaded; after the restore below it would
        // round to nearest and could differ.
        EXPECT_EQ(rig.finals[0], reference_final(rig.tables, placed)) << mode_bits;
        // The control word outlasts the rig, so it is put back for whatever runs next.
        x87::load_control_word(x87::initial_control_word);
    }
}

TEST(CarouselPicture, TheScaleValue) {
    PictureRig rig;
    rig.models.picture.write()->turn_angle = 5000;
    rig.models.picture.write()->x = 100;
    ASSERT_TRUE(draw_carousel_picture(rig.draw));
    // The view's matrix is kept without the place: x is 100 here, yet every element halves with
    // the scale. The place appears only in the final matrix.
    const x87::Matrix4 whole = rig.models.view.read()->combined;
    rig.models.picture.write()->scale = 8;
    ASSERT_TRUE(draw_carousel_picture(rig.draw));
    const x87::Matrix4 half = rig.models.view.read()->combined;
    rig.models.picture.write()->scale = 0;
    ASSERT_TRUE(draw_carousel_picture(rig.draw));
    for (int n = 0; n < 16; ++n) {
        // Exact comparison is sound because halving a float of this size changes only its
        // exponent.
        EXPECT_EQ(half.m[n], whole.m[n] / 2) << n;
        EXPECT_EQ(rig.models.view.read()->combined.m[n], 0.0f) << n;
    }
    // 5000 / 16 is 312.5, and the negated angle rounds down to -313, which is entry 3783; its
    // cosine is entry 4807.
    EXPECT_EQ(whole.at(0, 0), test::sine_entry(((0u - 5000) >> 4 & 0xFFF) + 1024));
    // Index 2 is the third draw, the one with scale 0, since finals gathers every draw of the rig.
    EXPECT_EQ(rig.finals[2].at(3, 0), 100.0f) << "collapsed to its place";
    EXPECT_EQ(rig.finals[2].at(0, 0), 0.0f);
}

TEST(CarouselPicture, TheObjectDrawersRefusalEndsTheDraw) {
    PictureRig rig;
    // Replaces the recording callback, so nothing is added to finals or modes here. The refusal
    // must come back unchanged, with the draw mode at 256 and the view released as after a good
    // draw.
    rig.draw.draw_object = [](const scene::MenuObjectRecord&, std::uint32_t, const x87::Matrix4&) -> Status {
        return Error::bad_input("object number too high");
    };
    const Status drawn = draw_carousel_picture(rig.draw);
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().text, "object number too high");
    EXPECT_EQ(rig.models.draw_mode, 256u);
    EXPECT_FALSE(rig.models.view.read()->in_use);
}

// The menus' slots from 600: the first eight on card places 10 to 17, all 26 held in system
// places 100 to 125.
std::unique_ptr<scene::TextureSlots> menu_picture_slots() {
    auto slots = std::make_unique<scene::TextureSlots>();
    for (std::size_t k = 0; k < 8; ++k) slots->card_places[600 + k] = static_cast<std::int32_t>(10 + k);
    for (std::size_t j = 0; j < 26; ++j) slots->system_places[600 + j] = static_cast<std::int32_t>(100 + j);
    return slots;
}

TEST(CarouselPicture, MenuTextureSlots) {
    scene::CarouselRecord carousel;
    // -1 means that no picture is wanted on that card slot.
    carousel.items.fill(-1);
    scene::MenuModels models;
    EXPECT_EQ(models.first_slot, 600u) << "the menus' picture slots";
    EXPECT_EQ(models.first_texture, 600u);
    auto slots = menu_picture_slots();
    ASSERT_TRUE(place_menu_textures(carousel, models, *slots));
    EXPECT_EQ(slots->wanted, scene::no_textures()) << "no texture wanted: nothing written";

    // The menu's picture 2 on the first card slot, picture 25 on the sixth.
    carousel.items[0] = 2;
    // Item k pairs slot first_slot + k with picture slot first_texture + its value. Item 5 with
    // value 25 joins slot 605, card place 15, to slot 625, system place 125.
    carousel.items[5] = 25;
    ASSERT_TRUE(place_menu_textures(carousel, models, *slots));
    EXPECT_EQ(slots->wanted[10], 102);
    EXPECT_EQ(slots->wanted[15], 125);
    EXPECT_EQ(slots->wanted[11], -1);

    // Slot 1,025 for the sixth: the whole call is refused, also for the pair before it.
    slots = menu_picture_slots();
    models.first_slot = 1020;
    const Status past = place_menu_textures(carousel, models, *slots);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, menu_slots_past_table);
    EXPECT_EQ(slots->wanted, scene::no_textures()) << "no pair is written";
    models.first_slot = 600;
    // Now the picture's side goes too far: 1000 + 25 is 1025, while 1000 + 2 for the first item
    // would still fit.
    models.first_texture = 1000;
    const Status texture_past = place_menu_textures(carousel, models, *slots);
    ASSERT_FALSE(texture_past.ok());
    EXPECT_EQ(texture_past.error().text, scene::mud_place_past);
    EXPECT_EQ(slots->wanted, scene::no_textures());
    // From slot 599: slot 599 is off the card, slot 600 shows slot 628, which holds no picture;
    // neither changes a card place.
    models.first_texture = 600;
    models.first_slot = 599;
    carousel.items[1] = 28;
    ASSERT_TRUE(place_menu_textures(carousel, models, *slots));
    EXPECT_EQ(slots->wanted[10], -1);
    EXPECT_EQ(slots->wanted[14], 125) << "slot 604 on card place 14";
}

TEST(CarouselPicture, TheCameraComesFromItsSource) {
    scene::MenuModels models;
    models.fixed_camera.fill(7);
    std::vector<bool> asked;
    const PlainCamera plain = [&](bool worker) {
        // Notes each request, so the test can also tell when the source wasn't asked. The words
        // are all 2 for the worker's camera and all 1 otherwise.
        asked.push_back(worker);
        std::array<std::uint32_t, 12> words{};
        words.fill(worker ? 2 : 1);
        return words;
    };
    copy_carousel_camera(models, 1, plain);
    EXPECT_EQ(models.view.read()->camera[11], 2u);
    copy_carousel_camera(models, 0, plain);
    EXPECT_EQ(models.view.read()->camera[0], 1u);
    // With the switch at 3 the fixed camera's words are copied and the source is left alone, which
    // is why asked holds two requests after three copies.
    models.fixed_camera_switch = 3;
    copy_carousel_camera(models, 1, plain);
    EXPECT_EQ(models.view.read()->camera[5], 7u);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

}  // namespace carousel_test
}  // namespace zelk::screens
