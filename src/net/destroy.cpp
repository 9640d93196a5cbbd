/*
 * Shuts the network side down in a fixed order: the open session, the session layer, the memory
 * counters, then the table and its counts. The counters are settled before the table is dropped,
 * and a block still counted stops the work there, with the session already closed.
 */
#include "net/destroy.hpp"

#include <cstring>

#include "net/dp_session/session_layer.hpp"
#include "net/log_texts.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::net {

namespace {

// Copies the pointer under the lock; the copy keeps the layer alive after the lock is released.
std::shared_ptr<SessionLayer> session_layer(NetStore& store) { return *store.session.lock(); }

}  // namespace

Status destroy_dplay(NetStore& store) {
    if (const auto layer = session_layer(store)) {
        store.race_networked.store(0);
        write_log_text(log_text::destroy_connection);
        // The exchange reads and clears the flag in one step, so of two threads arriving together
        // only one closes the slot here.
        if (store.session_opened.exchange(0) != 0) dp_session::close_slot(*layer);
    }
    std::shared_ptr<SessionLayer> taken;
    {
        auto held = store.session.lock();
        taken = std::move(*held);
        *held = nullptr;
    }
    if (taken) {
        write_log_text(log_text::destroy_dplay);
        dp_session::close_slot(*taken);
        taken.reset();  // released outside the store's lock
    }
    {
        auto counters = store.memory_counters.lock();
        std::int32_t blocks = 0;
        std::int32_t bytes = 0;
        std::memcpy(&blocks, counters->data(), 4);
        std::memcpy(&bytes, counters->data() + 4, 4);
        if (blocks != 0) return Error::bad_input(std::string(memory::holding_a_block));
        if (bytes != 0) {
            memory::count_out(static_cast<std::uint32_t>(bytes));
            // Zeroes the block and byte counts, the first 8 of the 16 bytes.
            std::memset(counters->data(), 0, 8);
        }
    }
    ZELK_TRY(store::with_connection_table(store, [](std::shared_ptr<ConnectionTable>& table) { table.reset(); }));
    store.connection_count = 0;
    store.sessions_found = 0;
    return ok();
}

}  // namespace zelk::net
