#include "menu/replay_viewer/replay_screen.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "draw_calls/texture_store/texture_store.hpp"
#include "error_dialog/dialog_port.hpp"
#include "gfx/notices/text_row.hpp"
#include "gfx/scaling/draw_fitted_picture.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "input/store.hpp"
#include "menu/replay_viewer/list_marks.hpp"
#include "menu/replay_viewer/render_dialog/dialog_screen.hpp"
#include "menu/replay_viewer/viewer_capture.hpp"
#include "menu/replay_viewer/viewer_entry.hpp"
#include "menu/replay_viewer/viewer_panel.hpp"
#include "menu/replay_viewer/viewer_tip.hpp"
#include "menu/replay_viewer/viewer_turns.hpp"
#include "menu/screen/item_navigation.hpp"
#include "menu/screen/screen_loop.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/replay_copy.hpp"
#include "race/replay/replay_steps.hpp"
#include "race/viewer/edit_camera.hpp"
#include "race/viewer/panel_sheet.hpp"
#include "race/viewer/panel_texture.hpp"
#include "race/viewer/play_runs.hpp"
#include "race/viewer/render_job.hpp"
#include "race/viewer/render_to_video.hpp"
#include "strings/language_text.hpp"
#include "video/encoder/open_ffmpeg.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::menu::replay_viewer {
namespace {

using race::replay_v2::ReplayCell;

// The screen's own texels, without alpha: the strip is opaque, its texts on the cleared black.
constexpr std::uint32_t strip_texture_kind = 0xCC000004;
constexpr std::uint8_t enter_scan_code = 0x1C;
constexpr std::uint32_t saved_slots = 100;

// The strip's pool texture and the card texture it is copied to, and the panel's sheet.
Status make_strip_textures(Owners& owners, ReplayCell& cell) {
    namespace store = draw_calls::texture_store;
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const std::uint32_t side = race::viewer::panel_side;
    cell.viewer.panel_texture = ZELK_TRY(store::allocate_texture(gfx, gfx::TexturePoolId::System, strip_texture_kind,
                                                                  side, side, 1));
    cell.viewer.panel_card =
        ZELK_TRY(store::allocate_texture(gfx, gfx::TexturePoolId::Card, strip_texture_kind, side, side, 1));
    return race::viewer::load_panel_sheet(gfx, cell);
}

race::viewer::CameraKindOf layout_kinds(Session& session) {
    return [&session](std::uint8_t code) { return race::viewer::race_layout_kind(session, code); };
}

// The screen's state the overlay draws the panel's colours and the tip line from, once the turns
// have one, and the tip's timer.
struct TipShown {
    const ScreenState* state = nullptr;
    TipTimer timer;
};

// The tip line's typeface, and the camera numbers' (this game's choice).
constexpr std::uint32_t tip_typeface_slot = 41, number_typeface_slot = 41;

std::uint32_t input_ticks(Owners& owners) {
    return owners.system ? owners.system->window.input_ticks.load() : 0;
}

// The items' colours this frame: the highlight blinks by the input ticks since the last key.
PanelColours panel_colours(Owners& owners, const ReplayCell& cell, const ScreenState* state) {
    PanelColours colours;
    const bool editing = cell.viewer.selected_button != 0;
    ScreenState now;
    if (state) now = *state;
    now.marks = cell.viewer.item_marks;
    now.now = state ? input_ticks(owners) : now.last_key_time;
    for (std::uint32_t item = 0; item < race::viewer::item_count; ++item)
        colours.items[item] = item_colour(now, static_cast<std::uint8_t>(item), editing);
    colours.render_button = render_button_colour(now, editing);
    return colours;
}

// The tip line across the whole screen at its row, fading out a second after it changed, and the
// camera numbers over the camera items. The headless render copy draws neither.
Status show_tip(Owners& owners, TipShown& shown) {
    if (!shown.state || run_entry::rendering() || !owners.system) return ok();
    ReplayCell& cell = *owners.saves->replay_cell;
    const race::viewer::CameraKindOf kind = layout_kinds(*owners.session);
    const TipLine line = ZELK_TRY(tip_line(cell, shown.state->list, shown.state->render_button, kind));
    const std::optional<std::uint8_t> alpha = shown.timer.alpha(line, TipTimer::Clock::now());
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const shell::WindowRecord& window = owners.system->window_record;
    const bool locked_here = gfx.surface.locked == 0;
    if (locked_here && !gfx::lock_screen(gfx, window)) return ok();
    const auto width = static_cast<std::int32_t>(gfx.surface.lock.width);
    const auto height = static_cast<std::int32_t>(gfx.surface.lock.height);
    if (alpha) {
        const std::string text =
            strings::fill_placeholders(language::added_text_of(owners.language.get(), line.text), line.value);
        gfx::draw_text_row({width, height}, gfx, gfx.glyph_store.typefaces[tip_typeface_slot], gfx::text_bytes(text),
                           {0, 0, width, height}, tip_row, *alpha);
    }
    const Status numbers = draw_item_numbers(cell, cell.viewer.item_marks, kind, gfx,
                                             gfx.glyph_store.typefaces[number_typeface_slot], {width, height});
    if (locked_here) gfx.surface.locked = 0;
    return numbers;
}

// Before each frame is shown: the items' marks again, then the panel (the items, the render
// button and the time bar), the strip, the tip line and the camera numbers.
Status panel_over_frame(Owners& owners, TipShown& tip) {
    ReplayCell& cell = *owners.saves->replay_cell;
    const race::viewer::CameraKindOf kind = layout_kinds(*owners.session);
    ZELK_TRY(list_clear_marks(cell, cell.viewer.item_marks, kind));
    if (!owners.language) return ok();
    draw_calls::DrawRecorder& recorder = owners.scene->recorders.slots[0];
    race::viewer::RecorderPieces pieces(recorder, recorder.width, recorder.height);
    ZELK_TRY(draw_viewer_panel(cell, cell.viewer.item_marks, panel_colours(owners, cell, tip.state), pieces, kind));
    const string_table::TextContext texts{owners.language->strings};
    const race::viewer::PanelDrawing drawing{owners.picture->gfx, texts, *owners.language, pieces};
    ZELK_TRY(race::viewer::draw_panel_texture(cell, drawing, kind));
    owners.session->race.view.write()->set_u32(race::view_cell::viewer_hold, 1);
    return show_tip(owners, tip);
}

// The panels' enlarging on the game's screen.
render_dialog::FitPanel fit_on_screen(Owners& owners) {
    return [&owners](const gfx::FittedPicture& placement) { gfx::draw_fitted_picture(placement, owners.picture->gfx); };
}

// The render dialog over the game's window, offering the display's sizes and rates and telling
// when no ffmpeg can be run.
std::optional<race::render_dialog::RenderDialogState> choose_render(Owners& owners, bool has_marks,
                                                                    const std::string& folder,
                                                                    const std::string& file) {
    error_dialog::DialogPort* port = error_dialog::thread_port();
    if (!port) return std::nullopt;
    render_dialog::DialogOpening opening;
    opening.has_marks = has_marks;
    opening.place = {folder, file, video::probe_opus_byte(video::list_ffmpeg_encoders()) == video::no_ffmpeg};
    opening.sizes = render_dialog::offered_sizes();
    opening.rates = render_dialog::offered_rates(render_dialog::display_refresh());
    opening.fit = fit_on_screen(owners);
    return render_dialog::choose(*port, opening);
}
// The viewer's render of the replay on show.
void render_shown_replay(Owners& owners) {
    ReplayCell& cell = *owners.saves->replay_cell;
    viewer::ViewerRenderSource source;
    source.chunk_count = cell.tail_head[2];
    source.current_chunk = cell.current_block;
    source.chunk_step = cell.frame_in_block;
    source.mark_in = cell.viewer.mark_in;
    source.mark_out = cell.viewer.mark_out;
    {
        const auto view = owners.session->race.view.read();
        source.hud_first = view->u32(race::view_cell::option_bits_1);
        source.hud_second = view->u32(race::view_cell::option_bits_2);
    }
    if (error_dialog::DialogPort* port = error_dialog::thread_port()) {
        source.screen_size = {static_cast<std::uint32_t>(std::max(port->window_width(), 0)),
                              static_cast<std::uint32_t>(std::max(port->window_height(), 0))};
    }
    source.choose = [&owners](bool has_marks, const std::string& folder, const std::string& file) {
        return choose_render(owners, has_marks, folder, file);
    };
    source.write_replay_copy = [&owners, &cell](const std::filesystem::path& copy) {
        const Result<bool> written =
            race::replay::write_replay_copy(*owners.session, cell, "render", copy.string(), cell.extension);
        return written.ok() && *written;
    };
    viewer::render_to_video(source);
}

// Marks that do not lie in the replay (none set yet) mark the whole of it.
void fit_marks(ReplayCell& cell) {
    if (cell.viewer.mark_out == 0 || cell.viewer.mark_out > cell.tail_head[2] || cell.viewer.mark_in > cell.viewer.mark_out) {
        cell.viewer.mark_in = 0;
        cell.viewer.mark_out = cell.tail_head[2];
    }
}

std::vector<std::uint8_t> automatic_list(Owners& owners) {
    std::vector<std::uint8_t> automatic;
    for (const std::uint64_t number : owners.saves->slots.auto_replays) automatic.push_back(static_cast<std::uint8_t>(number));
    return automatic;
}

// The viewer race set up again on the open replay, shown from its start.
Status reopen(race::LaunchContext& context) {
    Owners& owners = context.owners;
    ReplayCell& cell = *owners.saves->replay_cell;
    fit_marks(cell);
    ZELK_TRY(race::viewer::start_viewer_race(context));
    ZELK_TRY(make_strip_textures(owners, cell));
    cell.current_block = 0;
    cell.frame_in_block = 0;
    const bool nothing_read = ZELK_TRY(race::replay::goto_replay_frame(cell, 0, 0));
    if (!nothing_read && context.ops.seek_in_block) ZELK_TRY(context.ops.seek_in_block(0, 0));
    return ok();
}

// Another replay chosen on the replay slot screen, run while the viewer race is put away: a
// screen left without a slot shows the replay it had again, or leaves when it has none; a
// damaged or unreadable choice is told and the screen runs again.
Result<bool> open_another(race::LaunchContext& context, const SlotScreen& slot_screen, std::uint32_t& slot) {
    Owners& owners = context.owners;
    ReplayCell& cell = *owners.saves->replay_cell;
    ZELK_TRY(race::viewer::end_viewer_race(context));
    for (;;) {
        const SlotScreenEnd end = ZELK_TRY(slot_screen(replay_slot_screen));
        if (end.how == SlotScreenEnd::How::WithoutResult) return Error::bad_input(std::string(slot_screen_without_result));
        if (end.how == SlotScreenEnd::How::NoneChosen) {
            if (cell.replay_file == 0) return true;
            ZELK_TRY(reopen(context));
            return false;
        }
        const std::uint32_t chosen = automatic_slot(end.slot, automatic_list(owners));
        race::replay::close_replay(*owners.session, cell);
        logfile::write_program_line(fmt::format("menu::replay_viewer: opens slot {}", chosen));
        const race::replay::SlotOutcome opened = ZELK_TRY(files::io::copy_replay(*owners.session, cell, chosen));
        if (opened == race::replay::SlotOutcome::Refused) report_damaged_replay(chosen);
        if (opened != race::replay::SlotOutcome::Opened) continue;
        slot = chosen;
        cell.viewer.viewing_last_race = chosen == race::viewer::last_race_replay ? 1 : 0;
        ZELK_TRY(reopen(context));
        return false;
    }
}

// The replay saved into a slot chosen on the save slot screen, run while the viewer race is put
// away; the viewer shows the replay from its start again. Ok(true) when it was written.
Result<bool> save_into_chosen(race::LaunchContext& context, const SlotScreen& slot_screen, std::uint32_t& slot) {
    ZELK_TRY(race::viewer::end_viewer_race(context));
    const SlotScreenEnd end = ZELK_TRY(slot_screen(save_slot_screen));
    if (end.how == SlotScreenEnd::How::WithoutResult) return Error::bad_input(std::string(slot_screen_without_result));
    ZELK_TRY(reopen(context));
    if (end.how != SlotScreenEnd::How::Chosen) return false;
    slot = end.slot;
    return ZELK_TRY(race::viewer::save_replay_as(context.owners, slot)) != 0;
}

ViewerCalls replay_calls(race::LaunchContext& context, const race::Op& overlay, std::uint32_t first_slot,
                         const SlotScreen& slot_screen) {
    Owners& owners = context.owners;
    ReplayCell& cell = *owners.saves->replay_cell;
    auto slot = std::make_shared<std::uint32_t>(first_slot);
    ViewerCalls calls;
    // A move stages the block it lands in and steps the cars to the step inside it, so the race
    // drawn at the position shows the replay there.
    calls.go_to = [&context, &cell](std::uint32_t second, std::uint32_t step) -> Status {
        const bool nothing_read = ZELK_TRY(race::replay::goto_replay_frame(cell, second, step));
        if (nothing_read || !context.ops.seek_in_block) return ok();
        ZELK_TRY(context.ops.seek_in_block(second, step));
        cell.frame_in_block = step;
        return ok();
    };
    calls.reset_after_edit = [&context] { return race::viewer::reset_after_edit(context); };
    calls.play_part = [&context, &cell, overlay](std::uint32_t second, std::uint32_t step,
                                                 std::uint32_t end) -> Result<bool> {
        ZELK_TRY(race::viewer::play_run(context, {second, step, end}, overlay));
        // Escape or a closed window stopped it short of its end.
        return cell.current_block < end;
    };
    calls.step_camera = [&owners, &cell](std::int32_t direction) {
        return race::edit_camera::step_camera(cell, direction, layout_kinds(*owners.session));
    };
    calls.can_change_car = [&cell] { return race::viewer::has_several_cars(cell); };
    // The marked part captured to numbered pictures in the capture folder.
    calls.capture = [&context, &owners, &cell, play = calls.play_part](std::uint32_t kind) -> Status {
        CaptureCalls capture;
        capture.rate = [&owners] {
            return race::owner_views::views::read(*owners.session)->u32(marks_settings::replay_writing_rate);
        };
        capture.keep_rate = [&owners](std::uint32_t rate) {
            race::owner_views::views::write(*owners.session)->set_u32(marks_settings::replay_writing_rate, rate);
        };
        capture.make_folder = [](const std::string& folder) {
            std::error_code failed;
            std::filesystem::create_directories(folder, failed);
        };
        capture.pictures = [&context](bool on, std::string_view name, std::uint32_t period) -> Status {
            if (!context.ops.capture_pictures) return ok();
            return context.ops.capture_pictures(on, name, period);
        };
        capture.play_marked = [&cell, play]() -> Status {
            ZELK_TRY(play(cell.viewer.mark_in, 0, cell.viewer.mark_out));
            return ok();
        };
        capture.end_capture = [&cell] { race::viewer::end_picture_capture(race::viewer_screen_store::screen_record(cell)); };
        return capture_marked_part(race::viewer_screen_store::screen_record(cell), kind, capture);
    };
    // Into the saved replay's own slot, or one chosen on the save slot screen when the viewer
    // was opened where the menus' slot screens run.
    calls.save = [&context, &owners, slot, slot_screen](bool in_own_slot) -> Result<bool> {
        if (in_own_slot && *slot < saved_slots) return ZELK_TRY(race::viewer::save_replay_as(owners, *slot)) != 0;
        if (!slot_screen) return false;
        return save_into_chosen(context, slot_screen, *slot);
    };
    if (slot_screen) {
        calls.open_another = [&context, slot, slot_screen]() { return open_another(context, slot_screen, *slot); };
    }
    return calls;
}

ScreenPort window_port(race::LaunchContext& context, const race::Op& overlay) {
    Owners& owners = context.owners;
    ScreenPort port;
    port.quit = [&context] { return context.ops.window_closed && context.ops.window_closed(); };
    // A picture asked for is of the race frame alone, without the panel, as it is shown.
    port.draw = [&context, &owners, overlay](ScreenState& state) -> Status {
        if (!context.ops.race_frame_under) return ok();
        if (!state.asks.picture) return context.ops.race_frame_under(overlay);
        state.asks.picture = false;
        ZELK_TRY(context.ops.race_frame_under({}));
        return menu::menu_screenshot(owners);
    };
    port.screenshot = [&owners]() -> Status {
        if (owners.picture->gfx.screenshot_switch == 0) return ok();
        return menu::menu_screenshot(owners);
    };
    port.take_key = [&owners] { return input::take_last_key(owners.input.get()); };
    // The keyboard state as the window's key events leave it: the key tables are merged by the
    // race's key step, which does not run while the viewer stands still.
    port.escape_or_enter_held = [&owners] {
        if (!owners.input) return false;
        const auto& state = owners.input->key_state;
        return (state[keys::escape].load() & 0x80) != 0 || (state[enter_scan_code].load() & 0x80) != 0;
    };
    port.ticks = [&owners] { return input_ticks(owners); };
    port.idle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    port.make_marks = [&owners](ItemMarks& marks) -> Status {
        ReplayCell& cell = *owners.saves->replay_cell;
        ZELK_TRY(list_clear_marks(cell, marks, layout_kinds(*owners.session)));
        cell.viewer.item_marks = marks;
        return ok();
    };
    port.render = [&owners]() -> Status {
        // The job's progress shows on the game's window through its dialog port.
        if (error_dialog::DialogPort* dialogs = error_dialog::thread_port())
            viewer::set_render_job_window(render_dialog::progress_window(*dialogs, fit_on_screen(owners), {}));
        render_shown_replay(owners);
        viewer::set_render_job_window({});
        return ok();
    };
    // The replay keys are the replay owner's word, the capture keys' switch the views owner's.
    const std::uint32_t capture = race::owner_views::views::read(*owners.session)->u32(marks_settings::replay_writing_enable);
    port.settings = {owners.session->race.replay_keys != 0, capture == 1};
    return port;
}

}  // namespace

race::viewer::ViewerScreen screen_on(std::uint32_t slot, ScreenEnd end, SlotScreen slot_screen) {
    return [slot, end, slot_screen = std::move(slot_screen)](race::LaunchContext& context,
                                                               std::uint32_t) -> Result<std::uint8_t> {
        Owners& owners = context.owners;
        ReplayCell& cell = *owners.saves->replay_cell;
        logfile::write_program_line(fmt::format("menu::replay_viewer: opens slot {}", slot));
        const race::replay::SlotOutcome opened = ZELK_TRY(files::io::copy_replay(*owners.session, cell, slot));
        if (opened == race::replay::SlotOutcome::Refused) report_damaged_replay(slot);
        if (opened != race::replay::SlotOutcome::Opened) return no_replay_shown;
        cell.viewer.viewing_last_race = slot == race::viewer::last_race_replay ? 1 : 0;
        fit_marks(cell);
        cell.viewer.selected_button = 0;
        ZELK_TRY(race::viewer::start_viewer_race(context));
        // A render plays its part, in hundredths (frames of the replay), kept whole however far
        // into the replay it starts; an end of 0 is none. Its video shows the race alone.
        if (run_entry::rendering()) {
            const run_entry::RenderWindow window = run_entry::render_window();
            ZELK_TRY(race::viewer::play_frame_range(context, window.from, window.to != 0, window.to));
            return result_played;
        }
        ZELK_TRY(make_strip_textures(owners, cell));
        auto logged = std::make_shared<bool>(false);
        auto tip = std::make_shared<TipShown>();
        const race::Op overlay = [&owners, logged, tip]() -> Status {
            const Status drawn = panel_over_frame(owners, *tip);
            if (!drawn.ok() && !*logged) {
                *logged = true;
                logfile::write_program_line(std::string(strip_not_drawn) + drawn.error().text);
            }
            return ok();
        };
        const ViewerCalls calls = replay_calls(context, overlay, slot, slot_screen);
        const ScreenPort port = window_port(context, overlay);
        ScreenState state;
        tip->state = &state;
        state.now = state.last_key_time = port.ticks();
        (void)port.take_key();
        ZELK_TRY(port.make_marks(state.marks));
        // A replay given by its slot plays at once: the highlighted item, play.
        ZELK_TRY(act(cell, calls, state.asks, item_action(state.list.item)));
        // A launch that quits after the replay leaves once the first play has run to its end; a
        // play the player stopped short (Escape) shows the panel, whose keys then leave it.
        if (end == ScreenEnd::AfterFirstPlay && cell.current_block >= cell.tail_head[2]) return result_played;
        ZELK_TRY(port.make_marks(state.marks));
        logfile::write_program_line("menu::replay_viewer: takes keys");
        return run_turns(cell, port, calls, state);
    };
}

SlotScreen menu_slot_screens(LoopContext& screen) {
    return [&screen](std::uint8_t loop) -> Result<SlotScreenEnd> {
        const auto [result, slot] = ZELK_TRY(run_loop(loop, screen));
        if (result == 1) return SlotScreenEnd{SlotScreenEnd::How::Chosen, slot};
        return SlotScreenEnd{result == 2 ? SlotScreenEnd::How::WithoutResult : SlotScreenEnd::How::NoneChosen, 0};
    };
}

race::viewer::ViewerScreen screen_chosen(SlotScreen slot_screen) {
    return [slot_screen = std::move(slot_screen)](race::LaunchContext& context,
                                                   std::uint32_t argument) -> Result<std::uint8_t> {
        Owners& owners = context.owners;
        const ViewerArgument decoded = decode_argument(argument);
        const std::optional<std::uint32_t> slot = ZELK_TRY(choose_slot(decoded, slot_screen, automatic_list(owners)));
        if (!slot) return no_replay_shown;
        if (decoded.mode == mode_save) {
            const std::uint8_t saved = ZELK_TRY(race::viewer::save_last_replay_as(owners, *slot));
            if (saved == 0) tell_replay_not_saved(fmt::format("it could not be written into slot {}", *slot + 1));
            return saved != 0 ? replay_saved : no_replay_shown;
        }
        return screen_on(*slot, ScreenEnd::PlayerLeaves, slot_screen)(context, argument);
    };
}

}  // namespace zelk::menu::replay_viewer
