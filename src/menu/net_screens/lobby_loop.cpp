/*
 * Runs one whole stay in the network lobby, from choosing a connection to taking the link down.
 * LobbyRun::run opens or joins a session, then repeats a cycle of begin_cycle, frames and race
 * until one of the latter two gives Way::Leave, and finishes with leave. Within frames each key
 * goes either to the chat edit or to the buttons, and start_step and reopen_step watch the
 * players' flags. The steps share the store, the own record and the sync token, whose count has to
 * stay level between the machines. The menus, the race and the tunes are reached through the
 * callbacks in LobbyCalls, many of which may be left empty.
 */
#include "menu/net_screens/lobby_loop.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "menu/list_state/lists.hpp"
#include "menu/list_state/sessions.hpp"
#include "menu/net_screens/backdrop.hpp"
#include "menu/net_screens/lobby_buttons.hpp"
#include "menu/net_screens/lobby_chat.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/net_screens/lobby_table.hpp"
#include "menu/net_screens/show_message.hpp"
#include "net/connection_list.hpp"
#include "net/destroy.hpp"
#include "net/hosting.hpp"
#include "net/inboxes.hpp"
#include "net/lobby/players_found.hpp"
#include "net/lobby/race_agreement.hpp"
#include "net/log_texts.hpp"
#include "net/progress.hpp"
#include "net/dp_session/error.hpp"
#include "net/remembered_host.hpp"
#include "net/store.hpp"
#include "net/text_edit.hpp"
#include "zelk/core/strings/names.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::net_screens {
namespace {

// Lobby means carry on, and what follows depends on who returns it: frames stays in its loop after
// a key step, run goes from frames to the race, and after a race a new cycle begins. Leave ends
// the stay.
enum class Way : std::uint8_t { Lobby, Leave };

using dp_session_description = net::dp_session::SessionDesc;
// Both bits are set on the session's description when a race starts and cleared together by
// reopen_step.
constexpr std::uint32_t takes_no_players = 0x01, session_closed_flag = 0x20;
// The lobby's name in the program log's lines of the keys it takes, as a menu screen logs its own.
constexpr std::string_view lobby_loop_name = "menu::net_screens::lobby_loop";

// A key the lobby took, with what it went to: the lit button, or the chat entry's row.
void note_lobby_key(std::uint8_t key, std::string_view taker, std::uint32_t index) {
    logfile::write_program_line(fmt::format("{}: key {} taken, {} {}", lobby_loop_name, key, taker, index));
}

// Holds references to the caller's screen, calls and entry, so it must not outlive the
// lobby_screens call that builds it.
struct LobbyRun {
    NetScreen& screen;
    const LobbyCalls& calls;
    std::uint8_t role;
    const LobbyEntry& entry;
    // Whether the start step's condition held in the last frame.
    bool start_held = false;

    net::NetStore& store() { return screen.store; }
    net::ScreenPort& port() { return screen.port; }

    void highlight(std::uint32_t index) {
        auto list = screen.list.write();
        list->highlight_on = 1;
        list->highlighted = index;
        // Restarts the blink from the current tick, which is why code that keeps the same button
        // lit still calls highlight.
        list->blink_base = list->now_tick;
    }
    void highlight_off() { screen.list.write()->highlight_on = 0; }

    MessageEnd message_end() const { return entry.then_quit ? MessageEnd::AfterItsStay : MessageEnd::AtAKey; }
    // Gives Leave once the message is done, so a failing step can return this call directly.
    Result<Way> message(strings::TextId id) {
        ZELK_TRY(hold_message(screen, id, message_end()));
        return Way::Leave;
    }

    Status name_step() {
        const std::string cleaned = strings::clean_name(calls.player_name ? calls.player_name() : std::string(), 31, true);
        // Room is needed for 31 characters and the NUL. The buffer is cleared before writing so
        // that a shorter name leaves no tail of a longer one.
        if (cleaned.size() + 1 > 32) return Error::bad_input("past the end of a buffer");
        auto name = net::store::own_player_name(store()).write();
        name->clear();
        name->put_text(0, cleaned);
        return ok();
    }

    // Settles which connection to use, opens it, and goes on to host or join. An entry of class 2
    // brings its own connection and gives up if that one is missing, without offering the list.
    // Other entries try the connection chosen before and show the list only when it cannot be
    // found.
    Result<Way> choose_and_open() {
        if (!ZELK_TRY(net::connection_found(store()))) {
            log_net_line("no network connection was found");
            return message(no_connection_message);
        }
        std::optional<std::uint32_t> index;
        if (entry_class(entry.kind) == 2) {
            index = ZELK_TRY(net::find_connection(store(), entry.connection));
            if (!index) {
                log_net_line("the invitation's connection is not available");
                return Way::Leave;
            }
        } else {
            const auto chosen_image = *net::store::chosen_connection_id(store()).read();
            net::ProviderId chosen{};
            std::copy_n(chosen_image.all().begin(), 16, chosen.begin());
            index = ZELK_TRY(net::find_connection(store(), chosen));
            if (!index) index = ZELK_TRY(list_state::choose_connection(screen));
            if (!index) return Way::Leave;
        }
        ZELK_TRY(net::connection_record(store(), *index));
        if (!ZELK_TRY(net::open_connection(port(), store(), *index))) {
            log_net_line("the connection could not be made");
            return message(no_connection_message);
        }
        return role == lobby_role_host ? host() : join();
    }

    Result<Way> host() {
        // The flag goes into the own record before the session is made. It is not taken back on
        // failure here; run zeroes the record at the start of the next stay.
        set_own_flags(store(), own_flags(store()) | net::player_flags::hosts);
        if (ZELK_TRY(net::host_session(port(), store()))) return Way::Lobby;
        // A port already in use gets its own message with the number in it. Zero means that the
        // failure had another cause, which falls through to the general message.
        if (const std::uint16_t in_use = net::take_port_in_use(); in_use != 0) {
            ZELK_TRY(show_port_in_use(screen, in_use, message_end()));
            return Way::Leave;
        }
        log_net_line("the session could not be hosted (the lines above say why)");
        return message(no_session_message);
    }

    Result<Way> join() {
        if (!calls.sessions.find_sessions || !ZELK_TRY(calls.sessions.find_sessions())) {
            log_net_line("no session was found to join");
            return message(no_session_message);
        }
        const std::uint8_t kind_class = entry_class(entry.kind);
        // Class 0 asks with 0 and the others with 1. An entry of kind 1 replaces that with 2 and
        // names the session it wants.
        list_state::SessionRequest request{static_cast<std::uint8_t>(kind_class == 0 ? 0 : 1), {}};
        if (kind_class == 2 && entry.kind == 1) request = {2, entry.session};
        // Goes round again only when the player asked to go back to the list; every other outcome
        // returns.
        for (;;) {
            const auto chosen = ZELK_TRY(list_state::choose_session(screen, request, calls.sessions));
            if (!chosen) {
                log_net_line("no session was chosen");
                return Way::Leave;
            }
            if (ZELK_TRY(list_state::join_chosen_session(screen, *chosen, calls.sessions))) return Way::Lobby;
            // exchange reads and clears the wish in one step, so it cannot send a later join back
            // to the list as well.
            if (list_state::back_to_list().exchange(false)) {
                if (kind_class == 1) return Way::Leave;
                // The next round uses a default request, so a session named by the entry is not
                // asked for a second time. Class 1 leaves before this point.
                request = {};
                continue;
            }
            if (calls.sessions.password_refused && calls.sessions.password_refused())
                return message(password_refused_message);
            log_net_line("the session could not be joined (the lines above say why)");
            return message(no_session_message);
        }
    }

    // Resets what lasts for the whole stay, whereas begin_cycle resets what belongs to one round.
    // Chat therefore survives a race, and a replay or posted result is still known when the
    // players come back.
    void enter_lobby() {
        store().race_networked.store(1);
        if (role == lobby_role_join) store().new_round.store(1);
        {
            auto text = net::store::chat_text(store()).write();
            text->clear();
            // Seven line feeds make eight empty lines, the layout drop_old_lines cuts from.
            text->put_text(0, "\n\n\n\n\n\n\n");
        }
        drop_queued_chat(store());
        // begin_cycle raises this before the first frame, so the first round runs with token 1.
        store().sync_token = 0;
        net::store::set_race_message_sequence(store(), 0x80);
        net::store::set_result_posted(store(), 0);
        net::store::set_replay_available(store(), 0);
    }

    // Puts the lobby into its starting state, once before the first frames and again after each
    // race that did not end the stay.
    Status begin_cycle() {
        store().start_flag.store(0);
        store().check_flag.store(0);
        // The frames of a cycle begin afresh: the round the last cycle's frames agreed on is not
        // one that failed, and counting it so would move the token past the joiners', who raise
        // theirs once a cycle as the host does.
        start_held = false;
        if (calls.lobby_tune) calls.lobby_tune();
        net::store::set_human_players(store(), 0);
        net::store::set_computer_cars(store(), 0);
        net::store::set_keep_player_list(store(), 0);
        net::load_progress_list().clear();
        net::race_progress_list().clear();
        ZELK_TRY(show_lobby_backdrop(screen));
        {
            auto list = screen.list.write();
            list->now_tick = port().input_tick();
            list->blink_base = list->now_tick;
        }
        // frames sends keys to the chat while this edit is active; clearing it gives the first key
        // of the cycle to the buttons.
        store().text_edit_b.write()->active = 0;
        // The pause: keys pressed meanwhile count for nothing.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(cycle_pause_ms);
        while (std::chrono::steady_clock::now() < until) {
            // Sleeps only when no key was waiting, so a backlog of keys is drained without delay.
            if (port().take_key() == 0) port().sleep_ms(5);
        }
        highlight(chat_button);
        const std::uint32_t now = port().game_clock();
        // Counts as a fresh refresh, so the timed one in frames comes a full list_refresh_ms
        // later.
        net::store::set_last_list_refresh(store(), now);
        net::store::set_last_sync_send(store(), now);
        store().players_changed.store(1);
        ++store().sync_token;
        // A sample of the hosts flag taken once a cycle. button_view reads it to decide whether
        // the course button is offered and whether the arrow keys step over it.
        store().became_host.store(own_flags(store()) & net::player_flags::hosts);
        logfile::write_program_line(fmt::format("{}: takes keys", lobby_loop_name));
        return ok();
    }

    // Acts on the lit button. Cases that break out restart the blink on the button that is lit
    // afterwards, while those that return early either did nothing or have already set the
    // highlight.
    Result<Way> press(std::uint32_t button) {
        switch (button) {
            case 0: {
                const std::uint8_t flags = own_flags(store());
                set_own_flags(store(), toggled_ready_flags(flags));
                // Tests the flags from before the toggle, so this runs when the player takes ready
                // back, not when ready is set.
                if ((flags & net::player_flags::ready) != 0) ZELK_TRY(net::player_found(store()));
                highlight(chat_button);
                return Way::Lobby;
            }
            case 1:
            case 2:
            case 4:
            case 5:
                if (!ZELK_TRY(press_menu_button(screen, calls, button))) return Way::Lobby;
                break;
            case 3: {
                net::store::chat_entry(store()).write_byte(0, 0);
                // The handle lives in this case's own block, so it is gone before highlight opens
                // the list for writing further down.
                const auto list = screen.list.read();
                if (list->highlight_on == 0) return Error::bad_input(std::string(highlight_off_text));
                net::store::begin_text_edit(store(), store().text_edit_b, list->highlighted, 4, 4);
                break;
            }
            case 6:
            case 7:
                // These buttons are not offered to other machines; the check also covers a
                // highlight that still stands on one of them.
                if ((own_flags(store()) & net::player_flags::hosts) == 0) return Way::Lobby;
                {
                    // The inner block releases the record before player_found is called.
                    auto record = store().own_record.lock();
                    (*record)[5] = button == 6 ? next_computer_cars_byte((*record)[5]) : toggled_start_mode_byte((*record)[5]);
                }
                ZELK_TRY(net::player_found(store()));
                break;
            default: break;
        }
        // Copied to a local first, so that the read handle has ended before highlight writes the
        // same list.
        const std::uint32_t lit = screen.list.read()->highlighted;
        highlight(lit);
        return Way::Lobby;
    }

    // Also runs in frames without a key: key 0 matches nothing in button_key, comes out as Common
    // and goes to common_key. Asking for a button while no highlight is lit is an error.
    Result<Way> button_step(std::uint8_t key) {
        if (screen.list.read()->highlight_on == 0) return Error::bad_input(std::string(highlight_off_text));
        const std::uint32_t index = screen.list.read()->highlighted;
        const KeyOutcome outcome = button_key(button_view(store()), index, key);
        if (outcome.ask == KeyAsk::Moved) highlight(outcome.index);
        // The line names the button lit after the key's move, before a press acts on it.
        if (key != 0) note_lobby_key(key, "button", screen.list.read()->highlighted);
        switch (outcome.ask) {
            case KeyAsk::Moved:
            case KeyAsk::Unmoved: break;
            case KeyAsk::Tab:
                // Switches the time gaps on or off, and highlight then restarts the blink on the
                // same button.
                net::store::set_time_gaps(store(), net::store::time_gaps(store()) == 0 ? 1 : 0);
                highlight(index);
                break;
            case KeyAsk::Leave: highlight_off(); return Way::Leave;
            case KeyAsk::Press: return press(index);
            case KeyAsk::Common: ZELK_TRY(port().common_key(key)); break;
        }
        return Way::Lobby;
    }

    Result<Way> chat_step(std::uint8_t key) {
        // Called with key 0 as well, so the edit is stepped every frame while it is open. Only the
        // answer 1 sends the line, and no answer leaves the lobby.
        const std::uint8_t answer = ZELK_TRY(port().edit_step(store().text_edit_b, key));
        if (answer == 1) {
            ZELK_TRY(send_typed_line(store(), calls.measure, [&](strings::TextId id) { return port().added_text(id); }));
        }
        return Way::Lobby;
    }

    // Runs until the player leaves, the window closes, the session is gone or a start is agreed.
    // Chat is taken before drawing, so a received line shows in the same frame, and the session is
    // checked before anything below uses it.
    Result<Way> frames() {
        for (;;) {
            port().follow_window();
            if (port().quit()) {
                highlight_off();
                return Way::Leave;
            }
            ZELK_TRY(take_chat_lines(store(), calls.measure));
            ZELK_TRY(draw_lobby_frame(screen));
            if (!*store().session.lock()) {
                highlight_off();
                return Way::Leave;
            }
            const std::uint32_t now = port().game_clock();
            // The unsigned difference read as signed stays right when the clock wraps: a last
            // refresh at 0xFFFFFFF0 and a clock of 0x10 give 32, not a huge negative span.
            if (static_cast<std::int32_t>(now - net::store::last_list_refresh(store())) >= static_cast<std::int32_t>(list_refresh_ms)) {
                net::store::set_last_list_refresh(store(), now);
                ZELK_TRY(net::player_found(store()));
            }
            screen.list.write()->now_tick = port().input_tick();
            const std::uint8_t key = port().take_key();
            if (key == 0) port().sleep_ms(idle_sleep_ms);
            // Read once before the key is handled, so the key that ends the edit is not also taken
            // as a press on a button. While it is set, escape too goes to the edit and does not
            // leave the lobby.
            const bool chatting = store().text_edit_b.read()->active != 0;
            if (key != 0 && chatting) note_lobby_key(key, "chat entry", screen.list.read()->highlighted);
            if (ZELK_TRY(chatting ? chat_step(key) : button_step(key)) == Way::Leave) return Way::Leave;
            ZELK_TRY(start_step());
            // Checked before reopen_step, so an agreed start does not open the session to new
            // players in the same frame.
            if (store().start_flag.load() != 0) return Way::Lobby;
            reopen_step();
        }
    }

    bool hosts() { return (own_flags(store()) & net::player_flags::hosts) != 0; }

    // The host starts an agreement once two or more players are all ready; a condition that no
    // longer holds makes the acknowledgements gathered count no more.
    Status start_step() {
        const std::uint32_t humans = net::store::human_players(store());
        // False on a machine that does not host, so start_flag is not set from this step there.
        const bool holds = hosts() && humans >= 2 &&
                           net::all_players_flagged(store(), net::player_flags::ready, humans) == net::player_flags::ready;
        if (holds) {
            // Called again in each frame while the condition holds, until it reports that the
            // agreement is complete.
            if (ZELK_TRY(net::sync_pass(store(), port().game_clock(), net::sync_request::start))) store().start_flag.store(1);
        } else if (start_held) {
            // Reached once, in the frame where the condition stops holding, since start_held then
            // turns false. Raising the token in every such frame would move it away from the
            // joiners'.
            store().players_changed.store(1);
            ++store().sync_token;
        }
        start_held = holds;
        return ok();
    }

    // The session's description with the flags changed, named by the session name, set on the
    // session; its DirectPlay code (0 for success).
    std::uint32_t describe_session(std::uint32_t set_flags, std::uint32_t clear_flags) {
        {
            // Clearing is applied after setting, so a bit in both masks ends up cleared. With 0x21
            // to clear, flags of 0x25 become 0x04. The block releases the description before it is
            // read again below.
            auto description = store().description.lock();
            description->flags = (description->flags | set_flags) & ~clear_flags;
        }
        const auto name = *net::store::session_name(store()).read();
        const dp_session_description described = net::store::session_description_named(store(), name.all(), 64);
        const std::uint32_t status = net::set_session_description(store(), described);
        return net::outcome_code(net::CallOutcome{status, 0});
    }

    // Once nobody is racing any more the host lets new players in again.
    void reopen_step() {
        const std::uint32_t humans = net::store::human_players(store());
        if (humans == 0) return;
        for (std::uint32_t slot = 0; slot < std::min<std::uint32_t>(humans, net::player_slot_count); ++slot) {
            const std::uint8_t flags = store().players[slot].record.read()[0];
            // A player who is racing and has none of the bits in every_flag is still out, so
            // nothing is reopened yet.
            if ((flags & net::player_flags::racing) != 0 && (flags & net::player_flags::every_flag) == 0) return;
        }
        // Done on every machine, not only the host. It lets the right arrow in button_key reach
        // the ready button again.
        net::store::set_result_posted(store(), 0);
        const std::uint32_t flags = net::store::session_description(store()).flags;
        // With both bits already clear there is nothing to change, which keeps the description
        // from being sent again in each frame.
        if ((flags & (takes_no_players | session_closed_flag)) == 0 || !hosts() || !*store().session.lock()) return;
        const std::uint32_t code = describe_session(0, takes_no_players | session_closed_flag);
        log_net_line(fmt::format("new players let in again ({:#x})", code));
    }

    // The agreed start: new players kept out, the race loaded, the check agreed, the race run and
    // its time posted. Leave when nobody else is left, the wait was abandoned or the own car
    // ended stopped.
    Result<Way> race() {
        highlight(1);
        if (hosts()) {
            const std::uint32_t code = describe_session(takes_no_players | session_closed_flag, 0);
            net::write_log_text_code(net::log_text::disable_new_players, code);
        }
        net::write_log_text(net::log_text::lets_rally);
        // begin_cycle sets this back to 0 when the lobby returns.
        net::store::set_keep_player_list(store(), 1);
        if (net::store::own_slot(store()) > 7) net::refuse_player_number();
        const std::uint32_t humans = net::store::human_players(store());
        if (humans > net::player_slot_count) net::refuse_player_number();
        bool others = false;
        // Looks at slot 0 even when the count is 0. Any player without the hosts flag counts as
        // someone to race with.
        for (std::uint32_t slot = 0; slot < std::max<std::uint32_t>(humans, 1); ++slot)
            if ((store().players[slot].record.read()[0] & net::player_flags::hosts) == 0) others = true;
        if (!others) return Way::Leave;
        // Computer cars fill only the slots that people leave free: with eight slots, three people
        // and a wish of 7, five take part. The subtraction needs humans to be no more than the
        // slot count, or it would wrap.
        net::store::set_computer_cars(store(), std::min<std::uint32_t>(net::host_computer_cars(store()), static_cast<std::uint32_t>(net::player_slot_count) - humans));
        // Checked before the first callback, so that a race is not prepared when a later step is
        // absent.
        if (!calls.prepare_race || !calls.set_up_race || !calls.run_race || !calls.back_from_race)
            return Error::bad_input("a network race without the race's steps");
        ZELK_TRY(calls.prepare_race());
        ZELK_TRY(calls.set_up_race());
        // Read afresh because loading may have taken long; both timers then start from the moment
        // the wait begins.
        const std::uint32_t now = port().game_clock();
        net::store::set_last_list_refresh(store(), now);
        net::store::set_last_sync_send(store(), now);
        store().players_changed.store(1);
        ZELK_TRY(net::player_found(store()));

        bool abandoned = false;
        for (;;) {
            port().follow_window();
            // Each pass takes a key, so keys other than escape are dropped during the wait.
            if (port().take_key() == lobby_key::escape || port().quit()) {
                abandoned = true;
                break;
            }
            if (ZELK_TRY(net::await_race_check(store(), port().game_clock()))) break;
            port().sleep_ms(idle_sleep_ms);
        }
        net::NetworkRaceResult result;
        if (!abandoned) {
            if (calls.zero_screen_height && calls.zero_screen_height())
                return Error::bad_input(std::string(zero_screen_height_text));
            (void)ZELK_TRY(net::with_inboxes(store(), [&](net::Inboxes& inboxes) { return net::take_inbox(store(), inboxes); }));
            result = ZELK_TRY(calls.run_race());
        }
        // Also called after an abandoned wait, because prepare_race and set_up_race have run by
        // then.
        ZELK_TRY(calls.back_from_race());
        // A stopped car or an abandoned wait leaves before a time is posted, so the default result
        // is not sent.
        if (abandoned || result.stopped) return Way::Leave;
        net::store::set_replay_available(store(), calls.replay_available && calls.replay_available() ? 1 : 0);
        ZELK_TRY(net::post_result(store(), result.stage_time));
        log_net_line(fmt::format("this machine's race time posted: {} hundredths of a second", result.stage_time));
        return Way::Lobby;
    }

    // Takes the link down in a fixed order: tell the player, end the networked state, wait for the
    // signal to clear, then destroy the session. It also serves a stay that never got as far as
    // the lobby.
    Status leave() {
        net::write_log_text(net::log_text::stopping_link);
        // enter_lobby is what sets this, so the notice is shown only after a lobby was really
        // entered. It must be read before the store below clears it.
        if (store().race_networked.load() != 0) {
            ZELK_TRY(show_lobby_backdrop(screen));
            ZELK_TRY(net::show_wait_notice(port(), net::wait_text::leaving));
        }
        store().race_networked.store(0);
        // The window is still followed while waiting. If it is closing and the worker has ended,
        // the loop gives up, as nothing might be left to clear the signal.
        while (store().signalled.load() != 0) {
            port().sleep_ms(1);
            port().follow_window();
            if (port().quit() && store().worker_ended.load() != 0) break;
        }
        ZELK_TRY(net::destroy_dplay(store()));
        if (calls.menu_tune) calls.menu_tune();
        if (calls.drop_invitation) calls.drop_invitation();
        return ok();
    }

    // Gives false when no lobby was reached and true when one was, whatever ended it; leave has
    // run in both cases.
    Result<bool> run() {
        net::write_log_text(net::log_text::starting_link);
        net::store::set_role(store(), role);
        ZELK_TRY(name_step());
        {
            auto record = store().own_record.lock();
            // Clears flags, car and choices of an earlier stay. Byte 4 gets a marker of its own
            // because 0 there would not say that no course is chosen.
            record->fill(0);
            (*record)[4] = lobby_course_none;
        }
        if (calls.enter) ZELK_TRY(calls.enter());
        {
            // No result yet.
            auto record = store().own_record.lock();
            // Comes after the enter callback, so bytes 8 to 15 start at zero whatever that
            // callback wrote there.
            for (std::size_t k = 8; k < 16; ++k) (*record)[k] = 0;
        }
        ZELK_TRY(show_lobby_backdrop(screen));
        if (ZELK_TRY(choose_and_open()) == Way::Leave) {
            ZELK_TRY(leave());
            return false;
        }
        enter_lobby();
        for (;;) {
            ZELK_TRY(begin_cycle());
            if (ZELK_TRY(frames()) == Way::Leave) break;
            if (ZELK_TRY(race()) == Way::Leave) break;
        }
        ZELK_TRY(leave());
        return true;
    }
};

}  // namespace

// Kinds 0, 1 and 4 share class 2, the one that brings its own connection. The rest are shifted
// down by two: kind 2 gives class 0 and kind 3 class 1.
std::uint8_t entry_class(std::uint8_t kind) {
    if (kind == 0 || kind == 1 || kind == 4) return 2;
    return static_cast<std::uint8_t>(kind - 2);
}

// True means that another screen ran and the lobby's backdrop was put back; false means that
// nothing happened and the lobby can go on as it was.
Result<bool> press_menu_button(NetScreen& screen, const LobbyCalls& calls, std::uint32_t button) {
    net::NetStore& store = screen.store;
    switch (button) {
        case 1:
            if (!calls.run_menu_loop || !calls.front_end_car) return false;
            // A false result is what accepts the choice: only then is the car copied into bytes 1
            // and 2 of the own record. After a true result the old car stays, but the backdrop and
            // the player list are refreshed all the same.
            if (!ZELK_TRY(calls.run_menu_loop(car_choice_loop))) {
                const auto car = calls.front_end_car();
                auto record = store.own_record.lock();
                (*record)[1] = car[0];
                (*record)[2] = car[1];
            }
            ZELK_TRY(show_lobby_backdrop(screen));
            ZELK_TRY(net::player_found(store));
            return true;
        case 2:
            if (!calls.run_menu_loop || !calls.chosen_course) return false;
            if (!ZELK_TRY(calls.run_menu_loop(course_choice_loop))) {
                const auto course = ZELK_TRY(calls.chosen_course());
                (*store.own_record.lock())[4] = course[0];
                // Only bit 0 of byte 5 belongs to the course; the computer-car count and the start
                // mode share the byte and must survive. A byte of 0x16 with a course bit of 1
                // becomes 0x17.
                auto record = store.own_record.lock();
                (*record)[5] = static_cast<std::uint8_t>(((*record)[5] & 0xFE) | (course[1] & 0x01));
            }
            ZELK_TRY(show_lobby_backdrop(screen));
            ZELK_TRY(net::player_found(store));
            return true;
        case 4:
            if (!calls.run_menu_loop || !calls.blank_option_items) return false;
            ZELK_TRY(calls.blank_option_items());
            (void)ZELK_TRY(calls.run_menu_loop(in_game_options_loop));
            ZELK_TRY(show_lobby_backdrop(screen));
            return true;
        case 5: {
            if (net::store::replay_available(store) == 0 || !calls.save_last_replay) return false;
            const std::uint8_t answer = ZELK_TRY(calls.save_last_replay());
            ZELK_TRY(show_lobby_backdrop(screen));
            // The answer 1 shows the notice that the replay was not saved, and the backdrop is
            // drawn once more to cover it.
            if (answer == 1) {
                ZELK_TRY(show_replay_not_saved(screen));
                ZELK_TRY(show_lobby_backdrop(screen));
            }
            return true;
        }
        default: return false;
    }
}

// Each call builds a new LobbyRun, so start_held begins false; what has to last longer lives in
// the store.
Result<bool> lobby_screens(NetScreen& screen, std::uint8_t role, const LobbyEntry& entry, const LobbyCalls& calls) {
    LobbyRun run{screen, calls, role, entry};
    return run.run();
}

}  // namespace zelk::menu::net_screens
