#include "screens/steps/model_steps.hpp"

#include <optional>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/fans/note_clear.hpp"
#include "game_data/cars_store.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/carousel/carousel_picture.hpp"
#include "screens/carousel/carousel_place.hpp"
#include "screens/carousel/model_drawing.hpp"
#include "scene/textures/video_plates.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/core/scene/menu_view.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t no_model_kind = 0xFFFFFFFF;  // a slot no kind names
constexpr std::uint32_t live_place_tag = 0;           // the live cells, not a worker's copies
// The carousel modes that show cars (their pictures loaded for the four cars in view); the shown
// car's screen loads them in its own mode only.
constexpr std::uint8_t first_car_mode = 11, last_car_mode = 14, shown_car_mode = 11;

bool shows_cars(std::uint8_t mode) {
    return mode >= first_car_mode && mode <= last_car_mode;
}

// The loaded models' kinds by model slot less one: the scene's object list from its slot 1, so
// that a kind's 1-based place in it is its object slot (slot 0 holds the front end's sky). A slot
// whose file was missing holds another object: its kind counts as not loaded.
scene::ObjectTables::SlotWords model_kinds_of(const scene::ObjectTables& objects) {
    scene::ObjectTables::SlotWords kinds;
    kinds.fill(no_model_kind);
    for (std::size_t n = 0; n + 1 < kinds.size(); ++n)
        if (objects.slot_read[n + 1]) kinds[n] = objects.object_list[n + 1];
    return kinds;
}

// What the three steps draw with: the models, the sine table, the carousel's placement over the
// menu stores and the picture drawn through the scene's object drawing.
class MenuModelScene {
  public:
    explicit MenuModelScene(Owners& owners)
        : owners_(owners),
          drawing_(owners),
          kinds_(model_kinds_of(owners.scene->objects)),
          carousel_{owners.screens->carousel_store, owners.screens->lists_store.own_places, owners.scene->menu_models,
                    kinds_, system::milliseconds(owners.system->clock), [this] { return draw_picture(); }} {}

    CarouselScene& carousel() { return carousel_; }

    // The kinds' texture slots mapped again, the cars' pictures in view loaded where the step
    // shows cars (around entry `cars_around`) and, where the step wants them, the menu's textures
    // given their slots.
    Status set_up(bool menu_textures, std::optional<std::uint32_t> cars_around = std::nullopt) {
        // The depth left by whatever was drawn before is cleared over the whole screen.
        if (draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder())
            draw_calls::fans::note_clear(*recorder, 0, 0, 800, 600);
        scene::TextureSlots& slots = owners_.scene->texture_slots;
        ZELK_TRY(scene::map_kind_slots(slots));
        if (cars_around) ZELK_TRY(load_car_pictures(*cars_around));
        if (menu_textures)
            ZELK_TRY(place_menu_textures(owners_.screens->carousel_store.read()->record, owners_.scene->menu_models, slots));
        // Before the front end's load has placed any texture on the card there is none to load.
        if (slots.card_place_count != 0) {
            scene::map_picture_card_places(slots);
            ZELK_TRY(scene::load_texture(slots, owners_.picture->gfx));
        }
        // The menu's steps draw on the game thread, from the live plain slot (place tag 0).
        copy_carousel_camera(owners_.scene->menu_models, live_place_tag,
                             [this](bool) { return scene::view_camera_words(*owners_.plain); });
        return ok();
    }

    // The pictures of the four cars in view around entry `middle` (0 read as the count) shown on
    // the card places of the front end's first 32 car picture slots: each takes the slot of its
    // car's picture. A carousel of no cars has none in view.
    Status load_car_pictures(std::uint32_t middle) {
        const std::uint32_t count = owners_.screens->carousel_store.read()->record.count;
        if (count == 0) return ok();
        scene::SlotInts shown = scene::no_textures();
        ZELK_TRY(cars_store::carousel_pictures(owners_, carousel_in_view(count, middle),
                                               static_cast<std::uint32_t>(scene::first_car_picture_slot), shown,
                                               scene::first_car_picture_slot));
        scene::TextureSlots& slots = owners_.scene->texture_slots;
        for (std::size_t s = scene::first_car_picture_slot; s < scene::first_car_picture_slot + 32; ++s)
            if (shown[s] >= 0 && shown[s] < static_cast<std::int32_t>(scene::texture_slot_count))
                scene::show_slot_picture(slots, s, static_cast<std::size_t>(shown[s]));
        return ok();
    }

    Status draw_picture() {
        const auto engine = session::read(owners_.session->engine_tables);
        PictureDraw draw{owners_.scene->menu_models, engine_tables::Payload(engine->data(), engine_tables::payload_size),
                         scene::identity_matrix4, {},
                         [this](const scene::MenuObjectRecord&, std::uint32_t slot, const x87::Matrix4& final) {
                             return drawing_.draw(slot, final);
                         }};
        return draw_carousel_picture(draw);
    }

  private:
    Owners& owners_;
    ModelDrawing drawing_;
    scene::ObjectTables::SlotWords kinds_;
    CarouselScene carousel_;
};

}  // namespace

Status draw_kind_model_step(Owners& owners) {
    MenuModelScene models(owners);
    ZELK_TRY(models.set_up(true));
    // The kinds are counted from the first item: item h shows the carousel's entry h - 1, as the
    // carousel screens' item h stands at entry h - 1.
    const std::uint32_t highlighted = owners.screens->loop_store.read()->current_value;
    if (highlighted == 0 || highlighted > 256) return Error::bad_input(std::string(highlight_past_kinds));
    const auto kind = static_cast<std::int32_t>(owners.screens->carousel_store.read()->record.entries[highlighted - 1]);
    if (kind > static_cast<std::int32_t>(menu::last_place_record)) return Error::bad_input(std::string(kind_past_records));
    const CarouselScene& carousel = models.carousel();
    {
        auto picture = owners.scene->menu_models.picture.write();
        // The model stands in the right half of the screen, which these screens' items leave
        // free: three quarters of the carousel's spacing right of the view's axis, whichever
        // carousel was drawn last (the project's place).
        picture->x = owners.screens->carousel_store.read()->record.placement[scene::carousel_spacing] / 4 * 3;
        picture->turn_angle = carousel_turn(carousel.race_counter);
        if (kind >= static_cast<std::int32_t>(menu::first_placed_kind)) {
            if (kind > static_cast<std::int32_t>(menu::last_placed_kind)) return Error::bad_input(std::string(kind_past_places));
            const menu::KindPlace place = (*owners.screens->lists_store.own_places.read())[kind - menu::first_placed_kind];
            picture->scale = place.scale;
            if (place.height != -1) picture->height = place.height;
            if (place.second_angle != -1) picture->second_angle = static_cast<std::uint16_t>(place.second_angle);
        }
        picture->depth = owners.screens->carousel_store.read()->record.placement[scene::carousel_depth];
        picture->model_slot = model_slot_of(carousel.model_kinds, static_cast<std::uint32_t>(kind));
    }
    owners.screens->carousel_store.write()->record.last_kind = kind;
    return models.draw_picture();
}

std::array<std::uint32_t, 4> carousel_in_view(std::uint32_t count, std::uint32_t middle) {
    const std::uint32_t c = middle == 0 ? count : middle;
    const auto wrapped = [count](std::uint32_t e) { return e >= count ? 0 : e; };
    const std::uint32_t at = wrapped(c);
    const std::uint32_t next = wrapped(at + 1);
    return {c - 1, at, next, wrapped(next + 1)};
}

Status draw_car_carousel_step(Owners& owners) {
    MenuModelScene models(owners);
    const auto [mode, index] = [&] {
        const auto carousel = owners.screens->carousel_store.read();
        return std::pair{carousel->record.kind, static_cast<std::uint32_t>(carousel->record.further[scene::carousel_position])};
    }();
    ZELK_TRY(models.set_up(true, shows_cars(mode) ? std::optional{index} : std::nullopt));
    return draw_carousel(models.carousel(), 0);
}

Status draw_shown_car_step(Owners& owners) {
    const auto [no_car, shown] = system::owner::read(owners.screens->events, [](const EventStore& e) {
        return std::pair{e.no_car_word, e.shown_car};
    });
    if (no_car != 0) return ok();
    MenuModelScene models(owners);
    const bool shows_car = owners.screens->carousel_store.read()->record.kind == shown_car_mode;
    ZELK_TRY(models.set_up(false, shows_car ? std::optional{shown} : std::nullopt));
    return draw_shown_car(models.carousel(), shown);
}

}  // namespace zelk::screens
