// The championship table's sections as the event store reads them, and the stage lists' groups.
#include <gtest/gtest.h>

#include "game_data/event_store.hpp"
#include "records/stage_list.hpp"
#include "zelk/test/stage_tables.hpp"

namespace zelk {
namespace {

namespace tag = records::record_tag;

// Headers (tag 4) at records 2 and 5; tags 10 + i elsewhere, the table ending at record 9.
test::StageTablesBuilder two_sections() {
    test::StageTablesBuilder tables;
    tables.championship_tags({10, 11, tag::section_end, 13, 14, tag::section_end, 16, 17, 18, tag::table_end});
    return tables;
}

// Each list has seven rows, six slots and an end mark. Group 0 starts at the second list (slots 6
// to 11) and can run on into the third (slots 5 to 0); group 1 starts at the first and so has all
// 21 rows ahead of it. Group 0 with b = 12 is row 7 + 12 = 19, the third list's sixth row, which
// gives slot 0; b = 14 is row 21, past the last list.
TEST(StageLists, AGroupReadsItsChainOfLists) {
    struct Case {
        std::uint32_t group, b;
        std::int32_t slot;  // -1: refused with the text
        const char* refusal;
    };
    const Case cases[] = {
        {0, 0, 6, nullptr},
        {0, 7, 5, nullptr},
        {0, 12, 0, nullptr},
        {0, 6, -1, "a stage list's end mark read as a table"},
        {0, 13, -1, "a stage list's end mark read as a table"},
        {0, 14, -1, "a stage list read past the lists"},
        {1, 7, 6, nullptr},
        {1, 20, -1, "a stage list's end mark read as a table"},
        {1, 21, -1, "a stage list read past the lists"},
        {4, 0, -1, "a stage group past the four"},
    };
    for (const Case& c : cases) {
        const auto entry = records::stage_list_entry(c.group, c.b);
        if (c.slot < 0) {
            EXPECT_EQ(entry.error(), Error::bad_input(c.refusal)) << c.group << " " << c.b;
        } else {
            ASSERT_TRUE(entry.ok()) << c.group << " " << c.b;
            EXPECT_EQ(entry->kind, records::stage_table_kind);
            EXPECT_EQ(entry->slot, static_cast<std::uint32_t>(c.slot)) << c.group << " " << c.b;
        }
    }
}

// With n = 0 the offset comes back as it is, so even 66, the index of the table's end word,
// passes. Otherwise the result is the nth header's record + 1 + the offset: offset 2 with n = 2
// gives 5 + 1 + 2 = 8.
TEST(SectionRecords, ASectionsRecordLiesAfterItsHeader) {
    const auto tables = two_sections();
    EXPECT_EQ(*event_store::find_section_record(tables.store, 3, 0), 3);
    EXPECT_EQ(*event_store::find_section_record(tables.store, 0, 1), 3);
    EXPECT_EQ(*event_store::find_section_record(tables.store, 0, 2), 6);
    EXPECT_EQ(*event_store::find_section_record(tables.store, 2, 2), 8);
    EXPECT_EQ(*event_store::find_section_record(tables.store, 66, 0), 66);
}

TEST(SectionRecords, EachRefusalOfTheSearch) {
    const auto tables = two_sections();
    // No record ends the table and the end word is no end: the bytes run out first.
    test::StageTablesBuilder endless;
    endless.championship_tags({7}, 7);
    struct Case {
        const records::StagesStore& store;
        std::int32_t offset;
        std::uint32_t n;
        const char* refusal;
    };
    // The bounds apply to the finished index, not to the offset alone: -7 after the second header
    // is 5 + 1 - 7 = -1, and 61 is 5 + 1 + 61 = 67, one more than the 66 that passes.
    const Case cases[] = {
        {tables.store, 0, 3, "no such section in the record table"},
        {endless.store, 0, 1, "a record past the record table"},
        {tables.store, -1, 0, "a record index before its table"},
        {tables.store, -7, 2, "a record index before its table"},
        {tables.store, 67, 0, "a record index past its table's end"},
        {tables.store, 61, 2, "a record index past its table's end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(event_store::find_section_record(c.store, c.offset, c.n).error(), Error::bad_input(c.refusal))
            << c.refusal << " " << c.offset;
}

// Sections count from 0, so two headers make three sections. A missing one is reported here with
// its own text, not with the search's "no such section in the record table".
TEST(SectionRecords, TheCurrentSectionMustExist) {
    const auto tables = two_sections();
    EXPECT_EQ(*event_store::current_section(tables.store, 2, 1), 7);
    EXPECT_EQ(event_store::current_section(tables.store, 3, 0).error(),
              Error::bad_input("a section past the record table"));
    EXPECT_TRUE(event_store::record_for_menu(tables.store, 0));
    EXPECT_TRUE(event_store::record_for_menu(tables.store, 2));
    EXPECT_FALSE(event_store::record_for_menu(tables.store, 3));
}

TEST(SectionRecords, TheRecordAfterTheCurrentOneIsReadThroughTheChain) {
    auto tables = two_sections();
    // Record -1 of a section reads the tag just after its header.
    EXPECT_EQ(*event_store::current_record(tables.store, 1, -1), 13);
    // The index is the section's header + 2 + the record: 5 + 2 + 0 = 7, whose tag is 17. Section
    // 0 has no header and counts as if one stood at record -1, which gives record 1 and tag 11.
    EXPECT_EQ(*event_store::current_record(tables.store, 2, 0), 17);
    EXPECT_EQ(*event_store::current_record(tables.store, 0, 0), 11);
    // Past the championship table the read goes on into its end word and the stage tables.
    tables.store.championship_end.set_u32(0, 0xABCD);
    EXPECT_EQ(*event_store::current_record(tables.store, 2, 59), 0xABCD);  // record 5 + 2 + 59 = 66
    const Error past = Error::bad_input("a record past the table");
    EXPECT_EQ(event_store::current_record(tables.store, 64, 0).error(), past);
    // This would be record 2 + 2 + 63 = 67, one past the end word's 66.
    EXPECT_EQ(event_store::current_record(tables.store, 1, 63).error(), past);
    EXPECT_EQ(event_store::current_record(tables.store, 3, 0).error(), past) << "no third header";
}

}  // namespace
}  // namespace zelk
