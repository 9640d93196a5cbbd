// The stage screens' shared pieces on the recording sink: the stage line and its name id, the
// section heading, the step helpers and meters, clock times, the stage facts and the stage list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../menu_items/menu_drawing_rig.hpp"
#include "game_data/event_store.hpp"
#include "records/stage_list.hpp"
#include "screens/stages/clock_time.hpp"
#include "screens/stages/meters.hpp"
#include "screens/stages/section_heading.hpp"
#include "screens/stages/stage_facts.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_list.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/stages/step_helpers.hpp"
#include "zelk/core/options/advanced.hpp"
#include "zelk/test/stage_tables.hpp"

namespace zelk::screens {
namespace stage_screen_parts_test {

using records::StageTableRef;
using test::TextRecord;
namespace rf = records::record_field;

// Header and records take this same value, so a record passes the pack check unless a test changes
// one side, for example by writing pack + 1 to either.
constexpr std::uint32_t pack = 0x50414B31;

// Stage tables whose header carries `pack` and whose records are written field by field.
struct Tables : test::StageTablesBuilder {
    Tables() { store.header.set_u32(4, pack); }
    // Writes the matching pack id, so a foreign record needs a further field call afterwards. The
    // result is Tables& rather than the builder's own type, which lets record and entry_word be
    // chained in one statement.
    Tables& record(const StageTableRef& ref, std::int32_t tag, std::uint32_t track = 0, std::uint32_t number = 0,
                   std::uint32_t hhmm = 0) {
        stage_record(ref, tag, pack, track, number).field(ref, rf::start_hhmm, hhmm);
        return *this;
    }
    // The first argument is an index into the track entries, not a record. Records reach these
    // words through their track field, so a test has to use the same track number in both calls.
    Tables& entry_word(std::uint32_t track, std::size_t word, std::uint32_t value) {
        track_word(track, word, value);
        return *this;
    }
};

// A success makes the test fail without stopping it, and an empty Error is returned, so the
// caller's comparison never reads an error out of a successful status.
Error error_of(const Status& status) {
    EXPECT_FALSE(status);
    return status ? Error{} : status.error();
}
template <typename T>
Error error_of(const Result<T>& result) {
    EXPECT_FALSE(result);
    return result ? Error{} : result.error();
}

// The returned function holds the rig by reference, so the rig must outlive each use of it.
LabelOf labels_of(test::MenuDrawingRig& rig) {
    return [&rig](std::uint32_t id) { return label_text(rig.texts, id); };
}

TEST(StageLine, TheLabelTheNumberOfSixAndTheName) {
    test::MenuDrawingRig rig;
    // This lookup ignores the record it is given, so the first checks cover only how the line is
    // put together and need no tables.
    const auto name_900 = [](const StageTableRef&) -> Result<std::uint32_t> { return 900u; };
    EXPECT_EQ(*stage_line_text(labels_of(rig), 1153, 3, {}, name_900), "T1153 3/6: T900");
    // A refused name id drops the line.
    const auto refused = [](const StageTableRef&) -> Result<std::uint32_t> { return Error::bad_input("no name"); };
    EXPECT_EQ(error_of(stage_line_text(labels_of(rig), 1153, 3, {}, refused)).text, "no name");

    // Through a record: its number and its track entry's name, and a NUL.
    Tables tables;
    // Record 3 of table 2 points to track 4 and has stage number 5; word 0 of track 4 is the name
    // id 901. The expected text is 15 characters, and the explicit length of 16 keeps the closing
    // NUL in the compared string.
    tables.record({1, 2, 3}, 0, 4, 5).entry_word(4, 0, 901);
    EXPECT_EQ(*stage_line_for_entry(tables.store, labels_of(rig), {1, 2, 3}, 1154), std::string("T1154 5/6: T901\0", 16));
}

TEST(StageLine, ALineFitsTheLineBufferWithItsNul) {
    // A label of 125 bytes, " 3/6: " and a name of 124 make the line 255 bytes, 256 with its NUL.
    for (const std::size_t name : {124u, 125u}) {
        test::MenuDrawingRig rig({{1153, std::string(125, 'L')}, {900, std::string(name, 'n')}});
        Tables tables;
        tables.record({0, 0, 2}, 0, 1, 3).entry_word(1, 0, 900);
        const Result<std::string> line = stage_line_within(tables.store, labels_of(rig), {0, 0, 2}, result_line_label);
        // size() leaves out the NUL, so 125 + 6 + 124 gives 255. One more name byte makes 256
        // characters, which leaves no place for the NUL, and the whole line is refused rather than
        // cut short.
        if (name == 124) EXPECT_EQ(line->size(), 255u);
        else EXPECT_EQ(error_of(line).text, stage_line_past_line_buffer);
    }
}

TEST(StageLine, TheNameIdOfARecord) {
    Tables tables;
    // Track 35 is the last of the 36 entries, so its name id comes from the entry table itself.
    // Track 36 below is one past it and is still readable, because the lookup carries on into
    // region 2.
    tables.record({1, 0, 6}, 0, 35).entry_word(35, 0, 1035);
    tables.record({0, 0, 1}, 0, 36);
    tables.record({0, 0, 2}, 0, 0x3FFFFFF);
    tables.store.region_2.set_u32(0, 1036);  // track 36's word 0 is the first word after the 36 entries
    tables.record({0, 0, 3}, 0, 1).field({0, 0, 3}, rf::pack_id, pack + 1);
    EXPECT_EQ(*stage_name_id(tables.store, {1, 0, 6}), 1035u);
    EXPECT_EQ(*stage_name_id(tables.store, {0, 0, 1}), 1036u);
    // A kind 1 table holds records 0 to 6 and a kind 0 table records 0 to 65. The indexes 7 and 66
    // therefore land on the word that ends the table, which has no track to look up.
    EXPECT_EQ(error_of(stage_name_id(tables.store, {1, 0, 7})).text, end_mark_as_record);
    EXPECT_EQ(error_of(stage_name_id(tables.store, {0, 0, 66})).text, end_mark_as_record);
    EXPECT_EQ(error_of(stage_name_id(tables.store, {0, 0, 2})).text, records::track_field_past);
    // The record's pack id is pack + 1 while the header still says pack. Unlike the range refusals
    // above, this one is fatal and carries a code as well as a text.
    const Error foreign = error_of(stage_name_id(tables.store, {0, 0, 3}));
    EXPECT_EQ(foreign.kind, ErrorKind::Fatal);
    EXPECT_EQ(foreign.code, invalid_velmoro_header);
    EXPECT_EQ(foreign.text, "Invalid Velmoro Header");
    // The track's high bits are not the entry's.
    tables.record({0, 0, 4}, 0, 0x4000000 | 35);
    // Bit 26 is dropped, so 0x4000000 | 35 names entry 35 again. The earlier 0x3FFFFFF lies wholly
    // within the 26 bits that are kept, which is why it ran past the tables instead.
    EXPECT_EQ(*stage_name_id(tables.store, {0, 0, 4}), 1035u);
}

// A championship table of sections: record 0 the first title, then per section a header (tag 4)
// followed by its title record.
Tables sectioned(std::size_t sections) {
    Tables tables;
    // Title ids count up from 700, so section 3 is titled 703.
    tables.sections(sections, 700, pack);
    return tables;
}

TEST(SectionHeading, TheTitleOfTheCurrentSection) {
    Tables tables = sectioned(7);
    EXPECT_EQ(*section_title_id(tables.store, {0, 0, 2}), 700u);
    EXPECT_EQ(*section_title_id(tables.store, {3, 0, 2}), 703u);
    // In this mode the title comes from the seven listed ids and not from the table's records. The
    // list is indexed by section, 0 to 6, so section 7 is refused.
    SectionPlace listed{7, 0, listed_titles_mode, {80, 81, 82, 83, 84, 85, 86}};
    EXPECT_EQ(error_of(section_title_id(tables.store, listed)).text, section_past_title);
    listed.section = 6;
    EXPECT_EQ(*section_title_id(tables.store, listed), 86u);
    // A header that is the 66th record makes the end word the title.
    Tables last;
    last.championship_tags({});
    // Index 65 is the last record of the table. The search still succeeds and answers 66, the
    // place after the header; the refusal comes only when that place is read as a title.
    last.record({0, 0, 65}, 4);
    EXPECT_EQ(*event_store::find_section_record(last.store, 0, 1), 66);
    EXPECT_EQ(error_of(section_title_id(last.store, {1, 0, 2})).text, end_mark_as_record);
}

TEST(SectionHeading, TitleAndStageLineInTypeface48) {
    test::MenuDrawingRig rig;
    Tables tables = sectioned(1);
    // Section 1 with record 1 resolves to this table record. Its stage number 2 and track 7 give
    // the "2/6" and the name T907 in the heading.
    tables.record({0, 0, 4}, 0, 7, 2).entry_word(7, 0, 907);
    ASSERT_TRUE(draw_section_heading(rig.context, tables.store, {1, 1, 0}));
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"T701", 747, 119, 48}, {"T1153 2/6: T907", 747, 145, 48}}));
    // A section the table does not hold.
    test::MenuDrawingRig again;
    // The section is looked up before any drawing, so this refusal leaves the sink empty.
    EXPECT_EQ(error_of(draw_section_heading(again.context, tables.store, {2, 1, 0})).text, section_past_record_table);
    EXPECT_TRUE(again.sink.glyphs.empty());
    // A made text without a place as the stage's name: the heading is drawn, the refusal is the result.
    test::MenuDrawingRig noted;
    tables.entry_word(7, 0, 0x1030);
    // This refusal comes late: the title and the stage line up to its colon are already on the
    // sink. An error from the heading therefore does not mean that nothing was drawn.
    const Error refused = error_of(draw_section_heading(noted.context, tables.store, {1, 1, 0}));
    EXPECT_NE(refused.text, "");
    EXPECT_EQ(noted.sink.texts(), (std::vector<TextRecord>{{"T701", 747, 119, 48}, {"T1153 2/6: ", 747, 145, 48}}));
}

TEST(StepHelpers, NamesItemsAndRecordIndexes) {
    std::array<std::uint8_t, 40> name{};
    name.fill('a');
    // The NUL at index 31 ends a name of 31 characters. The source's length is 32 because it
    // counts the NUL, while source_text gives the 31 characters without it.
    name[31] = 0;
    const Result<gfx::TextPlace> source = name_text_source(name);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->kind, 4);
    EXPECT_EQ(source->length, 32u);
    EXPECT_EQ(source->text[30], 'a');
    EXPECT_EQ(source_text(*source), std::string(31, 'a'));
    // With this byte overwritten no NUL is left in the array, so the name has no end and is
    // refused instead of being read on.
    name[31] = 'a';
    EXPECT_EQ(error_of(name_text_source(name)).text, name_past_entry);

    std::vector<InlineSection<menu::MenuItem>> items(4);
    // Three items have no index 3, so the call is refused; with all four, the value lands in the
    // text of items[3].
    EXPECT_EQ(error_of(set_fourth_item_value(std::span(items).first(3), 5)).text, menu::menus_store::item_past_end);
    ASSERT_TRUE(set_fourth_item_value(items, 5));
    EXPECT_EQ(items[3].read()->text, 5u);

    // The index check lets the end word's own place through, 7 for kind 1 and 66 for kind 0, and
    // refuses from the next index on. Code that goes on to read the record must still handle the
    // end mark.
    EXPECT_TRUE(check_record_index({1, 11, 7}));
    EXPECT_EQ(error_of(check_record_index({1, 11, 8})).text, record_index_past_end);
    EXPECT_TRUE(check_record_index({0, 0, 66}));
    EXPECT_EQ(error_of(check_record_index({0, 0, 67})).text, record_index_past_end);
    // The arguments are group, stage and record number. Entry 0 of group 1 stands for table 5,
    // hence slot 5; entry 6 is the list's end mark and names no table, so it is refused even with
    // record number 0.
    const Result<StageTableRef> listed = check_stage_count(1, 0, 7);
    EXPECT_EQ(listed->kind, 1u);
    EXPECT_EQ(listed->slot, 5u);
    EXPECT_EQ(error_of(check_stage_count(1, 0, 8)).text, record_index_past_end);
    EXPECT_EQ(error_of(check_stage_count(1, 6, 0)).text, records::end_mark_as_table);
}

// The choice in effect, not the page's edited one; none while the settings are not held.
TEST(StepHelpers, TheRendererOfTheSettings) {
    // The advanced settings are shared by the whole process, so they are copied here and put back
    // on the last line. The checks between are EXPECTs, which do not leave the test early, so a
    // failed one cannot skip the restoring.
    settings::AdvancedState kept;
    settings::change_advanced_state([&](settings::AdvancedState& state) { kept = state; });
    settings::change_advanced_state([](settings::AdvancedState& state) {
        state.loaded = false;
        state.applied.renderer = settings::RendererChoice::Software;
    });
    // An applied renderer is set, but loaded is false, so the answer is 0.
    EXPECT_EQ(renderer_in_settings({}), 0);
    settings::change_advanced_state([](settings::AdvancedState& state) {
        state.loaded = true;
        state.edited.renderer = settings::RendererChoice::GpuFirst;
    });
    // The edited choice is now GpuFirst and the applied one is still Software; the 2 is the
    // applied one.
    EXPECT_EQ(renderer_in_settings({}), 2);
    // The settings text is read again first: what the re-reading puts in effect is what is given.
    int reads = 0;
    const auto reread = [&reads] {
        ++reads;
        settings::change_advanced_state(
            [](settings::AdvancedState& state) { state.applied.renderer = settings::RendererChoice::Gl; });
    };
    EXPECT_EQ(renderer_in_settings(reread), static_cast<std::uint8_t>(settings::RendererChoice::Gl));
    EXPECT_EQ(reads, 1);
    settings::change_advanced_state([&](settings::AdvancedState& state) { state = kept; });
}

using Line = test::LineRecord;
// The distinct (x, length, colour) runs of the lines, each checked to span rows y .. y + 17.
std::vector<Line> runs(const test::LineSink& sink, std::int32_t y) {
    const std::vector<Line>& lines = sink.lines;
    std::vector<Line> out;
    // A run is 18 lines in a row, one per pixel row, so each step of k moves to the next bar. The
    // returned order is the drawing order, which shows what is painted over what.
    for (std::size_t k = 0; k < lines.size(); k += 18) {
        for (std::size_t r = 0; r < 18; ++r)
            EXPECT_EQ(lines[k + r], (Line{lines[k].x, y + static_cast<std::int32_t>(r), lines[k].length, lines[k].colour}));
        out.push_back({lines[k].x, y, lines[k].length, lines[k].colour});
    }
    return out;
}

TEST(Meters, BackgroundFillAndMiddle) {
    struct Case {
        const char* name;
        // Holds the percentage, a sign that matters to two-sided meters, and whether the meter is
        // one-sided. Percentages are held to 0 to 100: 150 fills all 140 pixels, and -5 leaves
        // just the background.
        MeterValue value;
        // A two-sided meter has its middle at half the width, 444 + 100 = 544 for a width of 200.
        // 50 percent of that half is 50 pixels, filled from 494 up to the middle when negative and
        // from 544 on when positive. The one-pixel middle line comes last, so the fill does not
        // hide it.
        std::int32_t width;
        std::uint32_t bits;
        std::vector<Line> runs;
    };
    const std::vector<Case> cases = {
        {"one-sided past full", {150, 0, true}, 140, 16, {{444, 334, 140, 0x0045}, {444, 334, 140, 0x25BD}}},
        {"one-sided below empty", {-5, 0, true}, 140, 32, {{444, 334, 140, 0x040A2E}}},
        {"two-sided, negative", {50, -1, false}, 200, 32,
         {{444, 334, 200, 0x040A2E}, {494, 334, 50, 0x20B4EC}, {544, 334, 1, 0xB8D8FF}}},
        {"two-sided, positive", {50, 0, false}, 200, 16,
         {{444, 334, 200, 0x0045}, {544, 334, 50, 0x25BD}, {544, 334, 1, 0xBEDF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LineSink lines;
        draw_meter(lines, meter_colours(c.bits), 334, c.width, c.value);
        EXPECT_EQ(runs(lines, 334), c.runs);
    }
    test::LineSink none;
    // The bottom row, y + 17, is exactly 2,147,483,647, the largest 32-bit signed value, and the
    // row after it no longer fits. The meter is then skipped altogether rather than drawn in part.
    draw_meter(none, meter_colours_16, 2'147'483'630, 140, {50, 0, true});
    EXPECT_TRUE(none.lines.empty());
}

TEST(Meters, AColumnOfMetersAndItsTexts) {
    test::MenuDrawingRig rig;
    test::LineSink lines;
    ASSERT_TRUE(draw_meter_rows(rig.context, lines, meter_colours_32, {{{10, 0, true}, {20, 0, true}}, "a", "b"}));
    // Each one-sided meter gives a background and a fill of 18 lines each, so the second meter
    // starts at index 36, 30 rows lower. Its fill is 20 percent of 140, which is 28.
    ASSERT_EQ(lines.lines.size(), 4u * 18);
    EXPECT_EQ(lines.lines[0], (Line{444, 184, 140, 0x040A2E}));
    EXPECT_EQ(lines.lines[2 * 18], (Line{444, 214, 140, 0x040A2E}));
    EXPECT_EQ(lines.lines[3 * 18], (Line{444, 214, 28, 0x20B4EC}));
    EXPECT_EQ(rig.sink.texts(), (std::vector<TextRecord>{{"a", 444, 243, 41}, {"b", 444, 273, 41}}));
    // The unit is read from the same string table on both sides, so the check does not depend on
    // its wording.
    EXPECT_EQ(number_with_unit(250, rig.strings), "250 " + language::added_text(rig.strings, 0x2046));
}

TEST(ClockTime, FiveCharactersInFixedPlaces) {
    struct Case {
        std::uint32_t hhmm, style;
        const char* shown;
        int face;
    };
    // Style 4 selects typeface 11, and styles 0 and 3 give 14. Minutes past 59 carry into the
    // hours: 9999 is 99 hours and 99 minutes, or 100:39, and only the first five of those six
    // characters are drawn.
    for (const Case c : {Case{930, 4, "09:30", 11}, Case{0, 3, "00:00", 14}, Case{2359, 0, "23:59", 14},
                         Case{1000, 3, "10:00", 14}, Case{9999, 3, "100:3", 14}}) {
        SCOPED_TRACE(c.hhmm);
        test::MenuDrawingRig rig;
        ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {11}));
        ASSERT_TRUE(draw_clock_time(rig.context, c.hhmm, c.style, 40));
        std::vector<TextRecord> expected;
        // Each character is a text of its own at a fixed x, so the width of one digit does not
        // move the next.
        for (std::size_t k = 0; k < 5; ++k) expected.push_back({std::string(1, c.shown[k]), clock_places[k], 40, c.face});
        EXPECT_EQ(rig.sink.texts(), expected);
    }
    EXPECT_EQ(clock_text(9999), "100:39");
}

TEST(StageFacts, TheTrackEntrysWordsAndTheDuration) {
    std::array<std::uint32_t, duration_count> durations{};
    for (std::size_t k = 0; k < durations.size(); ++k) durations[k] = 100 + static_cast<std::uint32_t>(k);
    Tables tables;
    tables.record({1, 3, 1}, 0, 9);
    for (std::uint32_t w = 0; w < 16; ++w) tables.entry_word(9, w, 1000 + w);
    // Word 2 is an index into the durations, so 36 gives 100 + 36 = 136 instead of the word
    // itself. Word 15 is read as a flag. The other words keep 1000 + w, so a fact taken from the
    // wrong word shows up by its value.
    tables.entry_word(9, 2, 36).entry_word(9, 15, 1);
    const Result<StageFacts> facts = stage_facts(tables.store, {1, 3, 1}, durations);
    ASSERT_TRUE(facts) << facts.error().text;
    EXPECT_EQ(*facts, (StageFacts{136, 1003, 1004, 1005, 1007, 1008, {1009, 1010, 1011, 1012}, 1013, 1014, true}));
    // Index 36 was the last that the table holds; 37 is the first one past it.
    tables.entry_word(9, 2, 37);
    EXPECT_EQ(error_of(stage_facts(tables.store, {1, 3, 1}, durations)).text, duration_past_table);

    // Track 36 is read wholly through the chain: its duration index is the word after region 2's,
    // the first of the fixed region 3.
    tables.record({0, 0, 0}, 0, 36);
    // The test does not set this word, so it is read back through the chain, and the expected
    // outcome, a duration or a refusal, follows from its value.
    const std::uint32_t index = records::stages_store::chain_word(tables.store, 3, 0);
    const Result<StageFacts> chained = stage_facts(tables.store, {0, 0, 0}, durations);
    if (index < duration_count) EXPECT_EQ(chained->duration, durations[index]);
    else EXPECT_EQ(error_of(chained).text, duration_past_table);
    tables.record({0, 0, 1}, 0, 0x3FFFFF0);
    EXPECT_EQ(error_of(stage_facts(tables.store, {0, 0, 1}, durations)).text, records::track_field_past);
    // A table's end word is refused before its pack id is looked at.
    tables.store.header.set_u32(4, pack + 1);
    EXPECT_EQ(error_of(stage_facts(tables.store, {1, 3, 7}, durations)).text, end_mark_as_record);
    EXPECT_EQ(error_of(stage_facts(tables.store, {1, 3, 1}, durations)).code, invalid_velmoro_header);
}

// Section 0 of a championship table: its title record, a heading row at 8:00, a stage of 12.34
// miles at 9:30, a stage without a length at 10:15, and the section's end.
Tables itinerary() {
    Tables tables;
    tables.championship_tags({});
    tables.record({0, 0, 0}, 5).field({0, 0, 0}, rf::name_string, 700);
    tables.record({0, 0, 1}, 1, 0, 0, 800);
    // Word 3 is the length in hundredths of a mile, so 1234 is shown as 12.34. The stage below
    // leaves that word unset and gets no length text.
    tables.record({0, 0, 2}, 0, 3, 1, 930).entry_word(3, 0, 903).entry_word(3, 3, 1234);
    tables.record({0, 0, 3}, 0, 4, 2, 1015).entry_word(4, 0, 904);
    tables.record({0, 0, 4}, 4);
    return tables;
}

std::vector<TextRecord> clock_records(const char* shown, std::int32_t y, int face) {
    std::vector<TextRecord> out;
    for (std::size_t k = 0; k < 5; ++k) out.push_back({std::string(1, shown[k]), clock_places[k], y, face});
    return out;
}

TEST(StageList, HeadingRowsStageRowsAndTheDrawWorkWords) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {11}));
    Tables tables = itinerary();
    std::optional<Error> slot;
    // The 9:30 stage is the current row here, so its texts use typeface 12 and its clock 11, where
    // the other rows use 15 and 14.
    ASSERT_TRUE(draw_stage_list(rig.context, tables.store, {700, {0, 0, 1}, 2, 0}, rig.menus->draw_work_store, slot));
    // The order is the drawing order: title, column headings at 209, then rows from 232 in steps
    // of 25. The row at 8:00 has a name and a clock but neither a number nor a length.
    std::vector<TextRecord> expected{{"T700", 747, 119, 48},  {"T1154", 186, 209, 15}, {"T1150", 266, 209, 15},
                                     {"T1152", 497, 209, 15}, {"T1151", 599, 209, 15}, {"T1144", 266, 232, 15}};
    const auto add = [&](const std::vector<TextRecord>& more) { expected.insert(expected.end(), more.begin(), more.end()); };
    add(clock_records("08:00", 232, 14));
    add({{"T903", 266, 257, 12}, {"12.34T1391", 497, 257, 12}, {"1", 186, 257, 12}});
    add(clock_records("09:30", 257, 11));
    add({{"T904", 266, 282, 15}, {"2", 186, 282, 15}});
    add(clock_records("10:15", 282, 14));
    EXPECT_EQ(rig.sink.texts(), expected);
    // Both words end one above their count. Three rows were drawn, which gives 4; two of them were
    // stages, which gives 3, as the heading row does not add to second_result.
    EXPECT_EQ(rig.menus->draw_work_store.read()->screen_result, 4u);
    EXPECT_EQ(rig.menus->draw_work_store.read()->second_result, 3u);
    EXPECT_FALSE(slot);
}

TEST(StageList, KilometresBadKindsAndTheTablesEnd) {
    {
        test::MenuDrawingRig rig;
        ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {11}));
        Tables tables = itinerary();
        std::optional<Error> slot;
        ASSERT_TRUE(draw_stage_list(rig.context, tables.store, {700, {0, 0, 2}, 0, 1}, rig.menus->draw_work_store, slot));
        // The texts are kept in a named vector so that begin and end below belong to the same
        // object. The last request value, 1, selects kilometres: 12.34 miles is 19.859 km, shown
        // as 19.86 with label 1392 instead of 1391.
        const std::vector<TextRecord> texts = rig.sink.texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), TextRecord{"19.86T1392", 497, 232, 15}), texts.end());
    }
    {
        test::MenuDrawingRig rig;
        Tables tables = itinerary();
        // Tag 2 is neither a stage, a heading row nor an end, so the list stops with a fatal
        // error. The two rows before it were already counted, which leaves screen_result at 3.
        tables.field({0, 0, 3}, rf::tag, 2);
        std::optional<Error> slot;
        const Error wrong = error_of(draw_stage_list(rig.context, tables.store, {700, {0, 0, 1}, 0, 0}, rig.menus->draw_work_store, slot));
        EXPECT_EQ(wrong.kind, ErrorKind::Fatal);
        EXPECT_EQ(wrong.code, invalid_stage_id);
        EXPECT_EQ(rig.menus->draw_work_store.read()->screen_result, 3u);
    }
    {
        // A stage table whose seventh record is a stage: the end word after it ends the list.
        test::MenuDrawingRig rig;
        ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {11}));
        Tables tables;
        tables.record({1, 4, 6}, 0, 2, 6, 1200);
        // This is the word straight after record 6 of table 4. The list moves on to it once the
        // stage is drawn, so it has to hold the end mark for the list to finish without an error.
        tables.store.stage_tables.set_u32(4 * records::stage_table_stride + records::stage_table_size, 0xFFFFFFFFu);
        std::optional<Error> slot;
        ASSERT_TRUE(draw_stage_list(rig.context, tables.store, {700, {1, 4, 6}, 1, 0}, rig.menus->draw_work_store, slot));
        // One stage was drawn, so the word is 2. Starting at the end word's index would be 7; the
        // request below starts at 8, which the index check refuses.
        EXPECT_EQ(rig.menus->draw_work_store.read()->second_result, 2u);
        // A first row past the table.
        EXPECT_EQ(error_of(draw_stage_list(rig.context, tables.store, {700, {1, 4, 8}, 1, 0}, rig.menus->draw_work_store, slot)).text,
                  record_index_past_end);
    }
}

}  // namespace stage_screen_parts_test
}  // namespace zelk::screens
