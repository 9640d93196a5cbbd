/*
 * Checks how a stage's note codes are cut into notes, gathered into groups and turned into call
 * text. Each test builds a line of positions with eight code bytes apiece, loads it into a
 * session, calls build and reads the pace note record. Codes 100 and 98 end a note, and 99 asks
 * for a corner computed by corner_code. Failure tests put markers in the record first, because a
 * refused build must leave it as it was.
 */
#include "race/closing/pace_notes.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zelk/base/memory/session.hpp"
#include "zelk/test/stage_line.hpp"

namespace zelk::race::pace_notes {
namespace {

namespace pn = race::pace_notes;
// Two steps, 0x200000, are more than the 0x1E0000 over which a gap still joins two notes, while
// one step is less. The spacing of the notes on a straight line thus decides their groups.
constexpr std::int32_t step = 0x100000;

class PaceNotes : public ::testing::Test {
  protected:
    // Twelve positions a step apart: the start face at 0, the first checkpoint at 1.
    test::StageLineBuilder straight(std::uint32_t count = 12) {
        test::StageLineBuilder line;
        line.add_straight(count, step).mark(0, 1).mark(1, 2);
        return line;
    }
    std::uint32_t word(std::size_t table, std::size_t entry = 0) {
        return session->pace_notes.read()->u32(table + 4 * entry);
    }
    std::vector<std::uint8_t> text(std::size_t length) {
        auto record = session->pace_notes.read();
        const auto bytes = record->bytes(pn::text, length);
        return {bytes.begin(), bytes.end()};
    }
    // The record as a failed build must leave it.
    void expect_untouched() {
        EXPECT_EQ(word(pn::note_count), 0xAAAAu);
        EXPECT_EQ(word(pn::starts, 1), 0xAAAAu);
    }
    // Has to run after a build that succeeded in the same session, or the record would still hold
    // that build's notes when expect_untouched looks.
    void mark_record() {
        auto record = session->pace_notes.write();
        record->set_u32(pn::note_count, 0xAAAA);
        record->set_u32(pn::starts + 4, 0xAAAA);
    }

    std::unique_ptr<Session> session = session::build_session();
};

TEST_F(PaceNotes, AStageIsCutIntoNotesAndGroupsWithItsCallText) {
    test::StageLineBuilder line = straight();
    // Byte 26 lies in position 26 / 8 = 3. The opening note sits at 24, two positions past the
    // checkpoint: 8 × (1 + 2).
    line.notes(26, {5, 100})       // note 1 at position 3
        .notes(40, {99, 7, 98})    // note 2, a computed corner at position 5, ends its group
        .notes(48, {9, 100})       // note 3
        .notes(56, {47, 100})      // note 4: 47 takes back the ")" before it
        .notes(64, {3, 100})       // note 5
        .notes(80, {11});          // never ended: dropped
    line.load(*session);
    {
        // The corner's turn: position 5 heads a sixteenth of a turn on from position 4.
        auto tables = session::write(session->checkpoint_tables);
        // Written after line.load, which fills the same tables. 0x10000000 of the 2^32 units in a
        // full turn is one sixteenth.
        tables.image().set_i32(4 * (session::checkpoints::c_first_word + 5 + 2), 0x10000000);
    }
    {
        // Entry 3 serves the gap of two steps before note 2, so that group's text opens with 70.
        // The group at note 3 comes one step later and, with entry 1 at 0, opens with its own 9.
        auto codes = session->gap_codes.write();
        (*codes)[3] = 70;
        (*codes)[1] = 0;
    }
    session->pace_notes.write()->set_u8(pn::text + 5, 0xEE);  // the byte a 98 steps over
    session::physics_record_mut(*session)->set_u32(2232, 5);

    ASSERT_TRUE(build(*session).ok());
    EXPECT_EQ(word(pn::note_count), 6u);
    EXPECT_EQ(word(pn::group_count), 3u);
    const std::vector<std::uint32_t> starts{24, 26, 40, 48, 56, 64}, ends{25, 27, 42, 49, 57, 65};
    const std::vector<std::uint32_t> kinds{0, 100, 98, 100, 100, 100};
    // Entry k is the distance from the position of note k to that of note k + 1: notes 1 and 2
    // stand at positions 3 and 5, which gives 2 steps.
    const std::vector<std::uint32_t> gaps{0, 2 * step, step, step, step};
    for (std::size_t k = 0; k < starts.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(word(pn::starts, k), starts[k]);
        EXPECT_EQ(word(pn::ends, k), ends[k]);
        EXPECT_EQ(word(pn::end_kinds, k), kinds[k]);
        if (k < gaps.size()) {
            EXPECT_EQ(word(pn::gaps, k), gaps[k]);
        }
    }
    // Three groups come out: note 1, cut off by the wide gap; note 2, ended by its 98; and notes 3
    // to 5, a step apart. Their texts start at bytes 0, 2 and 7.
    const std::vector<std::uint32_t> group_ends{3, 3, 5}, offsets{0, 2, 7};
    for (std::size_t g = 0; g < 3; ++g) {
        EXPECT_EQ(word(pn::group_ends, g), group_ends[g]);
        EXPECT_EQ(word(pn::group_texts, g), offsets[g]);
    }
    // "5" | gap call 70, corner 18 (severity 2, turning the positive way), 7, the stepped-over
    // byte | 9, 47 in place of its ")", ")" and 3, with no 0 after the last group.
    EXPECT_EQ(text(12), (std::vector<std::uint8_t>{5, 0, 70, 18, 7, 0xEE, 0, 9, 47, 0x29, 3, 0}));
    // A build that succeeds also sets this word of the physics record to 0; it was 5 before.
    EXPECT_EQ(session::physics_record_ref(*session)->u32(2232), 0u);
}

TEST_F(PaceNotes, CornersRateByTurnOverLength) {
    struct Case {
        std::int32_t length, turn;
        std::uint8_t code;
    };
    // A code is a severity of 1 to 5, plus 8 from length 0x780000 on, plus 16 for a turn of 0 or
    // more. The rate is |turn| / 65,536, scaled by 0x3C0000 / length for longer corners: 4,096
    // over 0x780000 becomes 2,048. The pairs 3,276 and 3,277, and 13,104 and 13,105, stand on
    // either side of a severity limit.
    const Case cases[] = {
        {0, 0x10000000, 18},               // rate 4,096: severity 2, + 16 for a turn of 0 or more
        {-5, 0x10000000, 18},              // lengths up to 0x3C0000 are rated over 0x3C0000
        {0x3C0000, 13105 * 65536, 21},     // rate 13,105: severity 5
        {0x3C0000, 13104 * 65536, 20},     // rate 13,104: severity 4
        {0x3C0000, -9829 * 65536, 4},
        {0x3C0000, 6553 * 65536, 19},
        {0x3C0000, 3277 * 65536, 18},
        {0x3C0000, 3276 * 65536, 17},
        {0x780000, -0x10000000, 9},        // rate 2,048: severity 1, + 8 for a long corner
        {0x77FFFF, 0, 17},
        {0x3C0000, INT32_MIN, 5},          // |-2^31| is 2^31
    };
    for (const Case& c : cases) EXPECT_EQ(corner_code(c.length, c.turn), c.code) << c.length << " " << c.turn;
}

TEST_F(PaceNotes, TheScanNeedsACheckpointBeforeTheLastPositionButOne) {
    struct Case {
        const char* name;
        std::int32_t checkpoint;  // -1: none
        bool fails;
    };
    const Case cases[] = {{"no checkpoint face", -1, true},
                          {"the checkpoint is the last position", 11, true},
                          {"the checkpoint is the last position but one", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::StageLineBuilder line;
        line.add_straight(12, step).mark(0, 1);
        if (c.checkpoint >= 0) line.mark(static_cast<std::uint32_t>(c.checkpoint), 2);
        line.load(*session);
        mark_record();
        const Status result = build(*session);
        if (c.fails) {
            EXPECT_EQ(result.error(), Error::bad_input(std::string(search_past)));
            expect_untouched();
        } else {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(word(pn::note_count), 1u) << "only the opening note";
            // 96 is 8 × (10 + 2). That position is already past the last one, 11, so no codes are
            // left to scan.
            EXPECT_EQ(word(pn::starts), 96u);
            EXPECT_EQ(word(pn::group_count), 0u);
        }
    }
}

TEST_F(PaceNotes, GapsUpToThreeStepsJoinNotesOfOneGroup) {
    struct Case {
        std::int32_t gap;
        std::uint8_t end_kind;
        std::uint32_t groups;
        std::vector<std::uint8_t> text;
    };
    // A 98 ends the group and steps over one byte of the text.
    const Case cases[] = {{0x1E0000, 100, 1, {1, 0x29, 2, 0}},
                          {0x1E0001, 100, 2, {1, 0, 2, 0}},
                          {0x10000, 98, 2, {1, 0, 0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        test::StageLineBuilder line;
        // The first value is the distance along the line and the third the mark. Note 1 stands at
        // position 3, distance 0, and note 2 at position 4, so the distance there is the gap under
        // test.
        line.add({0, 0, 1}).add({0, 0, 2}).add({0, 0, 0}).add({0, 0, 0}).add({c.gap, 0, 0}).add({c.gap, 0, 0});
        line.notes(24, {1, c.end_kind}).notes(32, {2, 100});
        line.load(*session);
        ASSERT_TRUE(build(*session).ok());
        EXPECT_EQ(word(pn::note_count), 3u);
        EXPECT_EQ(word(pn::gaps, 1), static_cast<std::uint32_t>(c.gap));
        EXPECT_EQ(word(pn::group_count), c.groups);
        EXPECT_EQ(text(4), c.text);
    }
}

TEST_F(PaceNotes, FewerThanTwoOrderedFacesChangeNothing) {
    test::StageLineBuilder line = straight();
    // One ordered face is no error: build returns ok and leaves even the note count alone.
    line.numsorted = 1;
    line.load(*session);
    mark_record();
    ASSERT_TRUE(build(*session).ok());
    expect_untouched();
}

TEST_F(PaceNotes, ARefusedReadIsReturnedAtTheEndAndNothingIsWritten) {
    test::StageLineBuilder line = straight(6);
    line.numsorted = 9;  // three positions past the faces in the table
    line.numsortedm1 = 8;
    line.load(*session);
    {
        auto tables = session::write(session->checkpoint_tables);
        // Points positions 6 to 11 at faces of the same numbers, past the six that were loaded, so
        // reading them is refused.
        for (std::uint32_t p = 6; p < 12; ++p) tables.image().set_u32(4 * (session::checkpoints::a_first_word + p), p);
    }
    mark_record();
    EXPECT_EQ(build(*session).error(), Error::bad_input("a read outside the course faces or records"));
    expect_untouched();
}

TEST_F(PaceNotes, EachTableHoldsOneThousandTwentyFourNotes) {
    for (std::uint32_t notes : {1023u, 1024u}) {
        SCOPED_TRACE(notes);
        // Each note takes two bytes, so four fit in a position and notes / 4 positions hold them.
        // The opening note takes an entry too: 1,023 notes fill the 1,024 entries, and 1,024 need
        // one more.
        test::StageLineBuilder line = straight(2 + 2 + notes / 4 + 2);
        for (std::uint32_t k = 0; k < notes; ++k) line.notes(24 + 2 * k, {1, 100});
        line.load(*session);
        mark_record();
        const Status result = build(*session);
        if (notes == 1023) {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(word(pn::note_count), 1024u);
        } else {
            EXPECT_EQ(result.error(), Error::bad_input(std::string(table_outside)));
            expect_untouched();
        }
    }
}

}  // namespace
}  // namespace zelk::race::pace_notes
