#include "drive/race_frame_hook.hpp"

#include <utility>

#include "drive/shown_cars.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "hud/textures/frame_textures.hpp"
#include "hud/views/view_scene_hook.hpp"

namespace zelk::drive {

void use_race_frame(RaceHooks& hooks, RaceFrame& frame) {
    hooks.draw_race_frame = [&frame](RaceContext& context) {
        frame.record.screen = {context.race.screen_width, context.race.screen_height, 0};
        race::FrameContext drawing(*frame.owner, frame.record);
        drawing.blend_records.emplace(race::blend::BlendRecords{context.draws.lock, context.draws.records});
        drawing.blend_fraction = &context.race.step_blend;
        drawing.frame_blend = frame.smooth;
        drawing.settings = frame.settings;
        drawing.settings.split_layout = context.race.split_layout_option;
        drawing.mirror.credits_race = context.race.credits_race;
        drawing.steps.shown_cars = [&context](Session&, race::FrameContext&) { return shown_cars::shown_cars(context); };
        if (frame.car_sounds != nullptr)
            drawing.steps.car_sounds_all = [&frame](Session&, race::FrameContext&) {
                frame.car_sounds->recorder = frame.owner->scratch[0].recorder;
                return sound::car_sounds_all(*frame.car_sounds);
            };
        if (frame.car_parts) {
            drawing.steps.car_parts = frame.car_parts;
            drawing.steps.throw_mud_texels = [&frame](Session& session, race::FrameContext& drawn, race::blend::BlendList& list) -> Status {
                ZELK_TRY(frame.car_parts(session, drawn));
                return race::throw_mud_texels(session, drawn, list);
            };
        }
        if (frame.scenes) {
            race::frame_draw::RaceViewWords& words = frame.view_words;
            words.race_cars = context.race.car_count;
            words.player_count = context.race.player_count;
            words.player_cars = {context.race.view_car_a, context.race.view_car_b};
            words.game_mode = context.race.game_mode;
            race::use_view_scene(drawing.scene, *frame.scenes, words);
        }
        // The texture record goes back to the race however the frame ends.
        std::swap(drawing.textures, frame.textures);
        struct TexturesBack {
            race::FrameTextures& kept;
            race::FrameTextures& lent;
            ~TexturesBack() { std::swap(kept, lent); }
        } back{frame.textures, drawing.textures};
        return race::draw_race_frame(context.session, drawing);
    };
}

}  // namespace zelk::drive
