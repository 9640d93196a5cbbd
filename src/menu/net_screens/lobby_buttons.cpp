/*
 * Turns a snapshot of this machine's lobby state into eight button faces, decides what a key does
 * to the highlight, and draws both rows. button_view gathers the state from the store, and
 * button_faces and button_key then work from that view alone. Indices 0 to 3 are the lower row and
 * 4 to 7 the upper, growing from right to left, so a move to the left raises the index.
 * upper_offered has to agree with the offered flags in button_faces, or the highlight could land
 * on a button that is not drawn.
 */
#include "menu/net_screens/lobby_buttons.hpp"

#include <algorithm>

#include "menu/net_screens/label_box.hpp"
#include "net/lobby/lobby_lines.hpp"
#include "net/lobby/players_found.hpp"
#include "net/store.hpp"

namespace zelk::menu::net_screens {
namespace {

bool upper_offered(std::uint32_t button, bool replay, bool host) {
    switch (button) {
        case 4: return true;
        case 5: return replay;
        case 6:
        case 7: return host;
        default: return false;
    }
}

}  // namespace

// The course button follows became_host, while the last two follow the hosts flag itself. The
// computer-car label is picked from eight consecutive text ids: a count of 3 gives 0x2078 + 3 =
// 0x207B, and the cap at 7 keeps a larger count inside that run.
std::array<ButtonFace, 8> button_faces(const ButtonView& view) {
    const bool host = (view.own_flags & net::player_flags::hosts) != 0;
    const bool ready = (view.own_flags & net::player_flags::ready) != 0;
    return {{
        {ready ? not_ready_text : ready_text, true},
        {car_text, true},
        {course_text, view.became_host},
        {chat_text, true},
        {settings_text, true},
        {save_replay_text, view.replay_available},
        {static_cast<strings::TextId>(bots_text + std::min<std::uint32_t>(view.computer_cars, 7)), host},
        {view.start_mode == 1 ? start_arcade_text : start_grid_text, host},
    }};
}

std::uint32_t step_upper_row(std::uint32_t index, bool left, bool replay, bool host) {
    if (left) {
        for (std::uint32_t b = index + 1; b <= 7; ++b)
            if (upper_offered(b, replay, host)) return b;
    } else {
        // The test reads b before the decrement, so the body sees index - 1 down to 4 and no
        // lower. For a host without a replay, 6 steps past 5 to 4.
        for (std::uint32_t b = index; b-- > 4;)
            if (upper_offered(b, replay, host)) return b;
    }
    return index;
}

KeyOutcome button_key(const ButtonView& view, std::uint32_t i, std::uint8_t key) {
    using namespace lobby_key;
    const bool ready = (view.own_flags & net::player_flags::ready) != 0;
    const bool host = (view.own_flags & net::player_flags::hosts) != 0;
    if (!ready) {
        if (key == down) return i > 3 ? KeyOutcome{KeyAsk::Moved, 3} : KeyOutcome{KeyAsk::Unmoved, i};
        if (key == up) return i < 4 ? KeyOutcome{KeyAsk::Moved, 4} : KeyOutcome{KeyAsk::Unmoved, i};
        if ((key == left || key == right) && i >= 4)
            return {KeyAsk::Moved, step_upper_row(i, key == left, view.replay_available, host)};
        if (key == left) {
            std::uint32_t next = i + 1;
            if (next == 2 && !view.became_host) ++next;
            return {KeyAsk::Moved, std::min<std::uint32_t>(next, 3)};
        }
        if (key == right) {
            // Signed, so that 0 - 1 gives -1 and is clamped instead of wrapping. A posted result
            // raises the lower bound to 1, which keeps the ready button out of reach.
            std::int32_t next = static_cast<std::int32_t>(i) - 1;
            if (next == 2 && !view.became_host) --next;
            return {KeyAsk::Moved, static_cast<std::uint32_t>(std::max<std::int32_t>(next, view.result_posted ? 1 : 0))};
        }
    } else {
        // While ready, the arrows reach just the chat button (3) and the ready button (0).
        if (key == left) return {KeyAsk::Moved, 3};
        if (key == right) return {KeyAsk::Moved, 0};
        if (key == up || key == down) return {KeyAsk::Common, i};
    }
    if (key == tab) return {KeyAsk::Tab, i};
    if (key == escape) return {KeyAsk::Leave, i};
    if (key == enter) return {KeyAsk::Press, i};
    return {KeyAsk::Common, i};
}

// The count sits in bits 1 to 3, and the mask 0xF1 keeps the other bits. 0x11 becomes 0x13, and
// 0x1E, a count of 7, becomes 0x10.
std::uint8_t next_computer_cars_byte(std::uint8_t byte5) {
    const std::uint8_t wanted = (byte5 >> 1) & 0x07;
    const std::uint8_t next = wanted == 7 ? 0 : wanted + 1;
    return static_cast<std::uint8_t>((byte5 & 0xF1) | next << 1);
}

std::uint8_t toggled_ready_flags(std::uint8_t flags) {
    if ((flags & net::player_flags::ready) != 0) return flags & ~net::player_flags::ready;
    return static_cast<std::uint8_t>((flags & 0xF8) | net::player_flags::ready);
}

std::uint8_t own_flags(net::NetStore& store) { return (*store.own_record.lock())[0]; }

void set_own_flags(net::NetStore& store, std::uint8_t flags) { (*store.own_record.lock())[0] = flags; }

ButtonView button_view(net::NetStore& store) {
    return ButtonView{own_flags(store), store.became_host.load() != 0, net::store::replay_available(store) != 0,
                      net::store::result_posted(store) != 0, net::host_computer_cars(store),
                      net::host_start_mode(store)};
}

Status draw_lobby_buttons(NetScreen& screen) {
    ZELK_TRY(screen.port.print_text(screen.port.added_text(keys_line_text), keys_line_slot, keys_line_x, keys_line_y));
    const auto faces = button_faces(button_view(screen.store));
    const net::LobbyLabelDrawer drawer = [&](strings::TextId label, bool marked, std::int32_t x, std::int32_t y,
                                             std::uint32_t item) {
        return draw_label_box(screen, screen.store.text_edit_b, LabelBox{label, true, marked, x, y, item});
    };
    for (const auto& [first, y] : {std::pair<std::uint32_t, std::int32_t>{0, lower_row_y}, {4, upper_row_y}}) {
        std::int32_t edge = rows_right_edge;
        for (std::uint32_t b = first; b < first + 4; ++b) {
            if (!faces[b].offered) continue;
            // The returned edge is where the next button to the left starts, so a button that is
            // not offered leaves no gap.
            edge = ZELK_TRY(net::draw_lobby_item(screen.store, drawer, faces[b].text, b, edge, y));
        }
    }
    return ok();
}

}  // namespace zelk::menu::net_screens
