// The net store: the one record of the lobby's network state. It is built once with the owners
// and lives until the process ends. Its fields come in three kinds of group:
// - locked groups, shared with the net receive worker and the session layer's threads, each a
//   value behind its own lock that is held for one copy in or out (a holder that failed while
//   holding one leaves the value as it was, and the next holder uses it);
// - cell groups, the game thread's alone, each behind a borrow counter: any number of readers
//   or one writer, a conflict being a fault that stops the thread;
// - atomic words, read and written by both threads without a lock (a flag that is taken is
//   exchanged with 0).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "gfx/typefaces/typefaces_edit.hpp"
#include "net/dp_session/wire_records.hpp"
#include "net/launch_overlay.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/core/net/address.hpp"
#include "zelk/core/net/inbox.hpp"

namespace zelk::sync {
class Signal;
}

namespace zelk::net {

// Made by the connection list and the session layer; the store only holds them.
struct ConnectionTable;
class SessionLayer;

inline constexpr std::size_t player_slot_count = 8;
inline constexpr std::size_t chat_queue_limit = 64;
inline constexpr std::uint32_t default_port = 47624;
inline constexpr std::string_view table_reached_again = "a table reached again inside its own step";

// The 16 bytes every machine publishes as its player's data.
using PlayerRecord = std::array<std::uint8_t, 16>;

namespace player_flags {
inline constexpr std::uint8_t ready = 0x01;
inline constexpr std::uint8_t racing = 0x02;
inline constexpr std::uint8_t posted = 0x04;
inline constexpr std::uint8_t hosts = 0x10;
inline constexpr std::uint8_t every_flag = 0x80;
}  // namespace player_flags

// A received chat line (every byte below 0x20 removed): kind 0 a line a player sent to the host,
// 1 a line the host relayed with its value.
struct ChatLine {
    Bytes text;
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    std::uint32_t player = 0;
    friend bool operator==(const ChatLine&, const ChatLine&) = default;
};

struct PlayerSlot {
    GuardedSlot<std::array<std::uint8_t, 32>> name;  // cleaned, at most 31 bytes and a NUL
    GuardedSlot<PlayerRecord> record;
    std::uint32_t id = 0;  // 0: an empty slot
};

// The connection table behind its lock, which also records the thread that holds it: a second
// entry by that thread is refused, not waited for.
class ConnectionTableSlot {
  public:
    template <typename Fn>
    auto reach(Fn&& step) -> Result<decltype(step(std::declval<std::shared_ptr<ConnectionTable>&>()))> {
        if (holder_.load() == std::this_thread::get_id()) return Error::bad_input(std::string(table_reached_again));
        PoisonGuard guard(lock_);
        Holder holding(holder_);
        if constexpr (std::is_void_v<decltype(step(table_))>) {
            step(table_);
            return ok();
        } else {
            return step(table_);
        }
    }

  private:
    struct Holder {
        explicit Holder(std::atomic<std::thread::id>& holder) : holder_(holder) { holder_.store(std::this_thread::get_id()); }
        ~Holder() { holder_.store(std::thread::id()); }
        std::atomic<std::thread::id>& holder_;
    };
    PoisonLock lock_;
    std::atomic<std::thread::id> holder_{};
    std::shared_ptr<ConnectionTable> table_;
};

// The cell groups with more than one field, and the one-word cell, field by field.
struct OptionsCell {
    std::uint32_t most_players = 0;
    std::uint32_t port = 0;  // 0: the default 47624
    std::uint8_t network_off = 0;  // the settings text's `nonetwork`
};
struct SessionsRefreshCell {
    std::uint32_t last_sessions_refresh = 0;  // the game clock
};
struct LobbyCell {
    std::uint32_t last_list_refresh = 0;
    std::uint32_t last_sync_send = 0;
    std::uint8_t race_message_sequence = 0;
    std::uint8_t time_gaps = 0;
    std::uint8_t result_posted = 0;
    std::uint8_t keep_player_list = 0;
    std::uint8_t replay_available = 0;
    std::uint8_t role = 0;  // 1 hosts, 2 joins
    std::uint32_t own_slot = 0;
    std::uint32_t human_players = 0;
    std::uint32_t computer_cars = 0;
};

struct NetStore {
    std::string_view missing_table_text = "no network lists";
    ConnectionTableSlot connection_table;
    GuardedSlot<dp_session::SessionDesc> description;
    GuardedSlot<std::shared_ptr<SessionLayer>> session;
    // Blocks held, bytes counted for the network's allocations, a further 64-bit word.
    place::Guarded16 memory_counters;
    GuardedSlot<std::array<std::uint8_t, 64>> session_layer_name;
    std::uint32_t connection_count = 0;
    std::uint32_t sessions_found = 0;
    std::uint32_t own_player_id = 0;
    std::uint32_t race_group_id = 0;
    std::atomic<std::uint8_t> session_opened{0};  // taken with an exchange when the network is shut down
    GuardedSlot<std::vector<AddressChunk>> address_chunks;
    std::array<std::atomic<std::uint32_t>, player_slot_count> acknowledged{};
    std::array<PlayerSlot, player_slot_count> players;
    GuardedSlot<std::shared_ptr<sync::Signal>> receive_signal;
    GuardedSlot<std::array<std::uint32_t, 2>> search_result;  // status, detail
    std::atomic<std::uint32_t> signalled{0};
    std::atomic<std::uint32_t> new_round{0};
    std::atomic<std::uint32_t> other_provider{0};  // 0: TCP/IP
    std::atomic<std::uint32_t> search_requested{0};
    std::atomic<std::uint32_t> search_done{0};
    std::uint8_t sync_token = 0;
    GuardedSlot<PlayerRecord> own_record;
    std::atomic<std::uint32_t> worker_ended{0};
    std::atomic<std::uint32_t> became_host{0};
    std::atomic<std::uint32_t> start_flag{0};
    std::atomic<std::uint32_t> check_flag{0};
    std::atomic<std::uint32_t> players_changed{0};
    // Built the first time a thread needs them.
    GuardedSlot<std::optional<std::array<PlayerInbox, player_slot_count>>> inboxes;
    InlineSection<gfx::TextEdit> text_edit_a;
    // The typed text, the session name (the machine's name, kept with the options), the host
    // address and the chat entry: the four fields a text edit types into.
    gfx::NetTextFields edited;
    PlainBuffer<64> chosen_connection_name;
    InlineSection<OptionsCell> options;
    PlainBuffer<32> own_player_name;
    PlainBuffer<16> chosen_connection_id;
    InlineSection<SessionsRefreshCell> sessions_refresh;
    PlainBuffer<16> chosen_session_id;
    InlineSection<gfx::TextEdit> text_edit_b;
    PlainBuffer<768> chat_text;  // lines separated by a line feed
    PlainBuffer<128> chat_line;
    InlineSection<LobbyCell> lobby;
    // Laid on while a lobby the command line opened runs, and taken off when it ends.
    InlineSection<LaunchOverlay> launch_overlay;
    // Set while a session is open for the lobby and its races. Beside the lobby's cell, as an
    // atomic word, because the net receive worker reads it on its own thread.
    std::atomic<std::uint8_t> race_networked{0};
    GuardedSlot<std::deque<ChatLine>> chat_queue;  // at most 64 lines, the oldest dropped first
    PoisonLock players_lock;  // held while the player table is rewritten
    std::atomic<std::uint32_t> lobby_counter{0};
};

}  // namespace zelk::net

// The store's cell readers and writers: (group, its record, field, type). Each reader takes a
// shared borrow of its group for the copy, each writer the write borrow.
#define ZELK_NET_STORE_CELL_FIELDS(X)                                       \
    X(options, OptionsCell, most_players, std::uint32_t)                   \
    X(options, OptionsCell, port, std::uint32_t)                           \
    X(options, OptionsCell, network_off, std::uint8_t)                     \
    X(sessions_refresh, SessionsRefreshCell, last_sessions_refresh, std::uint32_t) \
    X(lobby, LobbyCell, last_list_refresh, std::uint32_t)                  \
    X(lobby, LobbyCell, last_sync_send, std::uint32_t)                     \
    X(lobby, LobbyCell, race_message_sequence, std::uint8_t)               \
    X(lobby, LobbyCell, time_gaps, std::uint8_t)                           \
    X(lobby, LobbyCell, result_posted, std::uint8_t)                       \
    X(lobby, LobbyCell, keep_player_list, std::uint8_t)                    \
    X(lobby, LobbyCell, replay_available, std::uint8_t)                    \
    X(lobby, LobbyCell, role, std::uint8_t)                                \
    X(lobby, LobbyCell, own_slot, std::uint32_t)                           \
    X(lobby, LobbyCell, human_players, std::uint32_t)                      \
    X(lobby, LobbyCell, computer_cars, std::uint32_t)

// The store's text cells: (name, the buffer). Each is a PlainBuffer, its own reader and writer.
#define ZELK_NET_STORE_TEXT_CELLS(X)                      \
    X(typed_text, edited.cells[0])                        \
    X(session_name, edited.cells[1])                      \
    X(host_address, edited.cells[2])                      \
    X(chat_entry, edited.cells[3])                        \
    X(chosen_connection_name, chosen_connection_name)     \
    X(own_player_name, own_player_name)                   \
    X(chosen_connection_id, chosen_connection_id)         \
    X(chosen_session_id, chosen_session_id)               \
    X(chat_text, chat_text)                               \
    X(chat_line, chat_line)

namespace zelk::net::store {

#define ZELK_NET_CELL_FIELD(group, Record, field, Type)                                          \
    inline Type field(NetStore& store) { return store.group.read()->field; }                       \
    inline void set_##field(NetStore& store, Type value) { store.group.write()->field = value; }
ZELK_NET_STORE_CELL_FIELDS(ZELK_NET_CELL_FIELD)
#undef ZELK_NET_CELL_FIELD

#define ZELK_NET_TEXT_CELL(name, buffer) \
    inline auto& name(NetStore& store) { return store.buffer; }
ZELK_NET_STORE_TEXT_CELLS(ZELK_NET_TEXT_CELL)
#undef ZELK_NET_TEXT_CELL

// A copy of the session description, under its lock.
dp_session::SessionDesc session_description(NetStore& store);
// The same copy named by the text's bytes up to its first NUL within the length (the whole
// length when there is none).
dp_session::SessionDesc session_description_named(NetStore& store, std::span<const std::uint8_t> text,
                                                  std::size_t length);
// The name emptied and every other field zero.
void clear_session_description(NetStore& store);

// The connection table's step, refused when the thread that holds the table reaches it again.
template <typename Fn>
auto with_connection_table(NetStore& store, Fn&& step) {
    return store.connection_table.reach(std::forward<Fn>(step));
}

// A u32 word of the lobby cell read whole without the game thread's borrow: how the net receive
// worker reads the race record's counts and indices.
inline std::uint32_t lobby_word_unborrowed(NetStore& store, std::uint32_t LobbyCell::*word) {
    return std::atomic_ref<std::uint32_t>(store.lobby.unborrowed().*word).load(std::memory_order_relaxed);
}

// The player port: the options' port, 0 meaning the default.
std::uint32_t port_or_default(NetStore& store);

// The host address (64 zero-filled bytes) and the port (0: the default) a connection is made
// with: the launch overlay's where it has them, else the options'.
std::array<std::uint8_t, 64> connection_host_address(NetStore& store);
std::uint32_t connection_port(NetStore& store);

}  // namespace zelk::net::store
