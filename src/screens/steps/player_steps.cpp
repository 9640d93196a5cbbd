/*
 * Runs the player screens' steps: details, preferences, buttons, axes, control learning and key
 * capture. Most work on the event store's current player, which the select steps set together with
 * the bindings being edited, so a selection has to come first. Players are numbered 0 to 3, and a
 * record's controller number counts from 1, with 0 for the keyboard. The controller steps go from
 * that number to an identity in the controller table, then to the player's profile for that
 * device. Panels are drawn through with_screen_context, mostly from values copied out beforehand.
 */
#include "screens/steps/player_steps.hpp"
#include "screens/steps/owned_drawing.hpp"

#include <algorithm>
#include <mutex>

#include "fatal/refuse.hpp"
#include "game_data/controllers.hpp"
#include "game_data/players_store.hpp"
#include "gfx/buttons/player_binding.hpp"
#include "input/profiles.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/players/capture_key.hpp"
#include "screens/players/control_learning.hpp"
#include "input/controller_table.hpp"
#include "input/device_backend.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/stages/step_helpers.hpp"
#include "menu_state/menu_flags.hpp"
#include "screens/players/axis_rows.hpp"
#include "screens/players/button_rows.hpp"
#include "screens/players/controller_panel.hpp"
#include "screens/players/message_box.hpp"
#include "screens/players/key_names.hpp"
#include "screens/players/player_panel.hpp"
#include "screens/players/preference_rows.hpp"

namespace zelk::screens {
namespace {

// The drawing context of the menus' screen, handed to `draw`.
template <typename Draw>
Status with_screen_context(Owners& owners, Draw&& draw) {
    // Players and input are checked here as well, because OwnedDrawing checks only the first
    // three.
    if (!owners.screens || !owners.picture || !owners.language || !owners.players || !owners.input)
        fatal::refuse("screens::player_steps", "a panel drawn before its owners are built");
    // The context lives inside this local, so the callback must not keep a reference to it.
    OwnedDrawing drawing(owners);
    return draw(drawing.context);
}

// Shared by the full and the short panel, which differ only in the item number and the level line.
Status player_details_panel_step(Owners& owners, std::uint32_t item, bool with_level) {
    return with_screen_context(owners, [&](DrawContext& context) {
        return draw_player_details(context, {*owners.screens, *owners.players, *owners.input}, item, with_level);
    });
}

// A byte offset into the player's record, as PlayerRecord::u32 takes it.
constexpr std::size_t record_strength_word = 0x48;
// The first of a run of texts, one for each button icon setting: a setting of 2 gives text 1397.
constexpr std::uint32_t button_icon_texts = 1395;

// The current player's device as the controller panel shows it: none for the keyboard or a
// controller no longer listed. Each lock is taken for one look-up and given back before drawing.
Result<std::optional<ControllerDetails>> current_controller_details(Owners& owners) {
    input::InputStore& input = *owners.input;
    // The controller page: the current player's device kind and identity (none: no controller).
    const players_store::ControllerPage page = ZELK_TRY(players_store::controller_page(owners, input));
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    const PlayerRecord record = players_store::record(owners, player);
    const std::uint32_t device = record.u32(player_field::controller);
    // Two limits apply. A number past the table's room is bad data and refused; one within the
    // room but past the present count is a controller that has gone, and shows as none.
    if (device > input::table_room) return Error::bad_input("a player's device past the controllers");
    if (device == 0) return std::optional<ControllerDetails>{};
    ControllerDetails details;
    {
        // The count and the entry are read under the same lock, so the entry belongs to the count
        // just tested. The name is turned into the panel's own text before the lock goes.
        std::lock_guard guard(input.table_lock);
        if (device > input.table.count) return std::optional<ControllerDetails>{};
        // Controller 1 is entry 0; the keyboard's 0 has already returned, so the subtraction
        // cannot wrap.
        const input::ControllerEntry& entry = input.table.entries[device - 1];
        const gfx::TextPlace name = ZELK_TRY(name_text_source(entry.name));
        details.name = source_text(name);
        details.strength_shown = entry.force_feedback == 1 ? 1 : 0;
    }
    const std::uint32_t list = input.profile_list[player].load();
    // A kind of 255, a missing identity or a list number past the players gives the empty panel,
    // not an error.
    if (page.kind == 255 || !page.identity || list >= input::player_count) return std::optional<ControllerDetails>{};
    const players_store::ControllerIdentity& identity = *page.identity;
    details.kind = 1u + page.kind;
    details.strength = record.u32(record_strength_word);
    {
        // The profile below is a reference into these locked lists, so it is used only within this
        // scope and just two plain values are taken from it.
        auto lists = input.profiles.lock();
        const input::Profile& profile =
            input::profile::profile_for_device((*lists)[list], identity.id, identity.device.device_class);
        details.text = button_icon_texts + static_cast<std::uint32_t>(profile.button_icons);
        details.yes_no = profile.engine_vibration ? 1 : 0;
    }
    return std::optional<ControllerDetails>{std::move(details)};
}

// Player p made current, the bindings being edited a copy of its record's block at 80..123.
Status select_player_with_bindings(Owners& owners, std::uint32_t p) {
    std::array<std::uint32_t, 11> block{};
    system::owner::read(owners.players->players[p], [&](const PlayerRecord& r) {
        // The last word, k = 10, is read at 120 and ends at byte 123.
        for (std::size_t k = 0; k < block.size(); ++k) block[k] = r.u32(80 + 4 * k);
    });
    // The record has been copied and let go by now, so the event store and the bindings are each
    // written without another store held.
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.current_player = p; });
    owners.screens->owner.write()->bindings = block;
    return ok();
}

// Learned codes must map to slots 0 to 31.
constexpr std::uint32_t control_slot_count = 32;
constexpr std::uint32_t learned_prompt_text = 4;
// The prompt stands beside the row being learned: row 0 is at y 213, and row 7 at 213 + 27 * 7 =
// 402.
constexpr std::int32_t learned_prompt_x = 440, learned_rows_y = 213, learned_row_height = 27;

// The controller's reading now; none when the backend no longer lists it or it is not connected.
std::optional<input::PadReading> learning_pad_reading(input::InputStore& input, std::uint32_t device) {
    // The controller's number is not the backend's index. The table gives its identity, and the
    // backend is searched for that identity to find where the device is now.
    const std::optional<players_store::ControllerIdentity> entry = players_store::controller_identity(input, device);
    if (!entry) return std::nullopt;
    const std::optional<input::store::FoundDevice> found = input::store::find_device(entry->device.identity);
    if (!found) return std::nullopt;
    const input::PadReading reading = input::backend_read(found->index);
    // A device can be found and still report that it is not connected; its reading is then
    // dropped.
    if (reading.connected != input::read_connected) return std::nullopt;
    return reading;
}

// The current player's controller as the axes pages show it; none for the keyboard or a
// controller no longer listed. The profile's lock is held for the one copy.
std::optional<AxesView> current_axes_view(Owners& owners, std::uint32_t player) {
    input::InputStore& input = *owners.input;
    const std::uint32_t device = players_store::record(owners, player).u32(player_field::controller);
    const std::optional<players_store::ControllerIdentity> identity = players_store::controller_identity(input, device);
    // The player indexes this list unchecked, so callers pass a number that current_player_of has
    // let through.
    const std::uint32_t list = input.profile_list[player].load();
    if (!identity || list >= input::player_count) return std::nullopt;
    AxesView view;
    view.axis_count = identity->device.axis_count;
    // Any class other than the gamepad's is treated as a joystick.
    view.joystick = identity->device.device_class != input::class_gamepad;
    {
        auto lists = input.profiles.lock();
        const input::Profile& profile =
            input::profile::profile_for_device((*lists)[list], identity->id, identity->device.device_class);
        view.settings = profile.axes;
        view.wheel = profile.wheel;
        view.full_rotation = profile.full_rotation_degrees;
        // Binding 0 is the steering and the pedals follow it, so pedal k comes from binding 1 + k.
        // An axis with no binding leaves the view's default in place.
        if (const auto& steering = profile.bindings.axes[0]) view.steering_axis = steering->axis;
        for (std::size_t k = 0; k < view.pedals.size(); ++k)
            if (const auto& use = profile.bindings.axes[1 + k])
                view.pedals[k] = {use->axis, use->kind == options::document::AxisUse::Pedal ? 1u : 0u, use->flag};
    }
    // Taken after the profiles' lock is released. Without a reading the view is still returned, so
    // the settings can be shown for a controller that does not answer.
    if (const std::optional<input::PadReading> reading = learning_pad_reading(input, device))
        view.reading = reading->profile_axes;
    return view;
}

// Lets through only 0 to 3, the numbers that have a record; the caller supplies the refusal text.
Result<std::uint32_t> current_player_of(Owners& owners, std::string_view refusal) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player >= 4) return Error::bad_input(std::string(refusal));
    return player;
}

}  // namespace

Status draw_player_buttons_step(Owners& owners) {
    const std::uint32_t player = ZELK_TRY(current_player_of(owners, "no current player"));
    input::InputStore& input = *owners.input;
    const std::uint32_t device = players_store::record(owners, player).u32(player_field::controller);
    const std::uint32_t mode = players_store::controller_mode(owners, input);
    // The binding combines the player's profile list with the controller number, and the rows are
    // then chosen by the controller mode and the page shown. All of this is settled before the
    // drawing context is built.
    const gfx::button_pictures::PlayerBinding binding =
        gfx::button_pictures::player_binding(input, input.profile_list[player].load(), device);
    const ButtonRows rows = button_rows(binding, mode, owners.screens->loop_store.read()->controls_page);
    return with_screen_context(owners, [&](DrawContext& context) {
        PictureCanvas canvas = owner_picture_canvas(owners.picture->gfx);
        return draw_button_rows(context, input, rows, canvas);
    });
}

Status draw_player_axes_step(Owners& owners) {
    const std::uint32_t player = ZELK_TRY(current_player_of(owners, "no current player record"));
    // An empty view is not an error here; it goes on to the drawing as it is.
    const std::optional<AxesView> view = current_axes_view(owners, player);
    return with_screen_context(owners, [&](DrawContext& context) {
        ScreenMeterLines lines(owners.picture->gfx);
        // The meter colours are chosen by the bits value of the surface's lock.
        return draw_axis_rows(context, *owners.screens, view, lines, meter_colours(owners.picture->gfx.surface.lock.bits));
    });
}

Status draw_player_axis_step(Owners& owners) {
    const std::uint32_t player = ZELK_TRY(current_player_of(owners, "no current player record"));
    const std::optional<AxesView> view = current_axes_view(owners, player);
    // Copied before drawing, so the loop store is not held while the page is drawn.
    const std::uint32_t axis = owners.screens->loop_store.read()->axis_number;
    return with_screen_context(owners, [&](DrawContext& context) {
        BoxCanvas canvas = owner_canvas(owners.picture->gfx);
        ScreenMeterLines lines(owners.picture->gfx);
        return draw_axis_page(context, *owners.screens, canvas, view, axis, &lines,
                              meter_colours(owners.picture->gfx.surface.lock.bits));
    });
}

// One frame of learning a control. While learning is on, the controller is read and offered to
// learn_from_reading; once that accepts a control, learning is switched off and later calls return
// early. Until then the step draws a blinking prompt on the control's row.
Status draw_learned_control_step(Owners& owners) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player >= 4) return Error::bad_input("no current player record");
    // The whole store is copied, because it is written further down and a read must not still be
    // held at that point.
    const menu::LoopStore loop = *owners.screens->loop_store.read();
    if (loop.learning_control == 0) return ok();
    // Checked before the code is used for learning and the row for placing the prompt: slots run
    // to 31, rows to 7.
    if (input::profile::control_slot(loop.learned_code) >= control_slot_count || loop.learned_row >= 8)
        return Error::bad_input("a learned control past the bindings");
    const std::uint32_t device = players_store::record(owners, player).u32(player_field::controller);
    if (const std::optional<input::PadReading> reading = learning_pad_reading(*owners.input, device)) {
        // The prompt is skipped on the frame that learns the control.
        if (learn_from_reading(*owners.input, player, device, loop.learned_code, *reading)) {
            owners.screens->loop_store.write()->learning_control = 0;
            return ok();
        }
    }
    // Also reached when the controller gives no reading, so the prompt goes on blinking while it
    // is unplugged.
    if (owners.screens->draw_work_store.read()->blink_slow == 0) return ok();
    return with_screen_context(owners, [&](DrawContext& context) {
        return print_id_in(context, 41, learned_prompt_text, learned_prompt_x,
                           learned_rows_y + learned_row_height * static_cast<std::int32_t>(loop.learned_row));
    });
}

Status draw_player_details_step(Owners& owners) {
    return player_details_panel_step(owners, 9, true);
}
Status draw_player_details_short_step(Owners& owners) {
    return player_details_panel_step(owners, 8, false);
}
// Takes a context that is already built, so the panel can be drawn as part of a larger drawing;
// the step below builds one for it.
Status draw_player_controller(Owners& owners, DrawContext& context) {
    const std::optional<ControllerDetails> device = ZELK_TRY(current_controller_details(owners));
    return draw_controller_details(context, *owners.screens, device);
}
Status draw_player_controller_step(Owners& owners) {
    return with_screen_context(owners, [&](DrawContext& context) { return draw_player_controller(owners, context); });
}

Status draw_player_preferences_step(Owners& owners) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player >= 4) return Error::bad_input("no current player");
    // A copy of the record, so the rows are drawn from one consistent state without holding the
    // player.
    const PlayerRecord record = players_store::record(owners, player);
    return with_screen_context(owners, [&](DrawContext& context) { return draw_preference_rows(context, record); });
}

Status copy_player_setup_step(Owners& owners) {
    // While bit 0 is set the service values are left as they stand.
    if ((menu::check_menu_flag(menu::MenuFlag::StateByte7, *owners.screens) & 1) != 0) return ok();
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player >= 4) return Error::bad_input("no current player object: the original reads through null");
    // Copied before the service record is opened for writing, so the two are not held together.
    const PlayerRecord record = players_store::record(owners, player);
    system::owner::write(owners.players->service, [&](menu::ServiceRecord& service) {
        namespace sv = menu::setup_value;
        // Sets chosen and fitted to the same value, so these items start with no difference
        // between them.
        const auto both = [&](std::size_t value, std::size_t at) {
            service.values[value].chosen = service.values[value].fitted = record.u32(at);
        };
        both(sv::tyre, player_field::setup_tyre);
        both(sv::gear_ratio, player_field::setup_gear_ratio);
        both(sv::suspension_stiffness, player_field::setup_suspension_stiffness);
        // The ride height is not taken from the player's record: its choice goes back to the value
        // already fitted.
        service.values[sv::ride_height].chosen = service.values[sv::ride_height].fitted;
    });
    return ok();
}

Status select_player_1_step(Owners& owners) {
    // The steps are named from 1 but the records count from 0, so player 1 is record 0.
    return select_player_with_bindings(owners, 0);
}
Status select_player_2_step(Owners& owners) {
    return select_player_with_bindings(owners, 1);
}
Status select_player_3_step(Owners& owners) {
    return select_player_with_bindings(owners, 2);
}
Status select_player_4_step(Owners& owners) {
    return select_player_with_bindings(owners, 3);
}

Status draw_key_names_step(Owners& owners) {
    return with_screen_context(owners, [&](DrawContext& context) {
        return draw_key_names(context, *owners.screens, *owners.players, *owners.input);
    });
}

Status capture_key_player1_step(Owners& owners) {
    // Uses the first record whoever the current player is.
    return capture_key(*owners.screens, *owners.input, &owners.players->players[0]);
}
Status capture_key_current_player_step(Owners& owners) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // A player number past 3 is passed on as a null record, not refused here, which leaves the
    // outcome to capture_key.
    return capture_key(*owners.screens, *owners.input, player < 4 ? &owners.players->players[player] : nullptr);
}

}  // namespace zelk::screens
