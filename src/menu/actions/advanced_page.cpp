/*
 * Steps and applies the rows of the advanced settings page. A step changes only the edited values
 * in a shared state; Apply compares them with the applied ones, carries out each row that differs
 * and then makes the two equal. Both call parse_settings_text before they touch the state, and
 * leave its values alone while it is not loaded. Most rows go straight to a running value, while
 * switch rows set a key and are also collected for the settings file.
 */
#include "menu/actions/advanced_page.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "menu_state/process_values.hpp"
#include "render/display_options.hpp"
#include "render/renderer_choice.hpp"
#include "settings/key_file.hpp"
#include "settings/read_settings.hpp"
#include "settings/running_settings.hpp"
#include "shell/renderer_swap/swap_renderer.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::menu {

namespace {

using settings::AdvancedRowKind;
using settings::AdvancedState;
using settings::RendererChoice;
using settings::Values;

constexpr std::uint32_t share_log_row = 14;

settings::AdvancedSources advanced_sources() {
    settings::AdvancedSources sources;
    // Keys of another kind than ReadWrite give no value, which keeps them apart from a key whose
    // value is 0.
    sources.read_key = [](std::string_view key) -> std::optional<std::uint32_t> {
        if (settings::key_kind(key) != settings::KeyKind::ReadWrite) return std::nullopt;
        return settings::key_value(key);
    };
    const render::DisplayOptions& shown = render::display_options();
    sources.draw_threads = shown.draw_threads.load();
    sources.quit_pictures = shown.quit_pictures.load() != 0;
    sources.smooth_frames = pacing::inputs().smooth_frames.load();
    sources.auto_save_replays = settings::running_settings().auto_save_replays.load();
    sources.auto_save_progress = settings::running_settings().auto_save_progress.load();
    sources.pool_threads = settings::pool_thread_count();
    if (const char* beside = std::getenv("ZELK_MIRROR_BESIDE")) sources.mirror_beside = std::string(beside);
    return sources;
}

void share_log() {
    const std::optional<std::string> path = logfile::program_log_path();
    const std::string reason = path ? fmt::format("{}: only Android has a share sheet", *path) : "the log has no file";
    logfile::write_program_line(fmt::format("platform: share log: {}", reason));
}

RendererChoice stepped_renderer(RendererChoice renderer, bool up) {
    // These positions must equal the enum's own values, since the result is cast back. Adding 2
    // modulo 3 steps back without going below zero: from 0, up gives 1 and down gives 2.
    const std::uint32_t at = renderer == RendererChoice::Gl ? 1 : renderer == RendererChoice::Software ? 2 : 0;
    return static_cast<RendererChoice>(up ? (at + 1) % 3 : (at + 2) % 3);
}

void step_row(Values& values, std::uint32_t row, bool up) {
    const std::uint32_t most = settings::pool_thread_count();
    switch (settings::advanced_rows[row].kind) {
        case AdvancedRowKind::Threads:
            // Stays between 1 and the pool's thread count: with a pool of 8, 8 stepped up stays 8,
            // and 1 stepped down becomes max(1, 2) - 1 = 1.
            values.threads = up ? std::min(values.threads + 1, most) : std::max<std::uint32_t>(values.threads, 2) - 1;
            break;
        case AdvancedRowKind::Renderer: values.renderer = stepped_renderer(values.renderer, up); break;
        case AdvancedRowKind::QuitPictures: values.quit_pictures = !values.quit_pictures; break;
        case AdvancedRowKind::SmoothFrames: values.smooth_frames = !values.smooth_frames; break;
        case AdvancedRowKind::AutoSaveReplays: values.auto_save_replays = !values.auto_save_replays; break;
        case AdvancedRowKind::AutoSaveProgress: values.auto_save_progress = !values.auto_save_progress; break;
        case AdvancedRowKind::Switch: values.flags[row] = !values.flags[row]; break;
        case AdvancedRowKind::DeleteSavedData:
        case AdvancedRowKind::ShareLog: break;
    }
}

Status advanced_step(const MenuAction& action) {
    // The second page starts six rows further on: a first value of 3 is row 3 on page 0 and row 9
    // on page 1.
    const auto row = static_cast<std::uint8_t>(action.first + (advanced_page().load() != 0 ? 6 : 0));
    if (row > share_log_row) return ok();
    if (row == share_log_row) {
        share_log();
        return ok();
    }
    (void)parse_settings_text();
    settings::change_advanced_state([&](AdvancedState& state) {
        if (state.loaded) step_row(state.edited, row, action.up());
    });
    return ok();
}

// Any choice but Gl and Software counts as gpu; renderer_kind has to keep the same fallback, as
// swap_in uses both for one choice.
std::string_view renderer_name(RendererChoice renderer) {
    if (renderer == RendererChoice::Gl) return "gl";
    if (renderer == RendererChoice::Software) return "software";
    return "gpu";
}

render::RendererKind renderer_kind(RendererChoice renderer) {
    if (renderer == RendererChoice::Gl) return render::RendererKind::Gl;
    if (renderer == RendererChoice::Software) return render::RendererKind::Software;
    return render::RendererKind::Gpu;
}

void swap_in(RendererChoice renderer) {
    const std::string_view name = renderer_name(renderer);
    // The setting is stored before the swap is tried and keeps the new name when the swap fails;
    // the failure goes to the log, not to the caller.
    render::set_renderer_setting(std::string(name));
    if (Status swapped = shell::screen::swap_running_renderer(renderer_kind(renderer)); !swapped.ok())
        logfile::write_program_line(
            fmt::format("advanced: the renderer {} was not swapped in: {}", name, swapped.error().text));
}

// Asks the backend and not the settings, so the line logged after applying shows what runs, even
// when a swap failed.
std::string_view running_renderer() {
    if (render::backend::is_gl()) return "Gl";
    if (render::backend::is_gpu()) return "GpuFirst";
    return "Software";
}

// Carries out one row whose edited value differs from the applied one; a switch row gives its key.
void apply_row(std::uint32_t row, const Values& edited, std::vector<settings::KeyChange>& keys) {
    const settings::AdvancedRow& entry = settings::advanced_rows[row];
    render::DisplayOptions& shown = render::display_options();
    switch (entry.kind) {
        case AdvancedRowKind::Threads:
            // The full pool or more is stored as 0, anything less as itself but at least 1: with a
            // pool of 8, 8 gives 0 and 3 gives 3.
            shown.draw_threads.store(edited.threads >= settings::pool_thread_count() ? 0 : std::max<std::uint32_t>(edited.threads, 1));
            break;
        case AdvancedRowKind::Renderer: swap_in(edited.renderer); break;
        case AdvancedRowKind::QuitPictures: shown.quit_pictures.store(edited.quit_pictures ? 1 : 0); break;
        case AdvancedRowKind::SmoothFrames: pacing::inputs().smooth_frames.store(edited.smooth_frames); break;
        case AdvancedRowKind::AutoSaveReplays: settings::running_settings().auto_save_replays.store(edited.auto_save_replays); break;
        case AdvancedRowKind::AutoSaveProgress: settings::running_settings().auto_save_progress.store(edited.auto_save_progress); break;
        case AdvancedRowKind::Switch: {
            // An inverted row stores the opposite of its flag: on gives 0 and off gives 1.
            const std::uint32_t value = edited.flags[row] != entry.inverted ? 1 : 0;
            settings::set_key(entry.key, value);
            keys.emplace_back(entry.key, value);
            break;
        }
        case AdvancedRowKind::DeleteSavedData:
        case AdvancedRowKind::ShareLog: break;
    }
}

// Compares only the field behind the row's kind. Rows without a value never differ, which keeps
// them out of Apply.
bool row_differs(std::uint32_t row, const Values& a, const Values& b) {
    switch (settings::advanced_rows[row].kind) {
        case AdvancedRowKind::Threads: return a.threads != b.threads;
        case AdvancedRowKind::Renderer: return a.renderer != b.renderer;
        case AdvancedRowKind::QuitPictures: return a.quit_pictures != b.quit_pictures;
        case AdvancedRowKind::SmoothFrames: return a.smooth_frames != b.smooth_frames;
        case AdvancedRowKind::AutoSaveReplays: return a.auto_save_replays != b.auto_save_replays;
        case AdvancedRowKind::AutoSaveProgress: return a.auto_save_progress != b.auto_save_progress;
        case AdvancedRowKind::Switch: return a.flags[row] != b.flags[row];
        case AdvancedRowKind::DeleteSavedData:
        case AdvancedRowKind::ShareLog: return false;
    }
    return false;
}

Status apply_advanced() {
    (void)parse_settings_text();
    settings::change_advanced_state([](AdvancedState& state) {
        if (!state.loaded) return;
        std::vector<settings::KeyChange> keys;
        for (std::uint32_t row = 0; row < settings::advanced_item_count; ++row) {
            if (row_differs(row, state.edited, state.applied)) apply_row(row, state.edited, keys);
        }
        // The keys of all changed switch rows go to the file in one call, after the rows have been
        // carried out.
        settings::put_keys_in_settings_file(keys, "advanced");
        logfile::write_program_line(fmt::format("advanced: applied {} (running renderer: {})",
                                                settings::values_debug_text(state.edited), running_renderer()));
        // Has to follow the loop, which needs the old applied values; a second Apply without a new
        // step then finds no difference.
        state.applied = state.edited;
    });
    return ok();
}

}  // namespace

settings::Values parse_settings_text() { return settings::advanced_values(advanced_sources()); }

namespace pages {

Status advanced_page_action(LoopContext&, const MenuAction& action, std::uint32_t) {
    switch (action.id) {
        case ActionId::AdvancedStep: return advanced_step(action);
        case ActionId::ApplyAdvanced: return apply_advanced();
        case ActionId::AdvancedTurnPage: advanced_page().store(advanced_page().load() == 0 ? 1 : 0); return ok();
        default: return ok();
    }
}

// Goes back to the first page and discards the advanced values, so the next visit does not start
// on the page last shown.
void reset_advanced_page(Owners&) {
    advanced_page().store(0);
    settings::discard_advanced_values();
}

}  // namespace pages

}  // namespace zelk::menu
