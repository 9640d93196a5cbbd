/*
 * Steps the graphics and sound settings by one choice for each menu action and applies a newly
 * chosen screen mode. Settings in the options store and the screen mode go through the shared
 * option step, while the render settings are atomics that are loaded, stepped and stored here.
 * Stepping the screen mode only moves the choice; the mode takes effect through the separate apply
 * action, which also renews fonts and sprites.
 */
#include "menu/actions/option_actions.hpp"

#include <algorithm>
#include <array>

#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "menu/actions/option_step.hpp"
#include "menu/front_end.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/prepare/menu_sprites.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/process_values.hpp"
#include "owners/access.hpp"
#include "render/display_options.hpp"
#include "render/frame_flags.hpp"
#include "render/reduced_frame.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/render/renderer_limits.hpp"

namespace zelk::menu {

namespace {

// These lists must stay in rising order, because the search walks upward and stops at the first
// larger choice.
constexpr std::array<std::uint32_t, 7> render_scales{50, 75, 100, 125, 150, 175, 200};
constexpr std::array<std::uint32_t, 5> anisotropy_levels{1, 2, 4, 8, 16};
constexpr std::array<std::uint32_t, 4> sample_counts{1, 2, 4, 8};
constexpr std::uint8_t visual_options_loop = 84;
constexpr std::uint32_t turned_page_item = 19;
constexpr std::uint32_t applied_mode_tune = 4;
constexpr std::uint8_t applied_mode_tune_start = 2;

// Finds the last choice not above the value: among the render scales 110 lands on 100 (place 2),
// and 30 on the first. The list must not be empty, as the callers index it with the result.
std::size_t choice_place(std::span<const std::uint32_t> choices, std::uint32_t value) {
    std::size_t at = 0;
    while (at + 1 < choices.size() && choices[at + 1] <= value) ++at;
    return at;
}

// Steps within 0..last and wraps: with last 2, up from 2 gives 0 and down from 0 gives 2. Going
// down, a value above last would only lose one, so callers clamp it first.
std::uint32_t wrapped(std::uint32_t value, std::uint32_t last, bool up) {
    if (up) return value >= last ? 0 : value + 1;
    return value == 0 ? last : value - 1;
}

// The highlight is kept in two places, the running loop's value and the visual options loop's own
// choice slot, and both are written so that they agree.
void set_highlight(MenuOwner& menu, std::uint32_t value) {
    menu.loop_store.write()->current_value = value;
    const std::size_t slot = loop_descriptor(visual_options_loop).choice_slot;
    (*menu.screen_items_store.write())[slot] = value;
}

// The two directions use different step kinds but form one ring: with 5 choices, up from 4 gives 0
// and down from 0 gives 4.
Status step_screen_mode(Owners& owners, bool up) {
    gfx::ScreenModes& modes = owners.picture->gfx.modes;
    OptionStep step;
    step.target = accessor_field([&modes] { return modes.size_choice; }, [&modes](std::uint32_t v) { modes.size_choice = v; });
    if (up) {
        step.kind = OptionStepKind::Range;
        step.up = true;
        // The low end stays at its default of 0. An empty list gives 0 here too, where a plain
        // count - 1 would wrap.
        step.high = modes.choice_count == 0 ? 0 : modes.choice_count - 1;
    } else {
        step.kind = OptionStepKind::CountDown;
        // CountDown takes the count less one from 0, so the count is held at 1 or more. It only
        // reads this field, which is why the setter does nothing.
        step.second = accessor_field([&modes] { return std::max<std::uint32_t>(modes.choice_count, 1); }, [](std::uint32_t) {});
    }
    return apply_option_step(owners, step);
}

Status step_options_word(Owners& owners, std::size_t word, OptionStepKind kind, std::uint32_t high, bool up) {
    MenuOwner& menu = *owners.screens;
    OptionStep step;
    // The store is opened anew for each get and set, so it is not held between the two.
    step.target = accessor_field([&menu, word] { return (*menu.options_store.read())[word]; },
                                 [&menu, word](std::uint32_t v) { (*menu.options_store.write())[word] = v; });
    step.kind = kind;
    step.up = up;
    step.high = high;
    return apply_option_step(owners, step);
}

void step_window_mode(Owners& owners, bool up) {
    const std::uint8_t mode = sdl::window_mode().load();
    // Any stored mode above 2 is treated as 2 before the step. The new mode is stored first
    // because apply_window_mode takes no argument to receive it.
    sdl::window_mode().store(static_cast<std::uint8_t>(wrapped(mode <= 1 ? mode : 2, 2, up)));
    (void)owners;
    shell::apply_window_mode();
}

void restart_menu_tune(Owners& owners) {
    const std::int32_t volume =
        system::owner::read(owners.sounds->settings, [](const SoundSettings& s) { return s.music_volume; });
    // The command is queued with the current music volume, and the audio is synchronised only
    // after that.
    audio::send_audio_command(*owners.audio, audio::tune(applied_mode_tune, applied_mode_tune, volume, applied_mode_tune_start));
    sync_audio(owners);
}

Status apply_screen_mode(LoopContext& screen) {
    Owners& owners = screen.owners;
    // The result tells whether the mode really changed. An unchanged mode is not an error: it
    // leads to the other highlight and sound below.
    const bool changed = ZELK_TRY(gfx::screen_mode_choices(owners.picture->gfx, owners.system->window_record, true));
    if (changed) {
        const FrontEndServices& services = front_end_services();
        // The old fonts are released before new ones are built, and the sprites follow. Either
        // font service may be unset and is then skipped. A failure in any of these steps returns
        // before the tune, highlight and sound are touched.
        if (services.release_fonts) ZELK_TRY(services.release_fonts(owners));
        if (services.build_fonts) ZELK_TRY(services.build_fonts(owners));
        ZELK_TRY(hold_menu_sprites(owners));
    } else {
        (void)ZELK_TRY(gfx::screen_mode_choices(owners.picture->gfx, owners.system->window_record, false));
    }
    restart_menu_tune(owners);
    // Item 1 is highlighted after a change and item 3 when nothing changed.
    set_highlight(screen.menu, changed ? 1 : 3);
    screen_world().play_menu_sound(owners, changed ? 2 : 8);
    return ok();
}

}  // namespace

std::uint32_t step_through_choices(std::span<const std::uint32_t> choices, std::uint32_t value, bool up) {
    const std::size_t at = choice_place(choices, value);
    // Stops at the ends instead of wrapping: 200 stays 200. A value between choices moves from the
    // one below it, so 110 goes up to 125 and down to 75.
    if (up) return choices[std::min(at + 1, choices.size() - 1)];
    return choices[at == 0 ? 0 : at - 1];
}

std::uint32_t step_limited_choice(std::span<const std::uint32_t> choices, std::uint32_t value, std::uint32_t most,
                                  bool up) {
    // With a limit of 0 or 1 there is nothing to choose, and the stored value is kept even if it
    // is larger.
    if (most <= 1) return value;
    // A value above the limit is first brought down to it: 16 with a limit of 8 starts from 8, so
    // up stays at 8 and down gives 4. With a limit of 6, a stored 8 is placed at 4, and up stays
    // there because 8 exceeds 6.
    const std::size_t at = choice_place(choices, std::min(value, most));
    if (up) return at + 1 < choices.size() && choices[at + 1] <= most ? choices[at + 1] : choices[at];
    return choices[at == 0 ? 0 : at - 1];
}

namespace pages {

// Each Previous/Next pair shares a case, and comparing the id with the Next one gives the
// direction. Ids that have no case here succeed without doing anything.
Status option_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    Owners& owners = screen.owners;
    const auto id = action.id;
    const auto step_setting = [](std::atomic<std::uint32_t>& setting, std::span<const std::uint32_t> choices,
                                 std::uint32_t most, bool up) {
        setting.store(step_limited_choice(choices, setting.load(), most, up));
    };
    render::RendererLimits& limits = render::renderer_limits();
    switch (id) {
        case ActionId::PreviousScreenMode:
        case ActionId::NextScreenMode: return step_screen_mode(owners, id == ActionId::NextScreenMode);
        case ActionId::PreviousTextureSetting:
        case ActionId::NextTextureSetting:
            return step_options_word(owners, texture_setting_word, OptionStepKind::Range, 2,
                                     id == ActionId::NextTextureSetting);
        case ActionId::PreviousFrameLimit:
        case ActionId::NextFrameLimit: gfx::frame_limit(id == ActionId::NextFrameLimit); return ok();
        case ActionId::PreviousRenderScale:
        case ActionId::NextRenderScale: {
            std::atomic<std::uint32_t>& scale = render::render_scale_setting();
            scale.store(step_through_choices(render_scales, scale.load(), id == ActionId::NextRenderScale));
            return ok();
        }
        case ActionId::PreviousAnisotropy:
        case ActionId::NextAnisotropy:
            step_setting(render::anisotropy_setting(), anisotropy_levels, limits.anisotropy.load(),
                         id == ActionId::NextAnisotropy);
            return ok();
        case ActionId::PreviousAntiAliasing:
        case ActionId::NextAntiAliasing:
            step_setting(render::multisampling_setting(), sample_counts, limits.samples.load(),
                         id == ActionId::NextAntiAliasing);
            return ok();
        // Flips the lowest bit in one atomic operation and leaves the others alone.
        case ActionId::ToggleSharpScaling: render::sharp_scaling_setting().fetch_xor(1); return ok();
        case ActionId::PreviousHudBox:
        case ActionId::NextHudBox: {
            std::atomic<std::uint32_t>& box = render::display_options().hud_box;
            // Clamped to 3 before the step, so a stored 7 goes down to 2 and up to 0.
            box.store(wrapped(std::min<std::uint32_t>(box.load(), 3), 3, id == ActionId::NextHudBox));
            return ok();
        }
        case ActionId::PreviousWindowMode:
        case ActionId::NextWindowMode: step_window_mode(owners, id == ActionId::NextWindowMode); return ok();
        case ActionId::PreviousAudioQuality:
        case ActionId::NextAudioQuality:
            // SoundCycle has its range 0..3 built in, so the 3 passed here is not read by the
            // step.
            return step_options_word(owners, audio_quality_word, OptionStepKind::SoundCycle, 3,
                                     id == ActionId::NextAudioQuality);
        case ActionId::GraphicsTurnPage:
            graphics_page().fetch_xor(1);
            // The highlight is set again after the page turns, so it rests on item 19 whichever
            // page is now shown.
            set_highlight(screen.menu, turned_page_item);
            return ok();
        case ActionId::ApplyScreenMode: return apply_screen_mode(screen);
        default: return ok();
    }
}

void reset_graphics_page(Owners&) { graphics_page().store(0); }

}  // namespace pages

}  // namespace zelk::menu
