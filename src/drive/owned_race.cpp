#include "drive/owned_race.hpp"

#include <algorithm>
#include <atomic>

#include "owners/loop_handles.hpp"
#include "drive/race_net.hpp"
#include "drive/race_sound_step.hpp"
#include "drive/owned_hud.hpp"
#include "drive/owned_question.hpp"
#include "drive/player_input.hpp"
#include "drive/race_textures.hpp"
#include "drive/owned_tyre_change.hpp"
#include "drive/share_marks_cars.hpp"
#include "drive/split_ranking_set_up.hpp"
#include "drive/shown_cars.hpp"
#include "drive/screen_hooks.hpp"
#include "drive/window_hooks.hpp"
#include "game_data/cheats_store.hpp"
#include "strings/split_name.hpp"
#include "hud/views/draw_pool.hpp"
#include "hud/views/switches.hpp"
#include "render/display_options.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "sound/launch_sounds.hpp"
#include "strings/language_text.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

namespace {
std::atomic<const OwnedRace*>& living_race_slot() {
    static std::atomic<const OwnedRace*> slot{nullptr};
    return slot;
}
}  // namespace

const OwnedRace* living_race() { return living_race_slot().load(); }

OwnedRace::~OwnedRace() {
    const OwnedRace* self = this;
    living_race_slot().compare_exchange_strong(self, nullptr);
}

OwnedRace::OwnedRace(Owners& owners)
    : input{owners.session->race.input_record},
      sound_feed{*owners.sounds->race_sounds, *owners.audio},
      car_sounds{{*owners.sounds->race_sounds, *owners.audio, sound_random, sound_scratch}},
      context{*owners.session, race, owners.system->clock, input, *owners.input, *owners.network, draws, hooks,
              owners.audio.get()} {
    input = {};  // each race starts from no input
    context.sound_feed = &sound_feed;
    context.replay_cell = owners.saves->replay_cell.get();
    car_sounds.session = owners.session.get();
    car_sounds.game_clock = [&owners] { return system::milliseconds(owners.system->clock); };
    car_sounds.closing = &owners.system->window.quit;
    car_sounds.leave_on_close = [this] { hooks.leave_on_close(context); };
    car_sounds.input = owners.input.get();
    frame.car_sounds = &car_sounds;
    living_race_slot().store(this);
}

void settle_race_start(RaceWords& race, Session& session, const shell::WindowRecord& window) {
    {
        namespace vc = race::view_cell;
        auto view = race::owner_shared::race_view::write(session);
        const std::uint32_t cars = std::clamp<std::uint32_t>(view->u32(vc::car_count), 1, blocks::car_count);
        view->set_u32(vc::car_count, cars);
        view->set_u32(vc::players, std::min(std::max<std::uint32_t>(view->u32(vc::players), 1), cars));
        view->set_u32(vc::views, std::clamp<std::uint32_t>(view->u32(vc::views), 1, 4));
    }
    // The computer's driving starts each race afresh from the set-up's defaults, the race camera
    // from its first settings, the notice queues empty.
    *session.race.computer_driving.write() = race::ComputerDrivingRecord{};
    *session.race.drive_settings.write() = race::DriveSettings{};
    *session.race.race_camera.write() = race::RaceCameraRecords{};
    *session.race.notice_queues.write() = race::NoticeQueues{};
    race.sound_views = std::max<std::uint32_t>(race::owner_shared::views(session), 2);
    session::borrow_for_reading(window.screen_flag);
    session::ReadHold hold(window.screen_flag);
    if (window.screen.width != 0 && window.screen.height != 0) {
        race.screen_width = window.screen.width;
        race.screen_height = window.screen.height;
    }
}

// The race's split ranking: the record the race set-up fills, and each rival's 8-character name
// from the lexicon (a plain name value's text, or a player's name reference) for the head-up
// display's split names.
void join_split_ranking(OwnedRace& owned, Owners& owners) {
    fill_split_ranking(owned.split_ranking, owners);
    owned.context.split_ranking = &owned.split_ranking;
    if (!owned.texts || !owners.language) return;
    owned.split_ranking.entry_name = [texts = &*owned.texts, language = owners.language.get()](
                                         const physics::FieldName& entry) {
        std::uint64_t value = 0;
        for (std::size_t b = 0; b < entry.size(); ++b) value |= std::uint64_t{entry[b]} << (8 * b);
        return rank_split_time::split_name(*texts, *language, {entry[0] == 1, value});
    };
}

// What the cars' physics steps read of the race: the cheats and the car-to-player table as the race
// starts, and, once a level load has left them, the contact faces' object tables and the light
// colours.
void join_level_to_car_steps(OwnedRace& owned, Owners& owners) {
    if (owners.players) owned.context.cheat_bits = cheats_store::cheat_bits(owners);
    const std::uint32_t players = race::owner_shared::player_count(*owners.session);
    // Players 0 and 1 drive the cars their views' handles name, later players the cars from the
    // car base on; a handle that names no car block names no player's car.
    {
        namespace vc = race::view_cell;
        const auto view = owners.session->race.view.read();
        for (std::uint32_t k = 0; k < players && k < blocks::car_count; ++k) {
            std::uint32_t car = view->u32(vc::car_base) + k;
            if (k < 2) car = view->u32(k == 0 ? vc::view1_car : vc::view2_car) - race::blocks_store::car_handle_base;
            if (car >= blocks::car_count) continue;
            owned.tracking.car_kinds[car] = 1;
            owned.tracking.car_players[car] = k;
        }
    }
    owned.context.tracking = &owned.tracking;
    join_split_ranking(owned, owners);
    if (owners.session->level.read()->race_level == 0) return;
    owned.face_tables = physics::face_tables(owners.scene->objects);
    owned.context.face_tables = &owned.face_tables;
    for (std::size_t k = 0; k < owned.light_colours.size(); ++k)
        std::copy_n(owners.scene->colour_ramps.begin() + 256 * k, 256, owned.light_colours[k].begin());
    owned.context.lighting = &owned.lighting;
}

void take_display_options(OwnedRace& owned, Owners& owners) {
    const render::DisplayOptions& options = render::display_options();
    const std::uint32_t split_layout = options.split_layout.load();
    owned.frame.settings = race::view_settings(options.draw_threads.load(), split_layout);
    owned.frame.settings.hud_box = options.hud_box.load();
    owned.frame.settings.mipmapping = owners.picture && owners.picture->gfx.modes.mipmapping == 1;
    // The car sounds' turn ends each frame's sound step by setting the texture filters again.
    owned.car_sounds.mipmapping = owned.frame.settings.mipmapping;
    // The pacing's switch: the smooth_frames option, or a replay rendered to video.
    owned.frame.smooth = pacing::inputs().smooth_frames.load();
    race::owner_shared::split_choice.set(*owners.session, split_layout);
    owned.race.quit_pictures = options.quit_pictures.load();
}

std::unique_ptr<OwnedRace> owned_race(Owners& owners, std::function<void()> leave_on_close,
                                      bool level) {
    auto owned = std::make_unique<OwnedRace>(owners);
    settle_race_start(owned->race, *owners.session, owners.system->window_record);
    // A network race's views watch this machine's car, which on a joining machine is not car 0.
    if (owners.network && networked(*owners.network)) owned->race.viewed_car = local_player(*owners.network);
    take_display_options(*owned, owners);
    use_window(owned->hooks, owners::loop_handles(owners), std::move(leave_on_close));
    use_screen(owned->hooks, owners::loop_handles(owners));
    owned->frame.owner = race::new_frame_owner(&owners.scene->recorders);
    owned->frame.pool = race::draw_pool();
    // The views draw the course once a level load has left one.
    if (owners.session->level.read()->race_level != 0)
        owned->frame.scenes = std::make_unique<race::frame_draw::SessionViews>();
    if (owners.language) {
        string_table::TextContext texts{owners.language->strings};
        if (owners.screens) texts.menus = &owned->menu_texts.emplace(*owners.screens);
        owned->texts.emplace(texts);
    }
    fill_frame_textures(owned->frame.textures, owners, level, owned->texts ? &*owned->texts : nullptr);
    if (owned->frame.scenes) {
        owned->frame.scenes->objects = (owned->objects = owned_race_objects(owners))->objects.get();
        name_no_parts_in_empty_rows(owned->objects->car_models);
        owned->objects->objects->poses = owned->poses;
        // The views draw the cars from the parts records this step leaves each frame; each view
        // shares the cars' state, which the marks' car pass reads, before its shapes and effects.
        owned->frame.car_parts = [&race = *owned](Session& session, race::FrameContext&) -> Status {
            return run_car_parts(session, race.car_parts, race::owner_shared::car_count(session));
        };
        owned->frame.share_view_cars = [&race = *owned](Session& session, std::uint32_t car, const x87::Matrix4& view,
                                                        const race::frame_draw::ViewLight& light) {
            return share_view_cars(session, race.shared_cars, {car, view, light});
        };
        fill_course_textures(*owned->frame.scenes->textures, owners.scene->texture_slots);
    }
    join_hud(owned->frame, owners);
    join_level_to_car_steps(*owned, owners);
    use_race_frame(owned->hooks, owned->frame);
    // The players' cars speak the pace notes on their players' cue queues; the turn's sound step
    // runs the hot keys over the owners' volumes.
    const std::uint32_t players = race::owner_shared::player_count(*owners.session);
    for (std::uint32_t k = 0; k < players; ++k) owned->sound_feed.player_slots[k] = {1, k};
    // Places are 16.16 world units; the sounds are placed, and fade, by whole units.
    owned->sound_feed.position_scale = 1.0f / 65536.0f;
    owned->hooks.sound_step = [&owners](RaceContext& context) {
        return race_sound_step(context, sound::hot_key_sound(owners), owners);
    };
    // The views and their cars as the race starts, for the first frame (drawn before any step):
    // a failure here is the first step's own, and that step reports it.
    (void)shown_cars::shown_cars(owned->context);
    use_owned_tyre_change(owned->hooks, owners);
    use_owned_tyre_change_screen(owned->hooks, owners, owned->texts ? &*owned->texts : nullptr,
                                 owned->frame.owner->hud.dial, owned->tyre_screen);
    use_owned_question_hints(owned->hooks);
    // The quit question stops the race's sounds while it asks and starts them again after.
    owned->hooks.stop_sounds = [&owners](RaceContext&) { return stop_race_sounds(owners); };
    owned->hooks.start_sounds = [&owners](RaceContext&) { return start_race_sounds(owners); };
    // A text by its id, whichever kind it names: the quit question, its answers and the cars'
    // notices are the lexicon's, other race texts added ones.
    strings::LanguageOwner* language = owners.language.get();
    const string_table::TextContext* texts = owned->texts ? &*owned->texts : nullptr;
    owned->hooks.text_of = [language, texts](std::uint32_t id) {
        if (texts != nullptr) {
            std::string text;
            if (string_table::push_id_text(*texts, text, static_cast<strings::TextId>(id)).ok()) return text;
        }
        return language::added_text_of(language, static_cast<strings::TextId>(id));
    };
    // The players drive by their state words; the key step reads the input store through the
    // loop handles, and the quit
    // question's keys are read against the lexicon's answer texts.
    use_player_input(owned->hooks, *owners.input);
    owned->loop_handles = owners::loop_handles(owners);
    owned->context.loop_handles = &owned->loop_handles;
    if (owned->texts) owned->context.texts = &*owned->texts;
    owned->answer_texts = input::layouts::lexicon_answer_texts(owned->texts);
    owned->context.answer_texts = &owned->answer_texts;
    return owned;
}

Status start_race_sounds(Owners& owners) {
    Session& session = *owners.session;
    const bool no_screen = race::blocks_store::blocks_store_ref(session)->u32(
                               race::blocks_store::word_at(race::blocks_store::no_screen_word)) != 0;
    return race::start_sounds(*owners.sounds->race_sounds, race::owner_shared::car_count(session), no_screen,
                              sound::audio_calls(owners));
}

Status stop_race_sounds(Owners& owners) {
    return race::stop_sounds(*owners.sounds->race_sounds, sound::audio_calls(owners));
}

}  // namespace zelk::drive
