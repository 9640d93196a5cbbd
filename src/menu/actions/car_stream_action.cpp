/*
 * Steps the shown car, page or picture on local copies of the event store's values and the speech
 * row, which sound::play_car_stream works on and which are written back afterwards. The callbacks
 * in the context store the current choice before they look up the car or load a picture, because
 * those steps are given the owners or the screen and not the local copy. The carousel turn of the
 * choice screens is a separate step that goes straight to the cars store.
 */
#include "menu/actions/car_stream_action.hpp"

#include "game_data/cars_store.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/steps/speech_steps.hpp"
#include "menu/steps/menu_pictures.hpp"
#include "owners/access.hpp"
#include "sound/car_stream.hpp"

namespace zelk::menu::pages {
namespace {

// The car choice's values as the event store keeps them: the shown car, the page, the slide
// show's picture and the no-car word that follows the shown car (its byte cleared with a change
// of car).
sound::CarChoice car_choice(const EventStore& e) {
    return {static_cast<std::int32_t>(e.shown_car), static_cast<std::int32_t>(e.current_page),
            static_cast<std::int32_t>(e.slideshow_picture), static_cast<std::uint8_t>(e.no_car_word & 0xFF)};
}

void keep_car_choice(EventStore& e, const sound::CarChoice& choice) {
    e.shown_car = static_cast<std::uint32_t>(choice.shown_car);
    e.current_page = static_cast<std::uint32_t>(choice.page);
    e.slideshow_picture = static_cast<std::uint32_t>(choice.picture);
    // Only the low byte is replaced and the upper 24 bits stay as they were: a word of 0x1234 with
    // a car byte of 0 becomes 0x1200.
    e.no_car_word = (e.no_car_word & ~std::uint32_t{0xFF}) | choice.car_byte;
}

}  // namespace

Status car_stream_step(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    Owners& owners = screen.owners;
    MenuOwner& menu = screen.menu;
    // Both values come from one read, so the choice and the last carousel index belong to the same
    // state of the store.
    const auto [kept, last_car] = system::owner::read(
        menu.events, [](const EventStore& e) { return std::pair{car_choice(e), e.carousel_last_index}; });
    sound::CarChoice choice = kept;
    const SpeechRowState row = system::owner::read(owners.sounds->speech_row, [](const SpeechRowState& r) { return r; });
    sound::MenuSpeech speech{row.row_position, row.row_key, row.row_playing};
    const sound::SpeechKeys keys = car_speech_keys(menu.lists_store);
    // The steps after the change read the stores: the new values go in first.
    const auto keep = [&] { system::owner::write(menu.events, [&](EventStore& e) { keep_car_choice(e, choice); }); };
    sound::CarStreamContext context{
        *owners.audio,
        choice,
        speech,
        keys,
        static_cast<std::int32_t>((*menu.options_store.read())[speech_volume_word]),
        static_cast<std::int32_t>(last_car),
        [&]() -> Result<std::uint32_t> {
            keep();
            return cars_store::carousel_car(owners);
        },
        [&]() -> Status {
            keep();
            if (const Result<bool> shown = show_car_page_picture(screen); !shown) return shown.error();
            return ok();
        },
        [&](bool forward) -> Status {
            keep();
            return load_slideshow_picture(owners, forward ? 1 : -1);
        },
        owners.system->window.quit,
        [&owners] { screen_world().follow_window(owners); },
    };
    const Status done = sound::play_car_stream(context, static_cast<std::uint8_t>(constant));
    // Stored once more before the outcome is returned, which also covers a run in which no
    // callback was called.
    keep();
    // The speech row is compared with the values read at the start and written only when one of
    // them differs.
    if (speech.pending != row.row_playing || speech.key != row.row_key || speech.position != row.row_position)
        system::owner::write(owners.sounds->speech_row,
                             [&](SpeechRowState& r) { r = {speech.position, speech.key, speech.pending}; });
    return done;
}

Status choice_car(LoopContext& screen, const MenuAction&, std::uint32_t constant) {
    // A constant other than 1 turns the carousel back.
    cars_store::turn_carousel(screen.owners, constant == 1);
    return ok();
}

}  // namespace zelk::menu::pages
