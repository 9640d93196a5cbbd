#include "dev_window/rivals_page.hpp"

#include <gtest/gtest.h>

#include "dev_window/dev_window.hpp"
#include "drive/owned_race.hpp"
#include "owners/owners.hpp"
#include "page_frame.hpp"
#include "zelk/base/strings/owner.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::dev_window {
namespace {

TEST(RivalsPage, TimesInMinutesSecondsAndHundredths) {
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {12345, "2:03.45"}, {0, "0:00.00"}, {6000, "1:00.00"}, {99, "0:00.99"}, {4294967295u, "715827:52.95"}};
    for (const auto& [t, text] : cases) EXPECT_EQ(hundredths_text(t), text) << t;
}

TEST(RivalsPage, TheNameEntryGivesTheTextId) {
    EXPECT_EQ(rival_name_id({0, 2, 0, 0, 0, 0, 0, 0}), 0x755784u + 64);
    EXPECT_EQ(rival_name_id({2, 3, 0, 0, 0, 0, 0, 0}), 0x755784u + 96) << "only bit 0 of the kind counts";
    EXPECT_EQ(rival_name_id({1, 9, 0, 0, 0xA5, 0x05, 0, 0}), 1445u);
}

TEST(RivalsPage, NameBytesAreLatin1) {
    EXPECT_EQ(latin1_to_utf8("Ren\xE9"), "Ren\xC3\xA9");
    EXPECT_EQ(latin1_to_utf8("\xFF"), "\xC3\xBF");
    EXPECT_EQ(latin1_to_utf8("plain"), "plain");
}

// Without a lexicon every name is empty and the log has one line for the whole run; the player
// names' ids are made texts, which have no place for them: empty without a line.
TEST(RivalsPage, WithoutALexiconTheCellsStayEmptyAndOneLineIsLogged) {
    test::ReportCatcher log;
    string_table::reset_failure_log_for_tests();
    strings::StringsOwner strings;
    const string_table::TextContext texts{strings};
    physics::SplitRanking rivals;
    rivals.field_names[0] = {0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(rival_name(texts, rivals.field_names[0]), "");
    EXPECT_TRUE(log.lines().empty());
    for (std::size_t i = 1; i < physics::field_size; ++i) {
        rivals.field_names[i] = physics::field_name(1445 + static_cast<std::uint32_t>(i));
        rivals.field_split_times[i] = 100 * static_cast<std::uint32_t>(i);
        rivals.field_stage_times[i] = 12345;
    }
    PageFrame page;
    ASSERT_TRUE(page.made());
    const std::string text = page.frame([&] { draw_rivals_page(rivals, texts); });
    page.frame([&] { draw_rivals_page(rivals, texts); });
    EXPECT_EQ(log.lines(), std::vector<std::string>{"strings::expand_entry: id=1446: no string table yet; nothing written"});
    EXPECT_NE(text.find("Time at the split"), std::string::npos) << text;
    EXPECT_NE(text.find("01"), std::string::npos) << text;
    EXPECT_NE(text.find("0:01.00"), std::string::npos) << text;
    EXPECT_NE(text.find("2:03.45"), std::string::npos) << text;
    string_table::reset_failure_log_for_tests();
}

// The page reads the race's own ranking record while the race lives; between races, and after a
// race is taken down, the field is empty.
TEST(RivalsPage, TheTableIsTheLivingRacesRanking) {
    EXPECT_EQ(shown_rivals().field_stage_times[0], 0u);
    Owners owners = owners::construct_owners();
    auto race = drive::owned_race(owners, [] {});
    race->split_ranking.field_stage_times[0] = 12345;
    EXPECT_EQ(&shown_rivals(), &race->split_ranking);
    race.reset();
    EXPECT_EQ(drive::living_race(), nullptr);
    EXPECT_EQ(shown_rivals().field_stage_times[0], 0u);
}

}  // namespace
}  // namespace zelk::dev_window
