/*
 * Builds a fresh session and reaches its blocks through the field tables: rows and settings are
 * looked up by name, then read or written through a context. The tests pin the starting values,
 * the way a tag and a value fold into a single word, and what happens to a block's borrow flag and
 * its sharing. Most blocks carry such a flag, so a guard has to end before a conflicting access to
 * the same block begins; the tests use inner braces or single statements for that. Conflicts show
 * up as panics, whose text is compared.
 */
#include "zelk/base/memory/session_fields.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "panic_text.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk {
namespace {

using namespace fields;

// The contexts keep references to the members above them, so those must stay declared first:
// members are initialised in declaration order. Because the watch context holds addresses, a test
// can change paused, sorted or video_cars and see the new value at its next read.
class SessionFields : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    GuardedSlot<SteeringShare> steering;
    std::uint32_t paused = 0;
    InlineSection<VideoCars> video_cars;
    std::uint32_t sorted = 0;
    WatchContext watch{*session, &paused, {&video_cars, &sorted}, nullptr};
    SettingsContext settings{*session, steering};

    // A missing key fails the test but still returns 0, so a loop over many keys goes on and names
    // the others that fail. The car is a zero-based index and part of the lookup, not just a
    // label.
    std::uint32_t row(std::string_view key, std::uint8_t car = 0) {
        const SessionField* field = find_row(key, car);
        EXPECT_NE(field, nullptr) << key;
        return field ? read_row(*field, watch) : 0;
    }
    const SessionField& setting(std::string_view name) {
        const SessionField* field = find_setting(name);
        EXPECT_NE(field, nullptr) << name;
        return *field;
    }
};

TEST_F(SessionFields, AFreshSessionReadsEachFieldsInitialValue) {
    struct Case {
        std::string_view key;
        std::uint8_t car;
        std::uint32_t value;
    };
    // Rows come back as raw 32-bit words, so float fields are compared by bit pattern: 0x3F800000
    // is 1.0 and 0x41000000 is 8.0.
    const Case cases[] = {
        {"tyret 1", 0, 0},   // tag 1, value 0
        {"car1.TLF", 0, 0},  // out: tag 2, value 0
        {"set h 1", 1, 128},
        {"set s 1", 0, 64},
        {"cpleft", 1, 0xFFFFFFFFu},
        {"s1.sgrip", 0, 0x3F800000u},
        {"s3.bgrip", 0, 0x3FD9999Au},  // 1.0, 1.7
        {"sa.bgrip", 0, 0x3FD9999Au},
        {"levddist", 0, 6},
        {"skidamtt", 0, 0x41000000u},  // 8.0
        {"cpartsal", 0, 0},
        {"c5blposi", 4, 0},
        {"car1driv", 0, 0},
        {"trackdis", 0, 0},
        {"rep mode", 0, 0},
        {"pols", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(row(c.key, c.car), c.value) << c.key;
    EXPECT_EQ(get_setting(setting("patchgravity"), settings), 100u);
    EXPECT_EQ(get_setting(setting("patchmaxdrawdistance"), settings), 12u);
    EXPECT_EQ(get_setting(setting("fizpatch"), settings), 0u);
    EXPECT_EQ(get_setting(setting("noautoneutral"), settings), 0u);
    // Reading built every block it touched and left every flag free.
    EXPECT_TRUE(session->car_blocks.built());
    // A read has to give its borrow back when it returns. A count left behind here would make a
    // later write to the same block panic with "already borrowed".
    EXPECT_EQ(session->car_blocks.flag(), 0);
    EXPECT_EQ(session->physics_record.flag(), 0);
    EXPECT_EQ(session->overlay.flag(), 0);
}

TEST_F(SessionFields, EveryEntryReadsInsideItsRecordAndNoEntryIsRepeated) {
    // An entry's identity is its key, cell, car and offset together, so a key may recur for
    // another car. Entries with an empty key are exempt from the check.
    std::set<std::tuple<std::string_view, int, int, std::uint32_t>> seen;
    std::size_t car_readers = 0;
    for (const auto& field : session_fields()) {
        // The values are dropped; what matters is that the read of each such entry completes on a
        // fresh session.
        if (field.use == FieldUse::Row || field.use == FieldUse::Credits) (void)read_row(field, watch);
        if (field.use == FieldUse::Setting) (void)get_setting(field, settings);
        if (field.cell == FieldCell::CarBlocks) {
            EXPECT_LT(field.car, 8);
            // Offsets count from the start of one car's part, so the field's end, one byte or four
            // bytes on, may equal the part's size but not pass it.
            EXPECT_LE(field.shape.offset + (field.shape.width == FieldWidth::Byte ? 1 : 4), blocks::car_size);
            ++car_readers;
        }
        EXPECT_TRUE(
            seen.insert({field.key, static_cast<int>(field.cell), field.car, field.shape.offset}).second ||
            field.key.empty())
            << field.key;
    }
    EXPECT_GT(car_readers, 390u);
    // The same key is found for car 3 and not for car 0, and a row's key is not found among the
    // settings.
    EXPECT_EQ(find_row("car4driv", 3)->shape.offset, 3394u);
    EXPECT_EQ(find_row("car4driv", 0), nullptr);
    EXPECT_EQ(find_setting("car1driv"), nullptr);
}

TEST_F(SessionFields, FormsKeepTheGamesSpecialValues) {
    struct Case {
        FieldForm form;
        std::uint32_t tag, value, read;
    };
    // The tag is the word at byte 0 and the value the word at byte 4. Optional yields the value
    // for tag 1 and all ones otherwise. ThreeState keeps two special results, for tags 0 and 1,
    // and yields the value for the larger tags tried here.
    const Case cases[] = {
        {FieldForm::Optional, 1, 7, 7},
        {FieldForm::Optional, 0, 7, 0xFFFFFFFFu},
        {FieldForm::Optional, 2, 7, 0xFFFFFFFFu},
        {FieldForm::ThreeState, 0, 7, 0xFFFFFFFFu},
        {FieldForm::ThreeState, 1, 7, 0xFFFFFFFEu},
        {FieldForm::ThreeState, 2, 7, 7},
        {FieldForm::ThreeState, 5, 9, 9},
    };
    for (const auto& c : cases) {
        Image<8> image;
        image.set_u32(0, c.tag);
        image.set_u32(4, c.value);
        EXPECT_EQ(read_shaped(image, 0, {0, FieldWidth::Word, c.form}), c.read);
        // Writing the read value back keeps what it means.
        Image<8> written;
        // What has to survive is the reading, not the tag: tag 5 with value 9 reads as 9, and
        // writing 9 back must read as 9 again whichever tag the write picks.
        write_shaped(written, 0, {0, FieldWidth::Word, c.form}, c.read);
        EXPECT_EQ(read_shaped(written, 0, {0, FieldWidth::Word, c.form}), c.read);
    }
    EXPECT_EQ(OptionalWord::of(0xFFFFFFFFu).tag, 0u);
    EXPECT_EQ(ThreeStateWord::of(0xFFFFFFFEu).tag, 1u);
    EXPECT_EQ(ThreeStateWord::of(5).tag, 2u);

    {
        // The braces end the write borrow before the rows below are read; with the guard still
        // alive, those reads would panic.
        auto cars = session::car_blocks_mut(*session);
        cars->set_u32(blocks::car_size + 8, 1);  // car 2's out: tag 1
        cars->set_u32(0, 0);                     // car 1's tyre choice: tag 0
        cars->set_u8(3392, 0x02);
    }
    EXPECT_EQ(row("car2 gof", 1), 0xFFFFFFFEu);
    EXPECT_EQ(row("tyret 1", 0), 0xFFFFFFFFu);
    EXPECT_EQ(row("autom 1", 0), 2u);  // a byte of three values reads as it is
    {
        auto overlay = session->overlay.write();
        // The tag goes to byte 12 and its value to byte 16, so the second row reads 40 while the
        // first, left untouched, still reads as all ones.
        overlay->set_u32(12, 1);
        overlay->set_u32(16, 40);
    }
    EXPECT_EQ(row("olayp2ps"), 40u);
    EXPECT_EQ(row("olayp1ps"), 0xFFFFFFFFu);
}

TEST_F(SessionFields, BorrowConflictsAreFatal) {
    (void)row("gearbits");  // build the car blocks
    {
        auto writer = session::car_blocks_mut(*session);
        EXPECT_EQ(test::panic_text([&] { (void)row("gearbits"); }), "already mutably borrowed");
    }
    {
        auto reader = race::blocks_store::blocks_store_ref(*session);
        // Storing a setting needs a write borrow, so even a single live reader refuses it.
        EXPECT_EQ(test::panic_text([&] { set_setting(setting("patchdamages"), settings, 5); }),
                  "already borrowed");
    }
    {
        // A first build while another reader holds the unbuilt cell.
        session->skid_block.flag_ref() = 1;
        // Reading a block that is not built yet has to build it first, which needs the cell to
        // itself. The flag is set by hand to stand for a reader, so it must be cleared by hand
        // too: no guard will do it.
        EXPECT_EQ(test::panic_text([&] { (void)row("nextskid"); }), "already borrowed");
        session->skid_block.flag_ref() = 0;
    }
    {
        auto lights = session->scene_lights.write();
        EXPECT_EQ(test::panic_text([&] { (void)row("no drawf"); }), "already mutably borrowed");
    }
    {
        auto credits = session->credits.read();
        EXPECT_EQ(test::panic_text([&] { set_credits_flag(*session, 1); }), "already borrowed");
    }
    // The refused accesses must leave no trace: once the guards are gone, the flags are back at 0.
    EXPECT_EQ(session->car_blocks.flag(), 0);
    EXPECT_EQ(session->blocks_store.flag(), 0);
    EXPECT_EQ(session->scene_lights.flag(), 0);
}

TEST_F(SessionFields, SettersCopyABlockAWorkerStillHolds) {
    // While the worker shares the block, a write has to go to a new copy. The session then reads
    // 55, and the worker goes on seeing 100 at word 1260, byte 5040.
    Shared<blocks::BlocksStore> worker = session::share(session->blocks_store);
    const BlockBox* before = session->blocks_store.box();
    set_setting(setting("patchgripsnow"), settings, 55);
    EXPECT_NE(session->blocks_store.box(), before);
    EXPECT_EQ(get_setting(setting("patchgripsnow"), settings), 55u);
    EXPECT_EQ(worker.image().u32(1260 * 4), 100u);
    EXPECT_EQ(session->blocks_store.flag(), 0);

    // Without another holder the write is in place.
    const BlockBox* alone = session->blocks_store.box();
    // The worker still holds the old block, but the copy belongs to the session alone, so the box
    // stays the same.
    set_setting(setting("noprecipitation"), settings, 1);
    EXPECT_EQ(session->blocks_store.box(), alone);
    EXPECT_EQ(race::blocks_store::blocks_store_ref(*session)->u32(1264 * 4), 1u);

    // This setting lives in the physics record, not the blocks store, and is a whole word: 3 stays
    // 3, where a flag byte would turn it into 1.
    set_setting(setting("noautoneutral"), settings, 3);
    EXPECT_EQ(session::physics_record_ref(*session)->u32(1880), 3u);
}

TEST_F(SessionFields, FlagBytesStoreOneForAnyValueButZero) {
    EXPECT_EQ(credits_flag(*session), 0u);
    // 0x100 has a low byte of 0, so cutting the value down to a byte before testing it would store
    // 0 instead of 1.
    set_credits_flag(*session, 0x100);
    EXPECT_EQ(credits_flag(*session), 1u);
    EXPECT_EQ(session->credits.read()->u8(0), 1);
    set_credits_flag(*session, 0);
    EXPECT_EQ(credits_flag(*session), 0u);

    const SessionField& steer = setting("nonlinearsteering");
    set_setting(steer, settings, 7);
    EXPECT_EQ(get_setting(steer, settings), 1u);
    // A holder that panics poisons the mutex; the flag is still read and written.
    std::thread failing([&] {
        // The panic unwinds through the held lock, which is what poisons it. It must be caught
        // inside the thread, since an exception that leaves a thread's function ends the program.
        try {
            auto held = steering.lock();
            panic("a failing holder");
        } catch (const Panic&) {
        }
    });
    failing.join();
    EXPECT_TRUE(steering.poisoned());
    set_setting(steer, settings, 0);
    EXPECT_EQ(get_setting(steer, settings), 0u);
}

TEST_F(SessionFields, ContextWordsCountersAndTheRaceFrameSection) {
    paused = 1;
    sorted = 321;
    video_cars.write()->set_u32(8, 5);
    // The counters are reached without the session, so a fresh fixture does not reset them; the
    // test puts 0 back itself.
    frame_counters().ground_found.store(12);
    EXPECT_EQ(row("paused"), 1u);
    EXPECT_EQ(row("objs"), 321u);
    EXPECT_EQ(row("vidcar0c"), 5u);
    EXPECT_EQ(row("fndz"), 12u);
    frame_counters().ground_found.store(0);
    // The write guard is a temporary that ends with this statement, so the row below can borrow
    // the block again.
    session->scene_lights.write()->set_u8(88, 1);
    EXPECT_EQ(row("no updat"), 1u);

    // This context is given a session and no pointer to the pause word, so reading that row must
    // panic rather than yield a value.
    WatchContext bare{*session};
    EXPECT_FALSE(test::panic_text([&] { (void)read_row(*find_row("paused"), bare); }).empty());
}

TEST_F(SessionFields, PlaceTagReadersUseAWorkersCopyEvenWhileTheCellIsWritten) {
    session::write(session->scene_vars)->set_u32(1668, 41);
    auto worker = session::share(session->scene_vars);
    // Taking the write guard while the worker shares the block splits off a copy, so 42 lands in
    // the session's block and the worker's keeps 41. The worker's read does not touch the cell's
    // flag, which is why it works with the writer still alive.
    auto writer = session::write(session->scene_vars);
    writer->set_u32(1668, 42);
    EXPECT_EQ(scene_place_word<1668>(BlockPlace<blocks::SceneVars>::copy(worker)), 41u);
    EXPECT_EQ(scene_place_word<1584>(BlockPlace<blocks::SceneVars>::copy(worker)), 0u);
    // The live cell is read under a read borrow, which the writer's hold refuses.
    EXPECT_EQ(test::panic_text([&] {
                  (void)scene_place_word<1668>(BlockPlace<blocks::SceneVars>::live(session->scene_vars));
              }),
              "already mutably borrowed");
}

}  // namespace
}  // namespace zelk
