// The stage's spoken name when a stage is viewed: the current record's track picks its key from
// the menus' stage speech (tracks past the entries from its further sources), the key its speech
// row's stream; what plays, what is refused and what is marked as started.
#include "menu/stage_choice/stage_view_steps.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "owners/access.hpp"
#include "sound/car_stream.hpp"

namespace zelk::test {
namespace {

class StageSpeech : public ::testing::Test {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    std::vector<std::pair<std::uint32_t, std::int32_t>> played;

    void SetUp() override { owners->screens->champ_store.write()->event_mode = menu::stage_speech_event_mode; }
    // The current record (section 0, record 0) on `track`.
    void set_track(std::uint32_t track) {
        system::owner::write(owners->system->stage_tables, [&](records::StagesStore& s) {
            records::stages_store::set_field(*records::stages_store::record_mut(s, {0, 0, 0}),
                                             records::record_field::track, track);
        });
    }
    Status view() {
        return menu::stage_view_steps(*owners, [this](std::uint32_t stream, std::int32_t volume) {
            played.emplace_back(stream, volume);
        });
    }
    std::uint32_t started_key() { return owners->screens->stage_speech.read()->started_key; }
};

TEST_F(StageSpeech, ATrackSpeaksItsRowsStreamAtTheSpeechVolume) {
    set_track(7);
    ASSERT_TRUE(view().ok());
    const std::uint32_t key = 0x1048 + 4 * 7 + 1;  // stage row 7's announced name
    EXPECT_EQ(started_key(), key);
    EXPECT_EQ(owners->screens->stage_speech.read()->started, 1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, sound::speech_name_key(key - 0x1000));
    EXPECT_EQ(played[0].second, 64);
}

TEST_F(StageSpeech, KeysAndTracksOffTheTablesAreRefusedOrPlayNothing) {
    {
        auto speech = owners->screens->stage_speech.write();
        speech->keys[1] = 0x0FFF;
        speech->keys[2] = 0x10D8;
        speech->keys[3] = 0;
        speech->further[0][4] = 0x1047;  // track 40: the last word of the car rows, none
        speech->further[3][6] = 0x1048 + 4 * 2;  // track 63: a stage row's first word
    }
    struct Case {
        std::uint32_t track;
        std::optional<std::string> refusal;
        std::size_t plays;
    } cases[] = {
        {1, std::string(sound::key_below_rows), 0},
        {2, std::string(sound::entry_past_rows), 0},
        {3, std::string(menu::null_stage_speech), 0},
        {40, std::nullopt, 0},
        {41, std::string(menu::null_stage_speech), 0},
        {63, std::nullopt, 1},
        {64, std::string(menu::stage_speech_past), 0},
        {0x80000000u, std::string(menu::stage_speech_past), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        played.clear();
        set_track(c.track);
        const Status viewed = view();
        EXPECT_EQ(viewed.ok(), !c.refusal);
        if (c.refusal && !viewed.ok()) {
            EXPECT_EQ(viewed.error().text, *c.refusal);
        }
        EXPECT_EQ(played.size(), c.plays);
    }
    EXPECT_EQ(started_key(), 0x1048u + 4 * 2) << "the last key read is marked as started";
}

TEST_F(StageSpeech, OnlyEventModeTwoSpeaksAndTheSectionMustExist) {
    set_track(5);
    owners->screens->champ_store.write()->event_mode = 3;
    ASSERT_TRUE(view().ok());
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(started_key(), 0u);
    system::owner::write(owners->screens->events, [](EventStore& e) { e.section = 7; });
    EXPECT_EQ(view().error().text, "a section past the record table");
}

}  // namespace
}  // namespace zelk::test
