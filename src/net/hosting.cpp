/*
 * Takes the lobby from a chosen connection to a player inside the race group. open_connection
 * collects address chunks in the store, composes them and sets the layer's connection from the
 * result. host_session fills in the session name and description, then goes through open_session,
 * which runs an open callback, creates the own player and finally calls a group callback. That
 * order matters because each step leaves in the store what the next one reads, such as the own
 * player id. Session calls pass through run_session_call, where the other_provider flag written by
 * open_connection decides how they are run.
 */
#include "net/hosting.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"
#include "net/address.hpp"
#include "net/connection_list.hpp"
#include "net/dp_session/error.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/log_texts.hpp"
#include "net/receive_worker.hpp"
#include "net/session_search.hpp"
#include "net/steam/open_callbacks.hpp"
#include "net/store.hpp"
#include "zelk/core/net/address.hpp"
#include "zelk/platform/blocking_wait.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::net {
namespace {

using dp_session::SessionError;
using dp_session::SessionErrorKind;
using dp_session::SessionResult;

std::atomic<bool> password_refused_flag{false};

// Copies the shared pointer out, so the caller keeps the layer alive after the lock taken here is
// gone.
std::shared_ptr<SessionLayer> hosting_layer(NetStore& store) { return *store.session.lock(); }

std::shared_ptr<dp_session::DpSession> hosting_session(NetStore& store) {
    const auto layer = hosting_layer(store);
    return layer ? layer->session() : nullptr;
}

std::string text_before_nul(std::span<const std::uint8_t> bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

// Step 11 of setting a connection up: the address read back decides Steam or TCP/IP.
SessionResult choose_connection_of(SessionLayer& layer, std::span<const std::uint8_t> address) {
    // A layer takes its connection once; a second choice fails here and leaves the first in place.
    if (!std::holds_alternative<std::monostate>(layer.connection()))
        return SessionResult::failure(SessionError{SessionErrorKind::ConnectionSet});
    if (address.empty()) return SessionResult::failure(SessionError{SessionErrorKind::InvalidParameters});
    // The four bytes at offset 20 are read as a total size, then bounded to at least 24, at most
    // 4096 and never more than the bytes given. A 10-byte address leaves total at 0 and reads 10
    // bytes; a stated 5000 in a 6000-byte address reads 4096.
    std::uint32_t total = 0;
    if (address.size() >= 24) std::memcpy(&total, address.data() + 20, 4);
    const std::size_t readable = std::min<std::size_t>({std::max<std::uint32_t>(total, 24), 4096, address.size()});
    bool steam = false;
    Bytes host;
    std::uint16_t port = static_cast<std::uint16_t>(default_port);
    // When a chunk type comes more than once, the last host and the last nonzero port win, while
    // one matching provider chunk is enough for Steam.
    for (const AddressChunk& chunk : address::parse_address(address, readable)) {
        if (chunk.data_type == address::service_provider_type && chunk.data.size() >= 16 &&
            std::equal(steam_provider.begin(), steam_provider.end(), chunk.data.begin()))
            steam = true;
        if (chunk.data_type == address::inet_type) host = chunk.data;
        if (chunk.data_type == address::inet_port_type && chunk.data.size() >= 2) {
            // Low byte first, so the bytes 0x34 0x12 give port 0x1234. A zero port leaves the
            // default or an earlier chunk's port standing.
            const auto value = static_cast<std::uint16_t>(chunk.data[0] | chunk.data[1] << 8);
            if (value != 0) port = value;
        }
    }
    while (!host.empty() && host.back() == 0) host.pop_back();
    if (steam) {
        layer.set_connection(connection::Steam{});
        logfile::write_program_line("net: Steam connection");
    } else {
        // Logged before the connection is set, because the host bytes are moved away in that call.
        logfile::write_program_line(
            fmt::format("net: TCP/IP connection, host \"{}\", port {}", std::string(host.begin(), host.end()), port));
        layer.set_connection(connection::TcpIp{std::move(host), port});
    }
    return SessionResult::success();
}

// A callback run at once on TCP/IP, else handed to the receive worker and waited for.
CallOutcome run_session_call(ScreenPort& port, NetStore& store, const SessionCall& call) {
    // With the flag at 0 the call runs on the caller's own thread and its two result words are
    // returned directly.
    if (store.other_provider.load() == 0) {
        const auto outcome = call(store, log_text_table());
        return {outcome[0], outcome[1]};
    }
    // The call is handed over before the request flag is raised and the signal set, so a worker
    // woken by them finds it there. The signal pointer may be null, in which case only the flag
    // announces the request.
    hand_over_call(call);
    store.search_requested.store(1);
    if (const std::shared_ptr<sync::Signal> signal = *store.receive_signal.lock()) signal->set();
    // The exchange clears the done flag as it sees it, so a finished call does not end the wait of
    // the next one. Meanwhile the window is followed every 5 ms or so.
    while (store.search_done.exchange(0) == 0) {
        port.sleep_ms(5);
        port.follow_window();
        if (port.quit()) break;
    }
    const auto result = store.search_result.read();
    return {result[0], result[1]};
}

}  // namespace

// The low half is the status and the high half the detail: 0x0000000500000010 gives status 0x10
// and detail 5.
CallOutcome call_outcome(std::uint64_t word) {
    return {static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(word >> 32)};
}

// The order of the tests matters: success is 0xFFFFFFFF and would otherwise pass as a status above
// OtherCode. Such higher statuses are returned as codes themselves, and only those below OtherCode
// are cast to an error kind.
std::uint32_t outcome_code(const CallOutcome& outcome) {
    if (outcome.ok()) return 0;
    if (outcome.status == static_cast<std::uint32_t>(SessionErrorKind::OtherCode)) return outcome.detail;
    if (outcome.status > static_cast<std::uint32_t>(SessionErrorKind::OtherCode)) return outcome.status;
    return dp_session::result_code(SessionError{static_cast<SessionErrorKind>(outcome.status)});
}

Status show_wait_notice(ScreenPort& port, strings::TextId id) {
    port.follow_window();
    // A screen that cannot be locked is no error: the notice and its wait are both skipped. The
    // paths after this one also clear the screen lock before they return or start waiting.
    if (!port.lock_screen()) {
        port.clear_screen_lock();
        return ok();
    }
    if (Status washed = port.wash(); !washed.ok()) {
        port.clear_screen_lock();
        return washed;
    }
    if (Status printed = port.print_game_text(id, 48, 790, 111); !printed.ok()) {
        port.clear_screen_lock();
        return printed;
    }
    port.clear_screen_lock();
    port.show_frame();
    const std::uint32_t deadline = port.game_clock() + wait_notice_ms;
    for (;;) {
        port.follow_window();
        const bool key = port.take_key() != 0;
        // The subtraction is unsigned and then read as signed, so the wait survives a wrap of the
        // game clock. Started at 0xFFFFFF00, the deadline is 744; at 0xFFFFFFF0 the time left is
        // still 760 ms.
        const auto left = static_cast<std::int32_t>(deadline - port.game_clock());
        if (key || left <= 0 || port.quit()) return ok();
        // The time left is positive here, and sleeping at most 10 ms of it keeps keys, quit and
        // the window answered.
        port.sleep_ms(static_cast<std::uint32_t>(std::min(left, 10)));
    }
}

// False means there is no session layer or the layer refused the address; a bad index, a missing
// table or a host without its NUL is an error instead.
Result<bool> open_connection(ScreenPort& port, NetStore& store, std::uint32_t index) {
    ZELK_TRY(show_wait_notice(port, wait_text::connecting));
    // Logged as a signed number, so index 0xFFFFFFFF appears as -1.
    write_log_text_and(log_text::init_connection_index, std::to_string(static_cast<std::int32_t>(index)));
    const std::shared_ptr<SessionLayer> layer = hosting_layer(store);
    if (!layer) return false;
    write_log_text(log_text::dpca);
    if (index >= store.connection_count) return Error::fatal(connection_past_count, "a connection index past the count");
    // The inner ZELK_TRY unwraps the table helper's own result, the outer one the result of the
    // lambda. The index is tested again inside because the count is kept apart from the table's
    // vector.
    const ProviderId provider = ZELK_TRY(ZELK_TRY(store::with_connection_table(
        store, [&](std::shared_ptr<ConnectionTable>& table) -> Result<ProviderId> {
            if (!table) return Error::fatal(connection_table_absent, std::string(store.missing_table_text));
            if (index >= table->connections.size()) return Error::bad_input("a connection past the table");
            return table->connections[index].provider;
        })));
    // Chunks and flag left by an earlier connection are cleared first, since add_chunk adds to
    // what the store holds.
    store.address_chunks.write({});
    store.other_provider.store(0);
    address::add_chunk(store, address::service_provider_type, provider);
    if (provider == tcp_ip_provider) {
        const std::array<std::uint8_t, 64> host = store::connection_host_address(store);
        const auto end = std::find(host.begin(), host.end(), std::uint8_t{0});
        if (end == host.end()) return Error::bad_input("a host address without its end");
        // The terminating NUL goes into the chunk; choose_connection_of strips it again when it
        // reads the address back.
        address::add_chunk(store, address::inet_type, std::span<const std::uint8_t>(host.begin(), end + 1));
        // Port 0 adds no chunk, and choose_connection_of then stays with default_port.
        if (const std::uint32_t chosen_port = store::connection_port(store); chosen_port != 0) {
            const std::array<std::uint8_t, 2> port{static_cast<std::uint8_t>(chosen_port),
                                                   static_cast<std::uint8_t>(chosen_port >> 8)};
            address::add_chunk(store, address::inet_port_type, port);
        }
    } else {
        store.other_provider.store(1);
    }
    const Bytes composed = address::compose_address(address::copy_chunks(store));
    if (composed.size() == 0xFFFFFFC0u) return Error::bad_input("no list, or a size that wraps");
    count_network_bytes(store, static_cast<std::uint32_t>(composed.size()));
    ZELK_TRY(ZELK_TRY(store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>& table) -> Status {
        if (!table) return Error::bad_input(std::string(store.missing_table_text));
        table->address = composed;
        return ok();
    })));
    // The connection is chosen from the composed bytes, not from the provider known above, so the
    // address alone decides it.
    const SessionResult outcome = choose_connection_of(*layer, composed);
    write_log_text_code(log_text::init, outcome.ok() ? 0 : dp_session::result_code(outcome.error()));
    return outcome.ok();
}

bool password_refused() { return password_refused_flag.load(); }

Result<bool> find_sessions(ScreenPort& port, NetStore& store) {
    write_log_text(log_text::find_sessions);
    if (!hosting_layer(store)) return false;
    // The count and description are reset before the search starts, leaving only the application
    // id filled in for it.
    store.sessions_found = 0;
    store::clear_session_description(store);
    store.description.lock()->application_id = application_id;
    const CallOutcome searched = run_session_call(port, store, [](NetStore& held, std::span<const std::uint8_t> texts) {
        return enumerate_sessions(held, texts);
    });
    platform::blocking_wait().store(1);
    return searched.ok();
}

Result<bool> open_session(ScreenPort& port, NetStore& store, const OpenCallback& open, const GroupCallback& group,
                          std::size_t completion_text) {
    // The lambda holds its own copy of the open callback, as the call may be handed to the receive
    // worker. It splits the callback's 64-bit result into the two words a session call returns.
    const CallOutcome opened = run_session_call(port, store, [open](NetStore& held, std::span<const std::uint8_t>) {
        const CallOutcome outcome = call_outcome(open(held));
        return std::array<std::uint32_t, 2>{outcome.status, outcome.detail};
    });
    // Stored after each open, so a success or a different failure clears an earlier refusal.
    password_refused_flag.store(opened.status == static_cast<std::uint32_t>(SessionErrorKind::WrongPassword));
    const std::uint32_t code = outcome_code(opened);
    write_log_text_code(log_text::open, code);
    platform::blocking_wait().store(1);
    if (!opened.ok()) {
        // Only statuses up to 15 are cast to an error kind for the text; larger ones and OtherCode
        // are described by their code.
        const std::string why =
            opened.status == static_cast<std::uint32_t>(SessionErrorKind::OtherCode) || opened.status > 15
                ? dp_session::error_text(SessionError{SessionErrorKind::OtherCode, code})
                : dp_session::error_text(SessionError{static_cast<SessionErrorKind>(opened.status)});
        logfile::write_program_line(fmt::format("net: the session could not be opened (error {:#x}: {})", code, why));
        return false;
    }
    // Raised as soon as the open succeeds, so it is already 1 if the player or group step below
    // returns false.
    store.session_opened.store(1);
    const std::string name = text_before_nul((*store::own_player_name(store).read()).all());
    write_log_text_and(log_text::create_player, name);
    bool made = false;
    if (const auto session = hosting_session(store)) {
        const PlayerRecord record = store.own_record.read();
        const SessionResult created =
            dp_session::request(*session, dp_session::ask::CreatePlayer{name, Bytes(record.begin(), record.end())});
        // An id of 0 counts as a failure even when the request succeeded, because
        // add_to_race_group takes 0 to mean no player.
        if (created.ok() && created.value() != 0) {
            session->set_local_player(created.value(), *store.receive_signal.lock());
            store.own_player_id = created.value();
            made = true;
        }
    }
    if (!made) {
        logfile::write_program_line("net: the own player could not be made in the session");
        return false;
    }
    // An error from the group callback is passed up to the caller, while a plain false is logged
    // and returned as false.
    if (!ZELK_TRY(group(store))) {
        logfile::write_program_line("net: the group could not be made or joined");
        return false;
    }
    write_log_text(completion_text);
    return true;
}

Result<bool> host_session(ScreenPort& port, NetStore& store) {
    ZELK_TRY(show_wait_notice(port, wait_text::hosting));
    const std::string name = text_before_nul((*store::session_name(store).read()).all());
    write_log_text_and(log_text::host, name);
    if (!hosting_layer(store)) {
        logfile::write_program_line("net: no connection object to host with");
        return false;
    }
    for (std::size_t k = 0; k < 16; ++k) store::chosen_session_id(store).write_byte(k, 0);
    {
        // All 64 bytes are copied, including any after the NUL, so the name image must hold at
        // least that many.
        const auto name_image = *store::session_name(store).read();
        std::array<std::uint8_t, 64> layer_name{};
        std::copy_n(name_image.all().begin(), 64, layer_name.begin());
        store.session_layer_name.write(layer_name);
    }
    store::clear_session_description(store);
    {
        // The inner block releases the description's lock before open_session runs.
        auto description = store.description.lock();
        description->flags = hosted_session_flags;
        description->application_id = application_id;
        description->max_players = store::most_players(store);
        description->user_words = {23, 1, 0, 0};
    }
    // The name and description must be in the store by now, since the open callback is given
    // nothing but the store.
    return open_session(port, store, steam::host_session, make_race_group, log_text::host_complete);
}

bool add_to_race_group(NetStore& store) {
    const auto session = hosting_session(store);
    if (store.own_player_id == 0 || store.race_group_id == 0 || !session) return false;
    return dp_session::request(*session, dp_session::ask::AddToGroup{store.race_group_id, store.own_player_id}).ok();
}

bool make_race_group(NetStore& store) {
    const auto session = hosting_session(store);
    if (!session) return false;
    const SessionResult made = dp_session::request(*session, dp_session::ask::CreateGroup{std::string(race_group_name), {}});
    if (!made.ok() || made.value() == 0) return false;
    // Stored before the player is added, because add_to_race_group reads the group id from the
    // store.
    store.race_group_id = made.value();
    return add_to_race_group(store);
}

bool join_race_group(NetStore& store) {
    const auto session = hosting_session(store);
    if (!session) return false;
    // Folds ASCII and Latin-1 capitals to lower case, so 0xC4 becomes 0xE4. 0xD7 is left out
    // because it is the multiplication sign, not a letter.
    const auto fold = [](std::uint8_t c) -> std::uint8_t {
        if (c >= 'A' && c <= 'Z') return c + 0x20;
        if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) return c + 0x20;
        return c;
    };
    const auto same = [&](std::string_view a, std::string_view b) {
        a = a.substr(0, a.find('\0'));
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
                   return fold(static_cast<std::uint8_t>(x)) == fold(static_cast<std::uint8_t>(y));
               });
    };
    dp_session::GroupMap groups;
    {
        // The group map is copied under the state lock, so the name comparisons run without
        // holding it.
        std::lock_guard hold(session->state_lock);
        groups = session->state().groups;
    }
    for (const auto& [id, group] : groups) {
        // The first match in map order is used. If none matches and the stored group id is still
        // 0, add_to_race_group returns false.
        if (same(group.name, race_group_name)) {
            store.race_group_id = id;
            break;
        }
    }
    return add_to_race_group(store);
}

std::uint32_t set_session_description(NetStore& store, const dp_session::SessionDesc& description) {
    const auto session = hosting_session(store);
    if (!session) return static_cast<std::uint32_t>(SessionErrorKind::NoSessionYet);
    const SessionResult set = dp_session::request(*session, dp_session::ask::SetDescription{description});
    // The cast keeps the low 32 bits, the same half that call_outcome reads as the status.
    return static_cast<std::uint32_t>(set.word);
}

}  // namespace zelk::net
