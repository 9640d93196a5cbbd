/*
 * Checks what a NetStore holds at the start and how its cells answer to use that breaks their
 * rules. A borrow that clashes stops the caller with a panic, whose text panic_text hands back,
 * while a connection table entered twice by one thread answers with an error result. Guards are
 * kept in small inner blocks, because a borrow lasts as long as its guard and the next check needs
 * the cell free again. The cell fields and text cells are walked through the store's own list
 * macros, so an entry added there is checked here too, and the expected values that depend on list
 * order must follow it.
 */
#include "net/store.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "zelk/test/panic_text.hpp"

namespace zelk::net {
namespace {

using test::panic_text;

// Every test takes its own store, so no value or failed lock passes from one test to the next.
std::unique_ptr<NetStore> fresh_store() { return std::make_unique<NetStore>(); }

TEST(NetStore, AFreshStoreHoldsNothing) {
    auto store = fresh_store();
    EXPECT_EQ(*store->session.lock(), nullptr);
    EXPECT_EQ(*store->receive_signal.lock(), nullptr);
    EXPECT_FALSE(store->inboxes.lock()->has_value());
    EXPECT_EQ(store::session_description(*store), dp_session::SessionDesc{});
    EXPECT_EQ(store::port_or_default(*store), 47624u);
    EXPECT_EQ(*store::chat_text(*store).read_text(), "");
    for (const PlayerSlot& slot : store->players) EXPECT_EQ(slot.id, 0u);
    // The step runs even when no table has been made and is handed a null pointer, so a step must
    // look before it uses the table.
    const bool held = *store::with_connection_table(*store, [](std::shared_ptr<ConnectionTable>& table) { return table != nullptr; });
    EXPECT_FALSE(held);
    // Until a port is set the default 47624 is given; afterwards the set one is.
    store::set_port(*store, 2300);
    EXPECT_EQ(store::port_or_default(*store), 2300u);
}

// Every cell field: what is written comes back, a write while its group is borrowed and a read
// while it is written stop the thread, and another group's borrow does not stand in the way.
TEST(NetStore, EachCellFieldKeepsItsGroupsBorrowRules) {
    auto store = fresh_store();
    // Goes up by one for each field and is not reset, so neighbouring fields get different values
    // and a setter that wrote into the wrong field would show.
    std::uint32_t value = 1;
#define ZELK_CHECK_CELL_FIELD(group, Record, field, Type)                                                   \
    {                                                                                                      \
        SCOPED_TRACE(#field);                                                                              \
        store::set_##field(*store, static_cast<Type>(value));                                             \
        EXPECT_EQ(store::field(*store), static_cast<Type>(value));                                        \
        {                                                                                                  \
            auto reading = store->group.read();                                                            \
            EXPECT_EQ(store::field(*store), static_cast<Type>(value));                                    \
            EXPECT_EQ(panic_text([&] { store::set_##field(*store, 0); }), "already borrowed");             \
            store->text_edit_b.write()->active = 1;                                                        \
        }                                                                                                  \
        {                                                                                                  \
            auto writing = store->group.write();                                                           \
            EXPECT_EQ(panic_text([&] { (void)store::field(*store); }), "already mutably borrowed");       \
            EXPECT_EQ(panic_text([&] { store::set_##field(*store, 0); }), "already borrowed");             \
        }                                                                                                  \
        EXPECT_EQ(store::field(*store), static_cast<Type>(value));                                        \
        ++value;                                                                                           \
    }
    // For each field in the list: write and read back, then try a write under a read guard, then a
    // read and a write under a write guard. A refused write must leave the value alone, which the
    // last comparison checks. The write to text_edit_b under the read guard shows that borrows are
    // counted per group.
    ZELK_NET_STORE_CELL_FIELDS(ZELK_CHECK_CELL_FIELD)
#undef ZELK_CHECK_CELL_FIELD
    EXPECT_EQ(store::most_players(*store), 1u);
    // The first field still reads 1 after all the later writes, and this one reads 15 as the
    // fifteenth in the list. Adding or moving a field ahead of it changes the number.
    EXPECT_EQ(store::computer_cars(*store), 15u);
}

// The text is given with an explicit length of 4 so that its NUL is written too, and reading stops
// there at "abc". Two bytes at size - 1 do not fit, since one byte is left, and the write answers
// false instead of cutting the text.
TEST(NetStore, EachTextCellIsAPlainBufferOfItsWidth) {
    auto store = fresh_store();
    // Filled in list order, so the comparison below checks both the width of each cell and its
    // place in the list.
    std::vector<std::size_t> widths;
#define ZELK_CHECK_TEXT_CELL(name, buffer)                                                                 \
    {                                                                                                      \
        SCOPED_TRACE(#name);                                                                               \
        auto& cell = store::name(*store);                                                                  \
        widths.push_back(cell.size);                                                                       \
        ASSERT_TRUE(cell.write_at(0, std::string_view("abc\0", 4), #name));                               \
        EXPECT_EQ(*cell.read_text(), "abc");                                                               \
        EXPECT_FALSE(cell.write_at(cell.size - 1, "xy", #name));                                           \
        {                                                                                                  \
            auto reading = cell.read();                                                                    \
            EXPECT_EQ(panic_text([&] { (void)cell.write_at(0, "z", #name); }), "already borrowed");        \
        }                                                                                                  \
        {                                                                                                  \
            auto writing = cell.write();                                                                   \
            EXPECT_EQ(panic_text([&] { (void)cell.read_text(); }), "already mutably borrowed");           \
        }                                                                                                  \
    }
    ZELK_NET_STORE_TEXT_CELLS(ZELK_CHECK_TEXT_CELL)
#undef ZELK_CHECK_TEXT_CELL
    EXPECT_EQ(widths, (std::vector<std::size_t>{64, 64, 64, 64, 64, 32, 16, 16, 768, 128}));
    // The text edits type into the store's own fields: field 1 is the session name.
    EXPECT_EQ(gfx::edited_field(store->edited, 1), &store::session_name(*store));
    // Addresses are compared, not contents: an edit on a copy would read the same here and yet
    // never reach the store.
    EXPECT_EQ(gfx::edited_field(store->edited, 4), &store::chat_entry(*store));
}

// A panic under the lock marks the group as poisoned but undoes nothing. Byte 1 was set to 33
// before the panic and stays 33, beside the flag written earlier in byte 0.
TEST(NetStore, ALockedGroupWhoseHolderFailedKeepsTheValueItHad) {
    auto store = fresh_store();
    PlayerRecord record{};
    record[0] = player_flags::ready;
    store->own_record.write(record);
    EXPECT_EQ(panic_text([&] {
                  // The guard is local to the step, so the lock is let go as the panic leaves it;
                  // otherwise the read below would find it still held.
                  auto held = store->own_record.lock();
                  (*held)[1] = 33;
                  panic("a holder stopped");
              }),
              "a holder stopped");
    EXPECT_TRUE(store->own_record.poisoned());
    const PlayerRecord after = store->own_record.read();
    EXPECT_EQ(after[0], player_flags::ready);
    EXPECT_EQ(after[1], 33);
    // A poisoned group still takes a whole new record, and reads give the new one.
    store->own_record.write(PlayerRecord{});
    EXPECT_EQ(store->own_record.read()[1], 0);

    EXPECT_EQ(panic_text([&] {
                  auto counters = store->memory_counters.lock();
                  (*counters)[4] = 20;
                  panic("a count stopped");
              }),
              "a count stopped");
    // The counters behave the same through read_guarded_16: it returns the 20 written before the
    // panic and does not refuse the poisoned lock.
    EXPECT_EQ(place::read_guarded_16(store->memory_counters)[4], 20);
}

TEST(NetStore, TheConnectionTableRefusesASecondEntryByItsHolder) {
    auto store = fresh_store();
    // The outer step still holds the table when the inner one asks for it on the same thread. The
    // inner call comes back with an error instead of waiting for a lock its own thread holds, and
    // the outer step goes on to return its 7.
    const Result<int> outer = store::with_connection_table(*store, [&](std::shared_ptr<ConnectionTable>&) {
        const Result<int> inner = store::with_connection_table(*store, [](std::shared_ptr<ConnectionTable>&) { return 1; });
        EXPECT_FALSE(inner.ok());
        if (!inner.ok()) {
            EXPECT_EQ(inner.error().text, "a table reached again inside its own step");
        }
        return 7;
    });
    ASSERT_TRUE(outer.ok());
    EXPECT_EQ(*outer, 7);

    // The lambda names int as its result because its body returns nothing; left out, the type
    // would be void, the form the later calls use.
    EXPECT_EQ(panic_text([&] {
                  (void)store::with_connection_table(*store, [](std::shared_ptr<ConnectionTable>&) -> int {
                      panic("a table step stopped");
                  });
              }),
              "a table step stopped");
    // Neither the lock nor the holder's mark outlives the step that failed; another thread is
    // not refused.
    EXPECT_TRUE(store::with_connection_table(*store, [](std::shared_ptr<ConnectionTable>&) {}).ok());
    // Empty until the other thread has its answer, so a thread that never got one is told apart
    // from one that was refused. It is read after the join, which makes the other thread's write
    // visible here.
    std::optional<Status> from_other;
    std::thread other([&] { from_other = store::with_connection_table(*store, [](std::shared_ptr<ConnectionTable>&) {}); });
    other.join();
    ASSERT_TRUE(from_other);
    EXPECT_TRUE(from_other->ok());
}

// A view, not a copy: the text must outlive the span. The size comes from the string_view, so NULs
// inside the text are kept.
std::span<const std::uint8_t> text_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The name ends at whichever comes first: the given length, a NUL or the end of the text. "Forest"
// with length 3 gives "For"; with length 64 it gives "Forest", with nothing read past its six
// bytes.
TEST(NetStore, TheNamedDescriptionCutsItsNameAtTheFirstNulWithinTheLength) {
    auto store = fresh_store();
    // The other fields get values that differ from the defaults, so comparing whole descriptions
    // shows that the name alone was replaced.
    dp_session::SessionDesc kept;
    kept.name = "kept";
    kept.flags = 0x21;
    kept.max_players = 8;
    kept.instance_id[0] = 9;
    kept.user_words = {1, 2, 3, 4};
    store->description.write(kept);
    const struct {
        std::string_view text;
        std::size_t length;
        std::string_view name;
    } cases[] = {
        {std::string_view("Forest\0rest", 11), 11, "Forest"},
        {"Forest", 6, "Forest"},
        {"Forest", 3, "For"},
        {"Forest", 64, "Forest"},
        {std::string_view("\0x", 2), 2, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        dp_session::SessionDesc expected = kept;
        expected.name = std::string(c.name);
        EXPECT_EQ(store::session_description_named(*store, text_bytes(c.text), c.length), expected) << c.name;
    }
    // The named descriptions were copies; the stored one is still called "kept".
    EXPECT_EQ(store::session_description(*store), kept);
    store::clear_session_description(*store);
    EXPECT_EQ(store::session_description(*store), dp_session::SessionDesc{});
    EXPECT_TRUE(store::session_description(*store).name.empty());
}

}  // namespace
}  // namespace zelk::net
