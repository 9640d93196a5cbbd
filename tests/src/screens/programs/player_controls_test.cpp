// The controls pages' helpers (control codes, marking a control being learned, merging readings),
// the redefine-keys capture and the message box.
#include <gtest/gtest.h>

#include "../menu_items/menu_drawing_rig.hpp"
#include "game_data/players_store.hpp"
#include "input/controller_table.hpp"
#include "input/profiles.hpp"
#include "owners/access.hpp"
#include "screens/players/capture_key.hpp"
#include "screens/players/control_learning.hpp"
#include "screens/players/message_box.hpp"
#include "zelk/test/fake_pads.hpp"

namespace zelk::screens {
namespace player_controls_test {

using options::document::Digital;

// The cases sit at the ends of the control ranges. Controls 1 to 11 give a kind one above their
// number, 13 to 15 repeat their number, 16 to 22 give kind 0 with codes 1 to 7, and 24 to 31 give
// kind 17 with codes 0 to 7. Controls 0, 12, 32 and 255 belong to no range and give the empty
// code.
TEST(ControlCode, KindsAndCodesOfEachRange) {
    struct Case {
        std::uint32_t control;
        ControlCode code;
    };
    const Case cases[] = {{0, {}},        {1, {2, 1}},      {11, {12, 11}},   {12, {}},        {13, {13, 13}},
                          {15, {15, 15}}, {16, {0, 1}},     {22, {0, 7}},     {23, {1, 23}},   {24, {17, 0}},
                          {31, {17, 7}},  {32, {}},         {255, {}}};
    for (const Case& c : cases) EXPECT_EQ(control_code(c.control), c.code) << c.control;
}

// A store with one listed pad (controller 1) and player p's profile list its own.
struct LearningRig {
    LearningRig() {
        const input::DeviceInfo pad = test::fake_device("Test Pad", 7);
        (*pads)->plug(pad);
        // The pad must be plugged in before it is added. It is listed as controller 1, since 0
        // stands for the keyboard.
        EXPECT_TRUE(input::store::add_controller(*input, pad).value());
    }
    // Returns a copy made under the lock. An empty list gives a default profile, because back() on
    // it would be undefined.
    input::Profile profile(std::uint32_t list) {
        auto lists = input->profiles.lock();
        return (*lists)[list].empty() ? input::Profile{} : (*lists)[list].back();
    }
    std::unique_ptr<test::FakePadsInstalled> pads = std::make_unique<test::FakePadsInstalled>();
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
};

TEST(MarkControlLearning, UnbindsTheControlOfEachKind) {
    struct Case {
        std::uint32_t control;
        // An index into the digital bindings. The axis index counts when this is empty.
        std::optional<std::size_t> digital;  // none: the axis action below
        std::size_t axis = 0;
    };
    // Controls 1..4 are accelerate, brake, left and right (bindings 2, 3, 0, 1), 5.. the others.
    const Case cases[] = {{1, 2},   {2, 3},   {3, 0},   {4, 1},   {5, 4},   {11, 10}, {16, 11},
                          {22, 17}, {23, 18}, {24, 19}, {31, 26}, {13, std::nullopt, 0}, {15, std::nullopt, 2}};
    // A new rig per case keeps one case's unbound control from showing up in the count of the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        LearningRig rig;
        {
            // The inner block gives the lock back before mark_control_learning works on the same
            // profiles.
            auto lists = rig.input->profiles.lock();
            // The profile is made for the same name and controller number as the listed pad, so
            // the marking finds this one and its bindings.
            input::Profile& made = input::profile::profile_for_device((*lists)[2], {"Test Pad", std::nullopt, 1},
                                                                      input::class_gamepad);
            // Every digital binding gets a button first, so the one that the marking clears stands
            // out as the single empty entry.
            for (auto& d : made.bindings.digital) d = Digital{Digital::Button, 9};
        }
        // Two tables are chained here. Control 22 becomes code {0, 7}, which clears binding 17,
        // while control 13 becomes {13, 13} and clears axis action 0.
        mark_control_learning(*rig.input, 2, 1, control_code(c.control));
        const input::Profile p = rig.profile(2);
        if (c.digital) {
            EXPECT_EQ(input::profile::digital_entry(p.bindings.digital[*c.digital]), input::profile::form_unbound);
            // Exactly one empty entry shows that the neighbouring bindings were left alone.
            EXPECT_EQ(std::count(p.bindings.digital.begin(), p.bindings.digital.end(), std::nullopt), 1);
        } else {
            EXPECT_FALSE(p.bindings.axes[c.axis]);
        }
    }
}

TEST(MarkControlLearning, ChangesNothingWithoutAPlayerOrDevice) {
    LearningRig rig;
    // Player 4 is one past the four lists.
    mark_control_learning(*rig.input, 4, 1, control_code(3));
    mark_control_learning(*rig.input, 0, 2, control_code(3));  // no second controller
    mark_control_learning(*rig.input, 0, 0, control_code(3));  // the keyboard
    // The lists must still be empty: a marking that finds no player or pad may not leave a default
    // profile behind.
    for (std::uint32_t list = 0; list < 4; ++list) EXPECT_TRUE((*rig.input->profiles.lock())[list].empty());
    // Gear codes past 7 name nothing: the profile is found, no binding changes.
    mark_control_learning(*rig.input, 0, 1, {0, 8});
    // The marking did make a profile for the pad, so the comparison is with a fresh default one
    // for the same device.
    const input::Profile made = input::profile::default_profile({"Test Pad", std::nullopt, 1}, input::class_gamepad);
    EXPECT_EQ(rig.profile(0).bindings, made.bindings);
}

TEST(MergeLearnedInput, MasksAndAndsAndHatsReplace) {
    input::InputStore store;
    input::PadReading first;
    first.buttons = 0b1100;
    first.profile_axes[0] = 11;
    first.hats = {100, 200, 300, 400};
    // The first reading is taken whole. Combining it with an empty mask would have given 0.
    EXPECT_EQ(merge_learned_input(store, first).buttons, 0b1100u);
    input::PadReading second;
    second.buttons = 0b0110;
    second.profile_axes[0] = 99;
    // The four values probe when a hat replaces the held one: 36,000 and -1 lie outside 0 to
    // 35,999 and do, while 35,999 and 9,000 are directions and leave the 200 and 400 held before.
    second.hats = {36'000, 35'999, -1, 9'000};
    const input::PadReading merged = merge_learned_input(store, second);
    // 0b1100 and 0b0110 share bit 2 alone. A button let go at any time thus drops out of the held
    // mask and counts as new when it is pressed again.
    EXPECT_EQ(merged.buttons, 0b0100u);
    EXPECT_EQ(merged.profile_axes[0], 11) << "the held axes stay";
    EXPECT_EQ(merged.hats, (std::array<std::int32_t, 4>{36'000, 200, -1, 400}));
    // The merged mask is also what the store keeps for the next reading to be compared with.
    EXPECT_EQ(store.learning.read().held_reading.buttons, 0b0100u);
}

// The capture over the menus' stores and a player record: bindings A, B, C, ... (codes 30 on).
struct CaptureRig {
    CaptureRig() {
        auto cell = menus->owner.write();
        // Twelve different codes, 30 to 41, so a swapped or overwritten key can be told by its
        // value.
        for (std::uint32_t k = 0; k < 12; ++k) cell->keys[k] = 30 + k;
        // 0x3B is 59, outside 30 to 41, so this key starts out reserved but bound to nothing.
        cell->reserved[0] = 0x3B;  // F1
        cell->learning = 1;        // the page's keys held off while the capture waits
        waiting(2);
    }
    // Bit 0 of the key word says that a key is awaited, and the row says which of the twelve
    // places it is for.
    void waiting(std::uint32_t place) {
        auto entry = menus->entry_store.write();
        entry->key_word = 1;
        entry->key_row = place;
    }
    // Leaves the scan code where the capture picks it up, then runs one capture step. Code 0
    // stands for no key.
    Status press(std::uint8_t key) {
        input->last_key.store(key);
        return capture_key(*menus, *input, &record);
    }
    std::vector<std::uint32_t> keys() {
        const auto cell = menus->owner.read();
        return {cell->keys.begin(), cell->keys.end()};
    }
    // Reads the player record's own copy, one byte per key. It is all zeros until a capture ends.
    std::vector<std::uint32_t> record_keys() {
        return system::owner::read(record, [](const PlayerRecord& r) {
            std::vector<std::uint32_t> out;
            for (std::size_t k = 0; k < 12; ++k) out.push_back(r.u8(player_field::key_scan_codes + k));
            return out;
        });
    }
    bool still_waiting() { return (menus->entry_store.read()->key_word & 1) != 0; }
    // Builds the expected keys: the starting 30 to 41 with the given places replaced.
    std::vector<std::uint32_t> with(std::vector<std::pair<std::size_t, std::uint32_t>> changes) {
        std::vector<std::uint32_t> out;
        for (std::uint32_t k = 0; k < 12; ++k) out.push_back(30 + k);
        for (const auto& [at, value] : changes) out[at] = value;
        return out;
    }
    std::unique_ptr<menu::MenuOwner> menus = menu::build_menu_owner();
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
    Flagged<PlayerRecord> record;
};

TEST(CaptureKey, ABoundKeyExchangesWithTheKeyPlace) {
    CaptureRig rig;
    ASSERT_TRUE(rig.press(30));  // binding 0's key, for place 2
    // Place 2 held 32 and binding 0 held 30. The two trade codes, so no key ends up bound twice
    // and no binding is left without one.
    EXPECT_EQ(rig.keys(), rig.with({{0, 32}, {2, 30}}));
    EXPECT_EQ(rig.record_keys(), rig.keys());
    EXPECT_FALSE(rig.still_waiting());
    // Ending the capture clears the awaited place and the learning flag as well, which lets the
    // page have its keys back.
    EXPECT_FALSE(rig.menus->entry_store.read()->key_row);
    EXPECT_EQ(rig.menus->owner.read()->learning, 0u);
    EXPECT_EQ(rig.input->last_key.load(), 0) << "the key is taken";
    // Nothing awaited: nothing changes, the key stays for others.
    ASSERT_TRUE(rig.press(50));
    EXPECT_EQ(rig.input->last_key.load(), 50);
}

TEST(CaptureKey, NewReservedExtendedAndEscapeKeys) {
    struct Case {
        std::uint8_t key;
        std::vector<std::pair<std::size_t, std::uint32_t>> changes;
        bool waits_on;
    };
    // The top bit is dropped before the code is compared with the bindings: 0x80 | 31 becomes 31,
    // which is binding 1's key, so binding 1 receives place 2's old 32.
    const Case cases[] = {
        {0, {}, true},             // no key yet
        {0x3B, {}, true},          // reserved and not bound: passed over
        {0x50, {{2, 0x50}}, false},
        {0x80 | 0x48, {{2, 0x48}}, false},  // an extended key without its top bit
        {0x80 | 31, {{1, 32}, {2, 31}}, false},
        {1, {}, false},            // Escape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.key});
        CaptureRig rig;
        ASSERT_TRUE(rig.press(c.key));
        EXPECT_EQ(rig.keys(), rig.with(c.changes));
        EXPECT_EQ(rig.still_waiting(), c.waits_on);
        // The record is written when the capture ends, and then with all twelve keys. Escape ends
        // it too, so the unchanged keys are copied over the zeros.
        EXPECT_EQ(rig.record_keys(), c.waits_on ? std::vector<std::uint32_t>(12, 0) : rig.keys());
    }
    // A reserved key that is bound already is taken like any bound key.
    CaptureRig rig;
    // Place 5 now holds the reserved code. Being bound outweighs being reserved, so the key moves
    // to place 2 and place 5 gets 32.
    rig.menus->owner.write()->keys[5] = 0x3B;
    ASSERT_TRUE(rig.press(0x3B));
    EXPECT_EQ(rig.keys(), rig.with({{5, 32}, {2, 0x3B}}));
}

TEST(CaptureKey, Refusals) {
    CaptureRig rig;
    rig.input->last_key.store(40);
    // Called directly because press() passes a record along.
    EXPECT_EQ(capture_key(*rig.menus, *rig.input, nullptr).error().text, capture_without_player);
    // The places run from 0 to 11, so 12 is the first one past them.
    rig.waiting(12);
    EXPECT_EQ(rig.press(40).error().text, key_place_past_keys);
    // The key word still says that a key is awaited, but there is no place to put it.
    rig.menus->entry_store.write()->key_row.reset();
    EXPECT_EQ(rig.press(40).error().text, key_place_past_keys);
    // A valid place again, so the next refusal can come from the reserved list alone.
    rig.waiting(2);
    // With all entries filled the list has no end mark, and the capture refuses. Code 40 is
    // binding 10's key, so being bound does not avoid this check.
    rig.menus->owner.write()->reserved.fill(0x3B);
    EXPECT_EQ(rig.press(40).error().text, reserved_without_end);
    EXPECT_EQ(rig.input->last_key.load(), 40) << "a refusal takes no key";
    EXPECT_EQ(rig.keys(), rig.with({}));
}

// The box's canvas records what it is asked to fill and outline.
struct BoxRig {
    // The two faces get different line steps, 12 and 10, so the results show which face was used
    // for the box's height and which for the text's position.
    explicit BoxRig(std::uint32_t bits) {
        EXPECT_TRUE(test::make_sink_typefaces(*rig.store, {43}));
        rig.store->typefaces[43].line_step = 12;
        rig.store->typefaces[36].line_step = 10;
        canvas.width = 800;
        canvas.height = 600;
        canvas.bits = bits;
        // The callbacks hold this rig's address, so the rig must stay where it was built. Fill and
        // outline go into one list, which keeps their order.
        canvas.fill = [this](const gfx::Rect& box, std::uint32_t colour) {
            drawn.push_back({box, colour, true});
            return ok();
        };
        canvas.outline = [this](const gfx::Rect& box, std::uint32_t colour) { drawn.push_back({box, colour, false}); };
    }
    struct Drawn {
        gfx::Rect box;
        std::uint32_t colour;
        bool filled;
    };
    test::MenuDrawingRig rig{{{510, "Locked"}}};
    BoxCanvas canvas;
    std::vector<Drawn> drawn;
};

TEST(MessageBox, CentredFilledOutlinedWithItsText) {
    for (const std::uint32_t bits : {16u, 32u}) {
        SCOPED_TRACE(bits);
        BoxRig box(bits);
        ASSERT_TRUE(draw_message_box(box.rig.context, box.canvas, true));
        // "Locked": 6 glyphs spaced 1 in the measuring face, one line of its line step.
        const gfx::Rect expected{(800 - (11 + 50)) >> 1, (600 - (10 + 25)) >> 1, 11 + 50, 10 + 25};
        // The box is 61 x 35 at (369, 282): (800 - 61) >> 1 and (600 - 35) >> 1, each rounded
        // down. The fill has to come before the outline, or it would cover it.
        ASSERT_EQ(box.drawn.size(), 2u);
        EXPECT_EQ(box.drawn[0].box, expected);
        EXPECT_EQ(box.drawn[0].colour, box_fill_colour);
        EXPECT_TRUE(box.drawn[0].filled);
        EXPECT_EQ(box.drawn[1].box, expected);
        EXPECT_EQ(box.drawn[1].colour, box_outline_colour);
        // The text is centred on x 400. Its y uses the drawing face's step of 12: 588 >> 1 is 294,
        // less 1 gives 293.
        EXPECT_EQ(box.rig.sink.texts(), (std::vector<test::TextRecord>{{"Locked", 400, ((600 - 12) >> 1) - 1, 43}}));
    }
    // 24 bits is neither of the two accepted depths. Nothing may be drawn before the refusal.
    BoxRig odd(24);
    EXPECT_EQ(draw_message_box(odd.rig.context, odd.canvas, true).error().text, box_on_odd_surface);
    EXPECT_TRUE(draw_message_box(odd.rig.context, odd.canvas, false)) << "not shown: nothing is checked";
    EXPECT_TRUE(odd.drawn.empty());
}

TEST(MessageBox, WhenTheLevelAndStartScreensShowIt) {
    // True stands for an open level, so levels 0 to 2 are open and the rest locked.
    const auto locked_from_3 = [](std::uint32_t level) { return level < 3; };
    struct Case {
        std::uint32_t cheats, item;
        bool shown;
    };
    // Items from 2 on stand for level item - 2: item 4 is level 2 and open, item 5 is level 3 and
    // locked. Item 0 shows the box whatever the levels say, and items 1 and 7 show none, though 7
    // would be the locked level 5. Cheat bit 0 answers first, so even item 10 is accepted there.
    for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{0, 7, false}, Case{0, 2, false},
                         Case{0, 4, false}, Case{0, 5, true}, Case{0, 9, true}, Case{1, 0, false}, Case{1, 10, false}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(locked_level_box_shown(c.cheats, c.item, locked_from_3).value(), c.shown);
    }
    // Without the cheat, item 10 means level 8, one past the last lock, and is refused before the
    // callback can be trusted with it.
    EXPECT_EQ(locked_level_box_shown(0, 10, locked_from_3).error().text, lock_past_table);
    EXPECT_TRUE(start_box_shown(0, 0, 3));
    EXPECT_FALSE(start_box_shown(0, 1, 3));
    EXPECT_FALSE(start_box_shown(0, 0, 2));
    // Bit 17 hides the box for the same 0 and 3 that show it without cheats. Bit 16 in the next
    // check does not hide it.
    EXPECT_FALSE(start_box_shown(1u << 17, 0, 3));
    EXPECT_TRUE(start_box_shown(1u << 16, 2, 3));
}

}  // namespace player_controls_test
}  // namespace zelk::screens
