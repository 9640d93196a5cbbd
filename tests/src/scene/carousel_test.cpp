/*
 * Checks how set_up_carousel turns a kind byte and a list argument into a carousel record, some
 * drawing words and a last index. The kind must be in the record before the call, which then
 * writes the count, entries, items and placement for it. Kinds 11, 13 and 14 fill from a car list:
 * choose_list picks it, handles are read up to 0xFFFFFFFF, and a handle's description gives a car
 * kind and then an object. The fixture answers those steps with lambdas over a vector, while the
 * last two tests build the reader from a PlayersOwner.
 */
#include "scene/loading/carousel.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "owners/owners.hpp"
#include "scene/loading/car_list_reader.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {
namespace {

// A car list of the given handles (ended by -1 unless told not to), the car kind of description
// n being n + 1 and the object of kind k being 500 + k.
class Carousel : public ::testing::Test {
  protected:
    // The lambdas capture the fixture, so a test can change list or choose_result after SetUp and
    // the next call sees it.
    void SetUp() override {
        cars.choose_list = [this](std::int8_t list, bool second) -> Status {
            chosen.push_back({list, second});
            return choose_result;
        };
        cars.next_entry = [this](std::uint64_t i) -> Result<std::uint32_t> {
            // A list with no end mark runs into the error below instead of reading past the
            // vector.
            if (i < list.size()) return list[i];
            return Error::bad_input(std::string(entry_of_car_list));
        };
        cars.look_up_entry = [this](std::uint32_t value) -> Result<std::uint32_t> {
            if (value == 0xCA000003) return value;
            return Error::bad_input("not in the tables");
        };
        cars.car_kind_of = [](std::uint32_t n) { return n + 1; };
        // Description n ends as entry 501 + n: handle 0xCA000021 is description 33, kind 34, entry
        // 534.
        cars.object_of_kind = [](std::uint32_t k) { return 500 + k; };
    }
    Status set_up(std::uint8_t kind, std::int8_t argument = -1) {
        carousel.write()->kind = kind;
        return set_up_carousel(context, argument);
    }
    CarouselRecord record() { return *carousel.read(); }
    std::uint32_t draw_word(std::size_t w) { return plain->read<race::PlainCell::Drawing>()->u32(4 * w); }

    InlineSection<CarouselRecord> carousel;
    std::unique_ptr<race::PlainSlot> plain = std::make_unique<race::PlainSlot>();
    CarListReader cars;
    std::int32_t last_index = 99;
    // The context is built from the members above it, so it has to stay declared after them.
    CarouselContext context{carousel, *plain, cars, last_index};
    std::vector<std::uint32_t> list{0xCA000000, 0xCA000021, 0xFFFFFFFF};
    std::vector<std::pair<std::int8_t, bool>> chosen;
    Status choose_result = ok();
};

TEST_F(Carousel, KindProgramsWriteTheirItemsEntriesAndPlacement) {
    ASSERT_TRUE(set_up(16).ok());
    CarouselRecord r = record();
    EXPECT_EQ(r.count, 5u);
    EXPECT_EQ(r.entries[1], 618u);
    EXPECT_EQ(r.entries[2], 618u) << "duplicates stay";
    EXPECT_EQ(r.items[0], 1);
    EXPECT_EQ(r.items[3], 5);
    EXPECT_EQ(r.items[4], -1);
    EXPECT_EQ(r.placement, (std::array<std::int32_t, 4>{144832, -49152, 162048, 131072}));
    EXPECT_EQ(draw_word(13), 16u);

    // Nonzero values are put in first so that the clearing by kind 19 can be seen.
    carousel.write()->further = {7, 8};
    carousel.write()->cleared_byte = 1;
    ASSERT_TRUE(set_up(19).ok());
    r = record();
    EXPECT_EQ(r.count, 5u);
    EXPECT_EQ(r.entries[6], 639u) << "written past the count";
    EXPECT_EQ(r.further, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(r.cleared_byte, 0);

    ASSERT_TRUE(set_up(1).ok());
    EXPECT_EQ(draw_word(13), 14u);
    EXPECT_EQ(record().placement[0], 120000);
    EXPECT_EQ(record().items[5], -1) << "kind 16's items cleared first";
}

TEST_F(Carousel, CarKindsFillFromTheListAndEndWithTheCarTail) {
    ASSERT_TRUE(set_up(13, 3).ok());
    CarouselRecord r = record();
    EXPECT_EQ(chosen, (std::vector<std::pair<std::int8_t, bool>>{{3, false}}));
    EXPECT_EQ(r.list_kind, 3);
    EXPECT_EQ(r.count, 2u);
    EXPECT_EQ(r.entries[0], 501u);
    EXPECT_EQ(r.entries[1], 534u);
    // The last index is the count less one, so an empty list gives -1 and not 0.
    EXPECT_EQ(last_index, 1);
    EXPECT_EQ(r.placement, (std::array<std::int32_t, 4>{224192, -49152, 389120, 131072}));
    EXPECT_EQ(draw_word(13), 12u);
    EXPECT_EQ(draw_word(15), 4351u);
    EXPECT_EQ(draw_word(11), static_cast<std::uint32_t>(-106496));

    list = {0xFFFFFFFF};
    ASSERT_TRUE(set_up(11, -1).ok());
    EXPECT_EQ(record().count, 0u);
    EXPECT_EQ(last_index, -1);
    EXPECT_EQ(draw_word(13), 15u);

    // Kind 12 gets its six entries although the list is empty, so they don't come from it.
    ASSERT_TRUE(set_up(12, -1).ok());
    EXPECT_EQ(record().count, 6u);
    EXPECT_EQ(record().entries[5], 445u);
    EXPECT_EQ(last_index, 5);
}

TEST_F(Carousel, ASingleEntryListOfTheSecondFormIsLookedUpDirectly) {
    list = {0xCA000003, 0xFFFFFFFF};
    ASSERT_TRUE(set_up(14, 2).ok());
    EXPECT_EQ(chosen.back(), (std::pair<std::int8_t, bool>{2, true}));
    EXPECT_EQ(record().entries[0], 504u);
    list = {0xCA000004, 0xFFFFFFFF};
    // The look-up's own text does not reach the caller; the failure is reported as a bad list
    // entry.
    EXPECT_EQ(set_up(14, 2).error().text, entry_of_car_list);
}

TEST_F(Carousel, RefusalsKeepTheEntriesWrittenBefore) {
    struct Case {
        std::uint8_t kind;
        std::int8_t argument;
        std::vector<std::uint32_t> list;
        std::string_view want;
    };
    // Kinds 13 and 14 need a list number, so -1 is refused. 0xCB000001 has the wrong leading byte
    // and 0xCA000022 is description 34, one past the last. The last case has no end mark.
    const Case cases[] = {
        {13, -1, {0xFFFFFFFF}, no_car_list},
        {14, -1, {0xFFFFFFFF}, no_car_list},
        {22, 0, {0xFFFFFFFF}, menu_without_list},
        {13, 0, {0xCA000000, 0xCB000001, 0xFFFFFFFF}, bad_car_handle},
        {13, 0, {0xCA000000, 0xCA000022, 0xFFFFFFFF}, bad_car_handle},
        {13, 0, {0xCA000000, 0xCA000000}, entry_of_car_list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        list = c.list;
        carousel.write()->entries[0] = 1;
        const Status result = set_up(c.kind, c.argument);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().text, c.want);
        if (c.list.size() > 1) {
            // The first handle was good and its entry replaced the 1 before the second was
            // refused; nothing is rolled back.
            EXPECT_EQ(record().entries[0], 501u);
        }
    }
    cars.car_kind_of = [](std::uint32_t) { return 35u; };
    list = {0xCA000000, 0xFFFFFFFF};
    EXPECT_EQ(set_up(11).error().text, car_past_kinds);
    // car_kind_of still gives 35 here, so the list is chosen before an entry is converted.
    choose_result = Error::bad_input("no such list");
    EXPECT_EQ(set_up(11).error().text, "no such list");
}

TEST(CarListReader, FillsTheCarouselFromThePlayersListsAndDescriptions) {
    auto players = std::make_unique<PlayersOwner>();
    {
        auto list = players->car_lists->store_lists[2].write();  // where list kind 0 starts
        (*list)[0] = 0xCA000002;
        (*list)[1] = 0xCA000005;
    }
    const std::uint32_t numbers[] = {6, 33};  // descriptions 2 and 5 describe car kinds 6 and 33
    std::memcpy(players->cars[2].data(), &numbers[0], 4);
    std::memcpy(players->cars[5].data(), &numbers[1], 4);
    CarListReader cars = car_list_reader(*players);

    InlineSection<CarouselRecord> carousel;
    auto plain = std::make_unique<race::PlainSlot>();
    std::int32_t last_index = 99;
    CarouselContext context{carousel, *plain, cars, last_index};
    carousel.write()->kind = 13;
    ASSERT_TRUE(set_up_carousel(context, 0).ok());
    const CarouselRecord r = *carousel.read();
    EXPECT_EQ(r.count, 2u);
    EXPECT_EQ(last_index, 1);
    EXPECT_EQ(r.entries[0], 451u) << "car model 6's object";
    EXPECT_EQ(r.entries[1], static_cast<std::uint32_t>(race::car_models::value(1, 33)));
    // Lists are numbered 0 to 6, so 7 is the first refused.
    EXPECT_EQ(cars.choose_list(7, false).error().text, "a list of cars past the seven");
}

TEST(CarListReader, TheFirstFormChecksTheWholeListBeforeTheCarouselTakesIt) {
    auto players = std::make_unique<PlayersOwner>();
    const std::uint32_t number = 6;
    std::memcpy(players->cars[2].data(), &number, 4);
    CarListReader cars = car_list_reader(*players);
    InlineSection<CarouselRecord> carousel;
    auto plain = std::make_unique<race::PlainSlot>();
    std::int32_t last_index = 99;
    CarouselContext context{carousel, *plain, cars, last_index};
    // A hole in list kind 0 (store list 2), then a car number past the table, each refused.
    const std::pair<std::uint32_t, const char*> cases[] = {{0, "a car that is not there"},
                                                           {1024, "a car's number past the table"}};
    // The number serves twice: 0 puts a hole in the list, while 1,024 keeps a good handle there
    // and goes into description 3 as the car's number.
    for (auto [second, text] : cases) {
        {
            auto list = players->car_lists->store_lists[2].write();
            (*list)[0] = 0xCA000002;
            (*list)[1] = second == 0 ? 0 : 0xCA000003;
            (*list)[2] = 0xFFFFFFFF;
        }
        std::memcpy(players->cars[3].data(), &second, 4);
        carousel.write()->kind = 13;
        const Status set_up = set_up_carousel(context, 0);
        ASSERT_FALSE(set_up.ok()) << text;
        EXPECT_EQ(set_up.error().text, text);
        // The first car is good, but the whole list is checked first, so even it is not taken.
        // With the fixture's lambdas the good first entry stayed.
        EXPECT_EQ(carousel.read()->count, 0u) << "no car was taken";
    }
}

}  // namespace
}  // namespace zelk::scene
