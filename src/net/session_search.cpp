/*
 * Runs a search pass: it picks the source by the chosen connection, filters the candidates and
 * hands each one left to the recording step. That step logs the session and, if its user words
 * allow, writes it to the connection table at the store's current count. Nothing here resets that
 * count, so a pass appends to what is already counted. A true result from the recording step ends
 * the pass early.
 */
#include "net/session_search.hpp"

#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "fatal/refuse.hpp"
#include "logfile/game_log.hpp"
#include "net/connection_list.hpp"
#include "net/dp_session/discovery.hpp"
#include "net/dp_session/error.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/log_texts.hpp"
#include "net/steam/lobby_sessions.hpp"
#include "net/store.hpp"
#include "zelk/core/strings/names.hpp"
#include "zelk/platform/ffi/steam.hpp"

namespace zelk::net {
namespace {

using dp_session::SessionDesc;

constexpr std::uint32_t search_succeeded = 0xFFFFFFFFu;
constexpr std::array<std::uint32_t, 2> no_session_yet{static_cast<std::uint32_t>(dp_session::SessionErrorKind::NoSessionYet), 0};

void write_found_text(std::span<const std::uint8_t> log_texts) {
    const Bytes text = log_text_at(log_texts, log_texts.size(), log_text::found);
    logfile::write_line(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), false, 2);
}

void put_word(SessionRow& row, std::size_t at, std::uint32_t value) { std::memcpy(row.data() + at, &value, 4); }

// Step 7 of a session found: the row read, the name cleaned outside the lock, the row written.
Status write_session_row(NetStore& store, std::uint32_t index, const SessionDesc& session) {
    // Both the read and the write of the row go through this check of the index against the count
    // and the table's size, because the table can change between the two calls.
    const auto reach = [&](auto&& step) -> Status {
        if (index >= store.sessions_found) return Error::fatal(session_past_count, "a session index past the count");
        auto reached = store::with_connection_table(store, [&](std::shared_ptr<ConnectionTable>& table) -> Status {
            if (!table) return Error::fatal(session_table_absent, std::string(store.missing_table_text));
            if (index >= table->sessions.size()) return Error::bad_input("a session past the table");
            step(table->sessions[index]);
            return ok();
        });
        // Two layers can fail: getting at the table, then the step's own status inside it.
        if (!reached.ok()) return reached.error();
        return *reached;
    };
    // Starting from the held row keeps old bytes that nothing below overwrites, such as those
    // after a shorter new name.
    SessionRow row{};
    ZELK_TRY(reach([&](const SessionRow& held) { row = held; }));
    // The name ends at its first zero byte; without one, find gives npos and the whole name is
    // taken.
    const std::string name = session.name.substr(0, session.name.find('\0'));
    const std::string cleaned = strings::clean_name(name, 64, true);
    // At most 64 bytes may be copied to the row's start; a longer result would run into the fields
    // behind the name.
    if (cleaned.size() >= 65) return Error::bad_input("a name past its record");
    std::memcpy(row.data(), cleaned.data(), cleaned.size());  // with its NUL
    std::memcpy(row.data() + session_row_id, session.instance_id.data(), session.instance_id.size());
    put_word(row, 80, session.max_players);
    put_word(row, 84, session.current_players);
    // The four words land at bytes 88, 92, 96 and 100.
    for (std::size_t k = 0; k < 4; ++k) put_word(row, 88 + 4 * k, session.user_words[k]);
    row[session_row_password] = (session.flags & session_locked) != 0 ? 1 : 0;
    // The copy ends with the password byte, so whatever the row holds after it stays untouched.
    return reach([&](SessionRow& held) { std::memcpy(held.data(), row.data(), session_row_password + 1); });
}

std::vector<SessionDesc> heard_on_the_network(const connection::TcpIp& chosen, const dp_session::Id16& application) {
    const std::string host(chosen.host.begin(), chosen.host.end());
    std::vector<SessionDesc> sessions;
    for (discovery::FoundSession& found : discovery::search(host, chosen.port, application))
        sessions.push_back(std::move(found.session));
    return sessions;
}

std::vector<SessionDesc> lobbies_of_steam(const dp_session::Id16& application) {
    return steam::lobby_sessions(zelk::steam::api(), application, std::chrono::steady_clock::now());
}

}  // namespace

bool takes_new_players(const SessionDesc& session) {
    if ((session.flags & (session_takes_none | session_closed)) != 0) return false;
    // With a most of 8, 7 players pass (7 >= 7) and 8 do not (7 >= 8). A most of 0 wraps to
    // 0xFFFFFFFF, which no count exceeds.
    return session.max_players - 1u >= session.current_players;
}

// True comes back for the end of the pass and for a full table, false when the pass may go on, and
// an error when the row could not be written.
Result<bool> record_session_found(NetStore& store, std::span<const std::uint8_t> log_texts,
                                  const std::optional<SessionDesc>& session) {
    write_found_text(log_texts);
    if (!session) {
        logfile::write_line("00000001", true, 2);
        return true;
    }
    logfile::write_line("00000000", false, 2);
    logfile::write_line(session->name.substr(0, session->name.find('\0')), true, 2);
    // A session without this bit is logged but takes no row, and the pass goes on.
    if ((session->user_words[1] & 1) == 0) return false;
    // At a count of 255 the last row, index 255, is still filled; at 256 the pass stops.
    if (store.sessions_found > sessions_most - 1) return true;
    // The count must rise before the row is written, since the write refuses an index that is not
    // below it.
    const std::uint32_t index = store.sessions_found++;
    ZELK_TRY(write_session_row(store, index, *session));
    return false;
}

bool session_found(NetStore& store, std::span<const std::uint8_t> log_texts, const std::optional<SessionDesc>& session) {
    Result<bool> recorded = record_session_found(store, log_texts, session);
    if (!recorded.ok()) {
        fatal::treat_error(session_found_step, recorded.error());
        // Should the error handler return, the pass still stops here.
        return true;
    }
    return *recorded;
}

std::array<std::uint32_t, 2> enumerate_sessions(NetStore& store, std::span<const std::uint8_t> log_texts) {
    // Only the Steam source can be replaced by a caller; the TCP/IP kind always uses discovery.
    return enumerate_sessions(store, log_texts, lobbies_of_steam);
}

std::array<std::uint32_t, 2> enumerate_sessions(NetStore& store, std::span<const std::uint8_t> log_texts,
                                                const SteamCandidates& steam_candidates) {
    const dp_session::Id16 application = store.description.lock()->application_id;
    // The copied shared pointer keeps the layer alive after the lock is released at the end of
    // this statement.
    const std::shared_ptr<SessionLayer> layer = *store.session.lock();
    if (!layer) return no_session_yet;
    const ChosenConnection chosen = layer->connection();
    std::vector<SessionDesc> candidates;
    if (const auto* tcp = std::get_if<connection::TcpIp>(&chosen)) {
        candidates = heard_on_the_network(*tcp, application);
    } else if (std::holds_alternative<connection::Steam>(chosen)) {
        candidates = steam_candidates(application);
    } else {
        return no_session_yet;
    }
    for (const SessionDesc& candidate : candidates) {
        if (!takes_new_players(candidate)) continue;
        // Stopping here skips the end-of-pass call below, so its log lines appear only when every
        // candidate was gone through.
        if (session_found(store, log_texts, candidate)) return {search_succeeded, 0};
    }
    (void)session_found(store, log_texts, std::nullopt);
    // A pass that finds nothing is a success too.
    return {search_succeeded, 0};
}

}  // namespace zelk::net
