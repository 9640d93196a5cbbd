// The carousel's and titles' steps: the eased turn frame by frame, the car caption's refusal, the
// pictures forgotten, the gearing title, the slide show's title and the "player n" line.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/steps/carousel_steps.hpp"
#include "screens/steps/title_steps.hpp"
#include "zelk/test/lexicon_room.hpp"

namespace zelk::screens {
namespace carousel_steps_test {

struct Turn {
    std::uint32_t count, index, phase, last_time;
    std::uint8_t state;
};

menu::CarouselStore turned(const Turn& t, std::uint32_t now) {
    menu::CarouselStore c;
    c.record.count = t.count;
    c.record.further = {static_cast<std::int32_t>(t.index), static_cast<std::int32_t>(t.phase)};
    c.last_time = t.last_time;
    c.state = t.state;
    step_carousel(c, now);
    return c;
}

std::uint32_t phase_of(const menu::CarouselStore& c) {
    return static_cast<std::uint32_t>(c.record.further[scene::carousel_motion]);
}
std::uint32_t index_of(const menu::CarouselStore& c) {
    return static_cast<std::uint32_t>(c.record.further[scene::carousel_position]);
}

TEST(CarouselTurn, EasedFrameByFrame) {
    const menu::CarouselStore back_in_time = turned({5, 1, 0, 1000, 0}, 400);
    EXPECT_EQ(back_in_time.elapsed, 100u) << "a time gone back counts 100 ms";
    EXPECT_EQ(back_in_time.last_time, 400u);
    EXPECT_EQ(phase_of(back_in_time), 0u) << "state 0 only records the time";
    EXPECT_EQ(index_of(back_in_time), 1u);

    const menu::CarouselStore on = turned({5, 1, 0, 1000, 3}, 1100);
    EXPECT_EQ(phase_of(on), 335'544'320u);
    EXPECT_EQ(on.state, 1);
    EXPECT_EQ(on.elapsed, 100u);

    const menu::CarouselStore crossed = turned({5, 4, 0xFFFFFF00u, 1000, 1}, 1050);
    EXPECT_EQ(index_of(crossed), 0u);
    EXPECT_EQ(phase_of(crossed), 0u);
    EXPECT_EQ(crossed.state, 0);
    const menu::CarouselStore next = turned({5, 2, 0xFFFFFF00u, 1000, 1}, 1050);
    EXPECT_EQ(index_of(next), 3u);

    const menu::CarouselStore back = turned({5, 3, 1000, 1000, 2}, 1020);
    EXPECT_EQ(phase_of(back), 0u);
    EXPECT_EQ(back.state, 0);
    EXPECT_EQ(index_of(back), 3u) << "turning back keeps the index";
    const menu::CarouselStore partly_back = turned({5, 3, 0x80000000u, 1000, 2}, 1020);
    EXPECT_EQ(phase_of(partly_back), 0x80000000u - (0x10000000u + (1u << 26)));
    EXPECT_EQ(partly_back.state, 2);
}

struct StepsRig {
    StepsRig() {
        owners.screens = menu::build_menu_owner();
        EXPECT_TRUE(string_table::write_lexicon_room(owners.language->strings, test::numbered_lexicon(1000)));
        string_table::publish_lexicon(owners.language->strings);
    }
    std::string buffer(PlainBuffer<256>& b) { return std::string(reinterpret_cast<const char*>(b.read()->data())); }
    void set_player(std::uint32_t player) {
        system::owner::write(owners.screens->events, [&](EventStore& e) { e.current_player = player; });
    }
    Owners& owners = shared();
    static Owners& shared() {
        static Owners& built = build_owners();
        return built;
    }
};

TEST(CarouselSteps, GearingTitleAndPlayerLines) {
    StepsRig rig;
    rig.set_player(1);
    system::owner::write(rig.owners.players->players[1],
                         [](PlayerRecord& r) { r.set_u32(player_field::gearing, 2); });
    ASSERT_TRUE(set_gearing_title_step(rig.owners));
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.title), "T545");
    EXPECT_EQ(rig.owners.screens->flow_store.read()->gearing_shown, 2u);
    ASSERT_TRUE(set_player_number_text_step(rig.owners));
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.number_text), "T402 T368");
    ASSERT_TRUE(set_slideshow_title_step(rig.owners));
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.title), "T829");

    rig.set_player(4);
    const Status past = set_gearing_title_step(rig.owners);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, current_player_past_four);
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.title), "T829") << "the title stays";
}

TEST(CarouselSteps, CarCaptionRefusalAndForgottenPictures) {
    StepsRig rig;
    const Status caption = set_car_caption_step(rig.owners);
    ASSERT_FALSE(caption.ok());
    EXPECT_EQ(caption.error().text, "no carousel records, or an entry past them");
    system::owner::write(rig.owners.screens->events, [](EventStore& e) { e.carousel.picture_slots = {3, 4, 5, 6}; });
    ASSERT_TRUE(opcode_steps()[74](rig.owners));
    system::owner::read(rig.owners.screens->events, [](const EventStore& e) {
        EXPECT_EQ(e.carousel.picture_slots, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
    });
    EXPECT_EQ(opcode_steps()[8], &step_carousel_step);
}

}  // namespace carousel_steps_test
}  // namespace zelk::screens
