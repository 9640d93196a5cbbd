/*
 * Fills the store's connection table from the kinds offered and reads it back by index or provider
 * id. A recording pass first replaces the session layer and the table and zeroes both counts, then
 * appends one record for each kind until the table is full. The counts in the store decide which
 * indexes are valid, so readers check against them before they reach for the table. A lookup by
 * provider gives an index, which can then be passed on to get the name or to make that record the
 * chosen one. Readers get copies, so they hold no reference into a table that a later pass
 * replaces.
 */
#include "net/connection_list.hpp"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "fatal/refuse.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/log_texts.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/net/address.hpp"
#include "zelk/core/strings/names.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net {

namespace {

constexpr std::uint32_t table_bytes_made = 0x5400;
constexpr std::uint32_t table_bytes_held = 0x6800;
constexpr std::size_t wrapping_address_size = 0xFFFFFFC0;

// The table access every operation makes: the index within the count, the table present, then
// the step on the record (the slot refuses a second entry by the thread that holds it).
template <typename Fn>
auto with_record(NetStore& store, std::uint32_t index, Fn&& step) -> Result<decltype(step(std::declval<ConnectionRecord&>()))> {
    using Out = decltype(step(std::declval<ConnectionRecord&>()));
    // Checked before the table is reached: with two records, index 2 is a fatal error even though
    // the table has 256 slots. An absent table is fatal too, under its own code.
    if (index >= store.connection_count) return Error::fatal(connection_past_count, "a connection index past the count");
    auto reached = store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>& table) -> Result<Out> {
        if (!table) return Error::fatal(connection_table_absent, std::string(store.missing_table_text));
        if (index >= table->connections.size()) return Error::bad_input("a connection past the table");
        if constexpr (std::is_void_v<Out>) {
            step(table->connections[index]);
            return ok();
        } else {
            return step(table->connections[index]);
        }
    });
    if (!reached.ok()) return reached.error();
    return std::move(*reached);
}

Result<bool> record_kind(NetStore& store, const ConnectionKind& kind) {
    write_log_text_and(log_text::found, kind.name);
    if (kind.address.size() == wrapping_address_size) return Error::bad_input("no list, or a size that wraps");
    count_network_bytes(store, static_cast<std::uint32_t>(kind.address.size()));
    // The last slot is still used: a count of 255 passes and fills slot 255, while a count of 256
    // stops here.
    if (store.connection_count > connection_slots - 1) return false;  // full: the rest are not recorded
    // The count is raised before the record is written because with_record refuses an index that
    // is not below it.
    const std::uint32_t index = store.connection_count++;
    const std::string cleaned = strings::clean_name(kind.name, 64, true);
    // Keeps the copy below within the 64-byte name array.
    if (cleaned.size() >= 65) return Error::bad_input("a name past its record");
    ZELK_TRY(with_record(store, index, [&](ConnectionRecord& record) {
        record.address = kind.address;
        // Clearing first leaves zeros behind a shorter name: a 27-byte name is followed by 37 zero
        // bytes.
        record.name.fill(0);
        std::memcpy(record.name.data(), cleaned.data(), cleaned.size());
        record.provider = kind.provider;
    }));
    return true;
}

}  // namespace

// The store's byte count is the 32-bit value at offset 4 of the 16-byte counters; the other twelve
// bytes are written back as they were read. destroy_dplay later takes this same total out of the
// game's counters, so both must be raised by the same amount here.
void count_network_bytes(NetStore& store, std::uint32_t bytes) {
    // The counters are read and written back whole, each under the slot's lock; only the game
    // thread counts into them.
    std::array<std::uint8_t, 16> counters = place::read_guarded_16(store.memory_counters);
    std::uint32_t counted = 0;
    std::memcpy(&counted, counters.data() + 4, 4);
    counted += bytes;
    std::memcpy(counters.data() + 4, &counted, 4);
    place::write_guarded_16(store.memory_counters, counters);
    if (bytes != 0) memory::count_in(bytes);
}

ConnectionKind make_connection_kind(std::string name, const ProviderId& provider) {
    const AddressChunk chunk{address::service_provider_type, std::vector<std::uint8_t>(provider.begin(), provider.end())};
    return ConnectionKind{address::compose_address(std::span(&chunk, 1)), std::move(name), provider};
}

// The order here becomes the record order: after a pass TCP/IP is at index 0 and Steam, when
// loaded, at index 1.
std::vector<ConnectionKind> offered_kinds(bool steam_loaded) {
    std::vector<ConnectionKind> kinds;
    kinds.push_back(make_connection_kind(tcp_ip_connection_name, tcp_ip_provider));
    if (steam_loaded) kinds.push_back(make_connection_kind(steam_connection_name, steam_provider));
    return kinds;
}

// An empty list gives no, with the session layer and table already replaced. A full table ends the
// loop without an error and still gives yes. An error from one kind returns at once and leaves the
// kinds before it recorded.
Result<bool> record_connections(NetStore& store, std::span<const ConnectionKind> kinds) {
    write_log_text(log_text::create_dplay);
    std::shared_ptr<SessionLayer> replaced = std::make_shared<SessionLayer>();
    // The lock lives only for this statement. The new layer is built before it and the old one is
    // let go after it, so neither a constructor nor a destructor runs while the lock is held.
    std::swap(*store.session.lock(), replaced);
    replaced.reset();  // released outside the lock

    count_network_bytes(store, table_bytes_made);
    std::shared_ptr<ConnectionTable> table = std::make_shared<ConnectionTable>();
    // After the swap the local pointer holds the old table, whose hold is dropped on the next
    // line, once the table access has ended.
    ZELK_TRY(store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>& held) { std::swap(held, table); }));
    table.reset();
    count_network_bytes(store, table_bytes_held);
    // Both counts go back to zero with the new table, so an index kept from an earlier pass is
    // refused until a new record or session takes its place.
    store.connection_count = 0;
    store.sessions_found = 0;

    for (const ConnectionKind& kind : kinds) {
        const bool recorded = ZELK_TRY(record_kind(store, kind));
        if (!recorded) break;
    }
    return store.connection_count != 0;
}

Result<bool> connection_found(NetStore& store) {
    write_log_text(log_text::find_connections);
    // Tested before the Steam start and before anything in the store is replaced.
    if (store.worker_ended.load() != 0) return false;
    // The Steam binding's one-time start is made first; a library or client that is missing
    // leaves it unloaded.
    const bool steam_loaded = zelk::steam::api() != nullptr;
    const auto kinds = offered_kinds(steam_loaded);
    Result<bool> recorded = record_connections(store, kinds);
    if (recorded.ok()) return *recorded;
    // A failure to record a kind is the program's own: the step check ends the program.
    fatal::treat_error(connection_found_step, recorded.error());
    return false;
}

// Finding nothing is a success with an empty optional; an error means that a record could not be
// reached. The table is accessed anew for each index, not held over the whole scan.
Result<std::optional<std::uint32_t>> find_connection(NetStore& store, const ProviderId& provider) {
    const std::uint32_t count = store.connection_count;
    for (std::uint32_t index = 0; index < count; ++index) {
        const bool same = ZELK_TRY(with_record(store, index, [&](ConnectionRecord& record) {
                            // The 16-byte id is compared as two halves of 8 bytes, and both must
                            // match.
                            return std::memcmp(record.provider.data(), provider.data(), 8) == 0 &&
                                   std::memcmp(record.provider.data() + 8, provider.data() + 8, 8) == 0;
                        }));
        if (same) return std::optional<std::uint32_t>(index);
    }
    return std::optional<std::uint32_t>();
}

Result<std::array<std::uint8_t, 64>> connection_name(NetStore& store, std::uint32_t index) {
    return with_record(store, index, [](ConnectionRecord& record) { return record.name; });
}

Result<SessionRow> session_row(NetStore& store, std::uint32_t index) {
    // Sessions have their own count and error codes, apart from those of the connections, though
    // both live in the same table.
    if (index >= store.sessions_found) return Error::fatal(session_past_count, "a session index past the count");
    auto reached = store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>& table) -> Result<SessionRow> {
        if (!table) return Error::fatal(session_table_absent, std::string(store.missing_table_text));
        if (index >= table->sessions.size()) return Error::bad_input("a session past the table");
        return table->sessions[index];
    });
    if (!reached.ok()) return reached.error();
    return std::move(*reached);
}

Status connection_record(NetStore& store, std::uint32_t index) {
    // The name and id are copied out first, so the table access is over before the chosen
    // connection is written, and a bad index returns here with the earlier choice untouched. The
    // record's address is not carried over.
    const ConnectionRecord chosen = ZELK_TRY(with_record(store, index, [](ConnectionRecord& record) {
                        ConnectionRecord copy;
                        copy.name = record.name;
                        copy.provider = record.provider;
                        return copy;
                    }));
    std::memcpy(store::chosen_connection_id(store).write()->data(), chosen.provider.data(), chosen.provider.size());
    std::memcpy(store::chosen_connection_name(store).write()->data(), chosen.name.data(), chosen.name.size());
    return ok();
}

}  // namespace zelk::net
