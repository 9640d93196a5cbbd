// Field descriptors: the car-block kinds read back as written, words and accessor pairs, setting
// lists that end early, the repair list, and a car past the eight.
#include "race/settings/field_descriptor.hpp"

#include <gtest/gtest.h>

namespace zelk::race::settings_copy {
namespace {

// The default car is 3 rather than 0, so an access that dropped the car index would land in
// another block and show up in the checks.
Descriptor car_field(FieldKind kind, std::size_t offset, std::uint64_t car = 3) {
    Descriptor d;
    d.tag = Descriptor::Tag::CarBlock;
    d.car = car;
    d.field = {kind, offset};
    return d;
}

class FieldDescriptors : public ::testing::Test {
  protected:
    // Reads the block directly at car * car_size + offset, bypassing the descriptors, so the tests
    // check the stored layout as well as the round trip.
    std::uint32_t car_word(std::size_t offset, std::size_t car = 3) {
        auto cars = session::car_blocks_mut(*session);
        return cars->u32(car * blocks::car_size + offset);
    }
    // GoogleTest builds a new fixture for each test, so no writes carry over. The member can share
    // its name with the namespace because lookup before :: skips variables.
    std::unique_ptr<Session> session = session::build_session();
};

TEST_F(FieldDescriptors, CarFieldsReadBackByTheirKind) {
    struct Case {
        FieldKind kind;
        std::uint32_t written;
        std::uint32_t read;
        std::uint32_t first_word;  // the field's word (flag or state) after the write
    };
    // The rows run in order on one field. Byte stores any nonzero value as 1, so 5 reads back as
    // 1. Optional turns -1 into flag 0 and 7 into flag 1 plus the value. ThreeState maps -1 to
    // state 0, -2 to state 1 and 9 to state 2 plus the value.
    const Case cases[] = {
        {FieldKind::Word2, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF},
        {FieldKind::Byte, 5, 1, 1},
        {FieldKind::Byte, 0, 0, 0},
        {FieldKind::Optional, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {FieldKind::Optional, 7, 7, 1},
        {FieldKind::ThreeState, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {FieldKind::ThreeState, 0xFFFFFFFE, 0xFFFFFFFE, 1},
        {FieldKind::ThreeState, 9, 9, 2},
    };
    for (const Case& c : cases) {
        const Descriptor d = car_field(c.kind, 600);
        set_field(d, *session, c.written);
        EXPECT_EQ(get_field(d, *session), c.read) << int(c.kind) << " " << c.written;
        // Byte compares just the low eight bits, because the first row left 0xDEADBEEF in this
        // same word.
        EXPECT_EQ(car_word(600) & (c.kind == FieldKind::Byte ? 0xFF : 0xFFFFFFFF), c.first_word) << int(c.kind);
    }
    // A three-state field in state 1 reads -2 whatever its value word holds.
    set_field(car_field(FieldKind::Word0, 604), *session, 1234);
    set_field(car_field(FieldKind::Word0, 600), *session, 1);
    EXPECT_EQ(get_field(car_field(FieldKind::ThreeState, 600), *session), 0xFFFFFFFEu);
    EXPECT_EQ(car_word(600, 2), 0u);  // other cars untouched
}

TEST_F(FieldDescriptors, WordsAndAccessorPairs) {
    std::uint32_t word = 4;
    std::uint32_t kept = 0;
    Descriptor w;
    w.tag = Descriptor::Tag::Word;
    w.word = [&](Session&) { return &word; };
    Descriptor pair;
    pair.tag = Descriptor::Tag::Accessors;
    // The added 100 makes the getter's result differ from the stored value: 22 goes in through set
    // and 122 comes out through get.
    pair.get = [&](Session&) { return kept + 100; };
    pair.set = [&](Session&, std::uint32_t v) { kept = v; };
    // A default-constructed Descriptor acts as the end tag; if the list ran on, word would finish
    // as 33.
    const SettingEntry list[] = {{w, 11}, {pair, 22}, {Descriptor{}, 0}, {w, 33}};
    apply_settings(list, *session);
    EXPECT_EQ(word, 11u);  // the entry after the end tag is not applied
    EXPECT_EQ(get_field(w, *session), 11u);
    EXPECT_EQ(get_field(pair, *session), 122u);
}

TEST_F(FieldDescriptors, TheRepairListClearsWearAndFitsEveryWheel) {
    const auto list = repair_list(3);
    // An ASSERT leaves the test here on a wrong size, before the indexing below could run past the
    // list.
    ASSERT_EQ(list.size(), repair_entry_count);
    EXPECT_EQ(list.front().descriptor.field.offset, 552u);
    EXPECT_EQ(list[2].descriptor.field.offset, 640u);
    EXPECT_EQ(list.back().descriptor.field.offset, 524u);
    EXPECT_EQ(list.back().value, 0xFFFFFFFFu);
    // Filling with 7 first lets a cleared word be told from an untouched one; 580 lies inside the
    // range but must keep its 7.
    for (std::size_t offset = 552; offset <= 724; offset += 4) set_field(car_field(FieldKind::Word0, offset), *session, 7);
    set_field(car_field(FieldKind::Word0, 84), *session, 7);
    apply_settings(list, *session);
    for (std::size_t offset = 552; offset <= 724; offset += 4)
        EXPECT_EQ(car_word(offset), offset == 580 ? 7u : 0u) << offset;
    EXPECT_EQ(car_word(84), 0u);
    EXPECT_EQ(car_word(524), 0xFFFFFFFFu);
}

TEST_F(FieldDescriptors, ACarPastTheEightIsAFatalStop) {
    try {
        // Valid cars are 0 to 7, so 8 is the first index refused.
        get_field(car_field(FieldKind::Word0, 600, 8), *session);
        ADD_FAILURE() << "no stop";
    } catch (const Panic& stop) {
        EXPECT_NE(stop.message().find("a car index past the eight"), std::string::npos) << stop.message();
    }
    EXPECT_THROW(set_field(car_field(FieldKind::Word0, 600, 9), *session, 1), Panic);
}

}  // namespace
}  // namespace zelk::race::settings_copy
