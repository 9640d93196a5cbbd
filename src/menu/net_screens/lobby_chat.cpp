/*
 * Moves chat between the typed entry, the queue of received lines and the chat text, and carries
 * out the host's kick command. send_typed_line handles a finished entry, first calling
 * take_chat_lines so that lines already waiting come before the new one. The host adds a line to
 * its own text and hands it to relay_chat_line, which numbers it and sends it out; another machine
 * just sends its line towards the host and adds nothing itself. sort_chat_queue uses those numbers
 * to put lines in the host's order.
 */
#include "menu/net_screens/lobby_chat.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "menu/net_screens/lobby_buttons.hpp"
#include "net/dp_session/peer_link.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/message.hpp"
#include "net/owner.hpp"
#include "net/send.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::net_screens {
namespace {

constexpr std::string_view chat_text_unended = "a text without its end in its block";
constexpr std::string_view chat_player_past_eight = "a player number of 8 or more";

// Text of nothing but white space gives an empty view. The result points into the caller's
// characters, so they must outlive it.
std::string_view trimmed_chat_name(std::string_view text) {
    constexpr std::string_view space = "\t\n\f\r ";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Folds A to Z alone; other bytes, accented letters among them, must match exactly.
bool same_folded(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// Hands out a shared pointer, so the session stays alive for the caller after the store's lock is
// released. Null when there is no layer.
std::shared_ptr<net::dp_session::DpSession> chat_session(net::NetStore& store) {
    const std::shared_ptr<net::SessionLayer> layer = *store.session.lock();
    return layer ? layer->session() : nullptr;
}

// The first player the session layer knows as owned by the host's machine.
std::uint32_t session_host_player(net::NetStore& store) {
    // The result 0 means that no such player is known, and send_typed_line then picks another
    // receiver.
    const auto session = chat_session(store);
    if (!session) return 0;
    std::lock_guard hold(session->state_lock);
    for (const auto& [id, player] : session->state().players)
        if (player.owner == net::dp_session::host_peer_id) return id;
    return 0;
}

}  // namespace

void drop_queued_chat(net::NetStore& store) { store.chat_queue.lock()->clear(); }

void sort_chat_queue(std::vector<net::ChatLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const net::ChatLine& a, const net::ChatLine& b) {
        // Two lines of kind 0 compare equal both ways, which lets the stable sort keep their
        // arrival order. Lines (kind 1, value 7), (kind 0), (kind 1, value 5) come out as kind 0,
        // then 5, then 7.
        if (a.kind == 0 || b.kind == 0) return a.kind == 0 && b.kind != 0;
        return a.value < b.value;
    });
}

// Passes one line on under the next number of lobby_counter. The author is not left out: a machine
// that does not host sees its own line when it comes back from here. Only empty ids and this
// machine's own id are skipped. The text is expected without its NUL and is cut to
// relayed_text_limit bytes.
Status relay_chat_line(net::NetStore& store, std::uint32_t author, std::span<const std::uint8_t> text) {
    const std::uint32_t number = store.lobby_counter.fetch_add(1);
    const auto cut = text.first(std::min(text.size(), relayed_text_limit));
    const net::Bytes bytes =
        net::encode_message(net::message::HostLine{author, number, net::Bytes(cut.begin(), cut.end())});
    const std::uint32_t players = net::store::human_players(store);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(players, 8); ++i) {
        const std::uint32_t id = store.players[i].id;
        if (id != 0 && id != store.own_player_id) net::send_to_player(store, 1, id, bytes);
    }
    if (players > 8) return Error::fatal(0, std::string(chat_player_past_eight));
    return ok();
}

Status take_chat_lines(net::NetStore& store, const net::ChatRowMeasure& measure) {
    std::vector<net::ChatLine> lines;
    {
        // The queue is emptied into a local list under its lock, and the lock ends with this
        // block, so sorting, drawing into the text and sending do not hold up whoever fills the
        // queue.
        auto queue = store.chat_queue.lock();
        lines.assign(queue->begin(), queue->end());
        queue->clear();
    }
    if (lines.size() > 1) sort_chat_queue(lines);
    const std::uint32_t players = net::store::human_players(store);
    for (const net::ChatLine& line : lines) {
        std::optional<std::uint32_t> slot;
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(players, 8); ++i) {
            if (store.players[i].id == line.player) {
                slot = i;
                break;
            }
        }
        // A missing author is normally one who has left, so the line is logged and skipped. With
        // more than 8 players the author might be in a slot the search did not reach, and that is
        // a fatal error instead.
        if (!slot) {
            if (players > 8) return Error::fatal(0, std::string(chat_player_past_eight));
            logfile::write_program_line(chat_author_left);
            continue;
        }
        ZELK_TRY(net::add_chat_line(store, measure, *slot, line.text));
        if (line.kind == 0) {
            const auto end = std::find(line.text.begin(), line.text.end(), std::uint8_t{0});
            if (end == line.text.end()) return Error::bad_input(std::string(chat_text_unended));
            // The span stops before the NUL, as relay_chat_line takes bare text.
            ZELK_TRY(relay_chat_line(store, line.player, std::span(line.text.data(), end - line.text.begin())));
        }
    }
    return ok();
}

// Works on the text up to its first NUL. Seven line feeds, the empty chat of eight lines, come
// back from the third one on, leaving six lines. With fewer than two line feeds the view starts at
// the NUL and shows nothing.
std::span<const std::uint8_t> drop_old_lines(std::span<const std::uint8_t, 768> text) {
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    if (end == text.begin()) return text;
    const auto first = std::find(text.begin(), end, std::uint8_t{'\n'});
    if (first == end) return {end, text.end()};
    const auto second = std::find(first + 1, end, std::uint8_t{'\n'});
    if (second == end) return {end, text.end()};
    return {second + 1, text.end()};
}

// The kick word ends in a space, so "/kick" alone is ordinary chat while "/KICK Bob" is a command.
// An early NUL ends the comparison before bytes left behind it are read.
bool is_kick_command(std::span<const std::uint8_t, 64> line) {
    for (std::size_t k = 0; k < kick_word.size(); ++k) {
        std::uint8_t c = line[k];
        if (c == 0) return false;
        if (c >= 'A' && c <= 'Z') c += 0x20;
        if (c != static_cast<std::uint8_t>(kick_word[k])) return false;
    }
    return true;
}

// Finds the player by name, then the machine that owns that player, then the link to that machine.
// Refusals come back as answer ids for the chat; only a player count past 8 is an error. If two
// players share a name, the lower slot is taken, and the host's own slot is passed over.
Result<strings::TextId> kick_player(net::NetStore& store, std::string_view wanted) {
    wanted = trimmed_chat_name(wanted);
    if ((own_flags(store) & net::player_flags::hosts) == 0) return kick_answer::not_host;
    const std::uint32_t players = net::store::human_players(store);
    const std::uint32_t own = net::store::own_slot(store);
    std::optional<std::uint32_t> match;
    for (std::uint32_t i = 0; i < players; ++i) {
        if (i >= 8) return Error::fatal(0, std::string(chat_player_past_eight));
        if (i == own) continue;
        const net::Bytes name = net::copy_locked_name(store.players[i].name);
        const std::string text(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
        if (same_folded(trimmed_chat_name(text), wanted)) {
            match = i;
            break;
        }
    }
    if (!match) return kick_answer::no_player;
    const std::uint32_t id = store.players[*match].id;
    const auto session = chat_session(store);
    if (id == 0 || !session || !session->hosts()) return kick_answer::failed;
    std::uint32_t peer = 0;
    {
        // The owner is copied out in this block so that state_lock is released before peer_lock is
        // taken; the two are not held together here.
        std::lock_guard hold(session->state_lock);
        const auto found = session->state().players.find(id);
        if (found == session->state().players.end()) return kick_answer::failed;
        peer = found->second.owner;
    }
    if (peer == net::dp_session::host_peer_id) return kick_answer::failed;
    std::lock_guard hold(session->peer_lock);
    const auto link = session->peers().find(peer);
    if (link == session->peers().end() || !link->second) return kick_answer::failed;
    net::dp_session::send_control(*link->second, 10);
    // Reports that the control message was handed to the link, not that the player has already
    // gone.
    return kick_answer::done;
}

Status send_typed_line(net::NetStore& store, const net::ChatRowMeasure& measure,
                       const std::function<std::string(strings::TextId)>& answer_text) {
    const auto entry_image = *net::store::chat_entry(store).read();
    std::array<std::uint8_t, 64> line{};
    // A copy of the entry, so that emptying the entry later does not touch the line being handled.
    std::copy_n(entry_image.all().begin(), 64, line.begin());
    const auto empty_entry = [&] { net::store::chat_entry(store).write_byte(0, 0); };
    if (is_kick_command(line)) {
        const auto end = std::find(line.begin() + 6, line.end(), std::uint8_t{0});
        const strings::TextId answer = ZELK_TRY(kick_player(store, std::string_view(
            reinterpret_cast<const char*>(line.data()) + 6, static_cast<std::size_t>(end - line.begin() - 6))));
        std::string text = answer_text(answer);
        text.push_back('\0');
        // The kick's answer is added to this machine's chat text alone, under its own slot, and is
        // not relayed.
        ZELK_TRY(net::add_chat_line(store, measure, net::store::own_slot(store),
                                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
        empty_entry();
        return ok();
    }
    if (line[0] == 0) return ok();
    // Must come before the new line is added: on the host the waiting lines then also get lower
    // relay numbers than the typed one.
    ZELK_TRY(take_chat_lines(store, measure));
    const auto end = std::find(line.begin(), line.end(), std::uint8_t{0});
    if (end == line.end()) return Error::bad_input(std::string(chat_text_unended));
    const auto length = static_cast<std::size_t>(end - line.begin());
    if ((own_flags(store) & net::player_flags::hosts) != 0) {
        ZELK_TRY(net::add_chat_line(store, measure, net::store::own_slot(store), line));
        if (length != 0 && store.own_player_id != 0)
            ZELK_TRY(relay_chat_line(store, store.own_player_id, std::span(line.data(), length)));
    } else {
        const net::Bytes bytes = net::encode_message(net::message::ChatToHost{net::Bytes(line.begin(), end)});
        // The host's player is the first choice. If the session does not know one, the line goes
        // to the race group, and without a group to id 0.
        if (const std::uint32_t host = session_host_player(store); host != 0)
            net::send_to_player(store, 1, host, bytes);
        else if (store.race_group_id != 0)
            net::send_to_player(store, 2, store.race_group_id, bytes);
        else
            net::send_to_player(store, 0, 0, bytes);
    }
    empty_entry();
    return ok();
}

}  // namespace zelk::menu::net_screens
