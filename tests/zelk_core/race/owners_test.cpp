/*
 * Checks the accessors of the race owners' cells against a freshly built session: what they store,
 * what they refuse, and which function a borrow conflict names. Most tests write raw words through
 * one path and read them back through another, so that an accessor is not checked only against
 * itself. The cells count their borrows at run time, so a guard must go out of scope before the
 * next conflicting access unless the conflict is what is being tested. Conflicts surface as Panic
 * exceptions, which stop_of turns into comparable text.
 */
#include "zelk/core/race/owners.hpp"

#include <gtest/gtest.h>

#include <string>

#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

// The message and the function named by the panic of a step ("" when none).
struct Stop {
    std::string message;
    std::string function;
};
// Only Panic is caught, so any other exception still fails the test. The text is copied out before
// the exception object goes away.
template <typename F>
Stop stop_of(F&& step) {
    try {
        step();
    } catch (const Panic& p) {
        return {p.message(), p.where().function_name()};
    }
    return {};
}

class RaceOwners : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    test::ReportCatcher reports;
};

TEST_F(RaceOwners, TheRaceSettingsWordKeepsItsThreeVariants) {
    for (std::uint32_t value : {7u, 1u, 0u, 0xFFFFFFFFu, 2u}) {
        race::state_store::set_race_settings(*session, value);
        EXPECT_EQ(race::state_store::race_settings(*session), value);
    }
    race::state_store::set_race_settings(*session, 1);
    // Reading the raw word pins the stored form. The getter and setter alone could agree on a
    // wrong one.
    EXPECT_EQ(session->race.state.read()->u32(race::state_cell::race_settings_tag), 1u);
}

TEST_F(RaceOwners, OptionBytesFollowTheViewCount) {
    // The temporary guard ends with this statement. Held any longer, it would stop resolve_option,
    // which borrows the same cell.
    session->race.view.write()->set_u32(race::view_cell::race_option, 2);
    struct Case {
        std::uint8_t option;
        bool more_than_two;
        std::uint32_t setting;
    };
    // Only option 3 depends on the view count here: 1 without the flag, 3 with it. Option 4 gives
    // 2 either way, the race option stored above.
    const Case cases[] = {{3, false, 1}, {3, true, 3}, {2, false, 0}, {4, false, 2}, {4, true, 2}, {0, true, 0}};
    for (const Case& c : cases) {
        session->race.more_than_two_views = c.more_than_two;
        EXPECT_EQ(race::resolve_option(c.option, *session), c.setting) << int(c.option);
    }
}

TEST_F(RaceOwners, ConflictsStopNamingTheAccessor) {
    {
        auto writer = race::owner_shared::race_view::write(*session);
        Stop stop = stop_of([&] { (void)race::resolve_option(4, *session); });
        EXPECT_EQ(stop.message, "already mutably borrowed");
        EXPECT_NE(stop.function.find("resolve_option"), std::string::npos) << stop.function;
    }
    {
        // A reader is enough to stop a setter, since writing needs the cell alone. The message
        // then differs from the one a held writer causes.
        auto reader = race::state_store::cell::read(*session);
        Stop stop = stop_of([&] { race::state_store::set_race_settings(*session, 3); });
        EXPECT_EQ(stop.message, "already borrowed");
        EXPECT_NE(stop.function.find("set_race_settings"), std::string::npos) << stop.function;
    }
    // The borrow comes back when the action of with_mut stops.
    EXPECT_THROW(race::state_store::with_mut(
                     *session, [](race::StateRecord&, int) -> int { throw Panic("stop", {}); }, 0),
                 Panic);
    // A borrow left behind by the exception would make every later write of this cell panic.
    EXPECT_EQ(session->race.state.flag(), 0);
}

TEST_F(RaceOwners, ErrorRecordsEndAtTheLast) {
    {
        auto list = session->error_list.write();
        // Records are 32 bytes long, so the last of the 256 starts at byte 8160.
        std::size_t at = 255 * 32;
        list->set_u32(at, 9);
        list->set_f32(at + 4, 1.5f);
        list->store<double>(at + 8, -2.25);
        list->set_u32(at + 16, 11);
        // The low byte of 0x100 is zero, so a test of that byte alone would report the record as
        // not set.
        list->set_u32(at + 28, 0x100);
    }
    auto entry = race::error_list_store::entry(*session, 255);
    EXPECT_EQ(entry.first, 9u);
    EXPECT_EQ(entry.second, 1.5f);
    EXPECT_EQ(entry.third, -2.25);
    EXPECT_EQ(entry.fourth, 11u);
    EXPECT_TRUE(entry.set);
    EXPECT_FALSE(race::error_list_store::entry(*session, 0).set);
    // 256 is the first number past the end. 0x08000000 * 32 is 2^32, which wraps to 0 in 32 bits
    // and would pass for record 0 if only the byte offset were checked.
    for (std::uint32_t n : {256u, 0x08000000u, 0xFFFFFFFFu})
        EXPECT_EQ(stop_of([&] { (void)race::error_list_store::entry(*session, n); }).message,
                  "an error record past the 256");
}

TEST_F(RaceOwners, CarLightsReachTheModelsButNotAWorkersCopy) {
    {
        auto course = race::owner_course::course::write(*session);
        // Every word gets its own number, so a light copied to the wrong model or shifted by a
        // word shows. Model 33 covers 2188 to 2223.
        for (std::size_t w = 0; w < 34 * 36; ++w) course->set_u32(w * 4, 1000 + static_cast<std::uint32_t>(w));
    }
    // The share is taken before the lights are set and must keep the old zeros, so the setter may
    // not write into the image the two have in common.
    auto worker = session::share(session->car_models);
    race::owner_course::set_car_lights(*session);
    auto models = session::read(session->car_models);
    for (std::size_t m : {0u, 33u}) {
        std::size_t light = m * blocks::car_model_size + blocks::car_model_row_size;
        EXPECT_EQ(models->u32(light), 1000 + m * 36);
        EXPECT_EQ(models->u32(light + 35 * 4), 1000 + m * 36 + 35);
        EXPECT_EQ(worker.image().u32(light), 0u);
    }
}

TEST_F(RaceOwners, ViewRecordsFollowTheViewMarks) {
    {
        auto record = race::owner_views::car_view_record(*session, 5);
        ASSERT_TRUE(record.ok());
        EXPECT_EQ(record->car(), 5u);
        record->record().set_u32(0, 77);
    }
    // The record's guard ended with the block above, which lets this read through.
    EXPECT_EQ(session->car_records.read()->u32(5 * car_record_size), 77u);
    EXPECT_EQ(race::owner_views::car_view_record(*session, 8).error().text, "a car record past the eight");
    // A number out of range comes back as an error, while a valid car whose records are already
    // borrowed panics.
    auto held = session->car_records.read();
    EXPECT_EQ(stop_of([&] { (void)race::owner_views::car_view_record(*session, 1); }).message, "already borrowed");
}

}  // namespace
}  // namespace zelk
