// The records one race runs on, made from the owners when a race starts: the race's words taken
// from the Session's race cells, the system owner's game clock, the audio owner's shared record,
// the window hooks over the owners' loop handles and the race frame drawing into the scene
// owner's recorders, and the network race's state in the owners' net store. The input devices and
// the sound step join through the hooks when they land.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "drive/owned_race_cars.hpp"
#include "drive/owned_race_objects.hpp"
#include "drive/owned_tyre_change.hpp"
#include "drive/race_frame_hook.hpp"
#include "drive/race_records.hpp"
#include "drive/share_car_state.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "physics/car_lighting.hpp"
#include "physics/course/face_contact.hpp"
#include "physics/course/split_crossing.hpp"
#include "physics/course/split_ranking.hpp"
#include "physics/sound_feed.hpp"
#include "zelk/base/memory/pose_table.hpp"

namespace zelk::drive {

struct OwnedRace {
    explicit OwnedRace(Owners& owners);
    ~OwnedRace();
    OwnedRace(const OwnedRace&) = delete;
    OwnedRace& operator=(const OwnedRace&) = delete;

    RaceWords race;
    InputRecord& input;  // the Session's, the replay owner's input record
    DrawRecords draws;
    RaceHooks hooks = default_hooks();
    RaceFrame frame;
    std::unique_ptr<OwnedRaceObjects> objects;  // what the views draw beside the course
    CarPartsRecords car_parts;                  // the frame's car-parts step's own records
    // What the cars' sharing leaves for the drawing, from the start's settling rounds on.
    SharedCarState shared_cars;
    // The pose table the views turn the cars' bodies by: no step fills it, its entries turn nothing.
    session::PoseTable poses{};
    // The race's sound words of the physics step over the sound owner's race sound objects.
    physics::SoundFeed sound_feed;
    // The car sounds of each race frame over the same objects, with the race's shared random
    // word and scratch float of the sound step.
    std::uint32_t sound_random = 0;
    float sound_scratch = 0.0f;
    sound::CarSoundsContext car_sounds;
    // What the cars' physics steps read of the level: the scene's object tables of the contact
    // faces and the colour ramps of the three lights, as the level load left them.
    physics::FaceTables face_tables;
    physics::LightColours light_colours{};
    physics::CarLightingSources lighting{&light_colours};
    // The race's car-to-player table, from the players' cars as the race starts.
    physics::CourseTracking tracking;
    // The race's split ranking record, filled as the race starts (drive::fill_split_ranking), the
    // rivals' names from the lexicon.
    physics::SplitRanking split_ranking;
    // The lexicon the name plates are drawn from, and the menus' texts that the made texts read
    // (the credits' last lines); none without a language owner.
    std::optional<menu::MenuTexts> menu_texts;
    std::optional<string_table::TextContext> texts;
    // The tyre-change screen's own words (prepared, counts, strip text, input slots).
    race::TyreChangeScreen tyre_screen;
    // The quit question's answer texts from the same lexicon.
    input::layouts::AnswerTexts answer_texts;
    // The loop handles of the owners the key step takes the keys and screenshots through.
    shell::LoopHandles loop_handles;
    RaceContext context;
};

// The race that lives now (the one made last, while it lives), for the developer window's pages
// that read the race's own records; none between races. Made, read and taken down on the game
// thread.
const OwnedRace* living_race();

// A race over the owners, its views and their cars chosen as the race starts, its frame painting
// its textures from the owners and, with `level` (a level load left the Session its stage map and
// mud table; false: no map and no mud), from the level's records. The window's closing path is the caller's (it does not come
// back).
std::unique_ptr<OwnedRace> owned_race(Owners& owners, std::function<void()> leave_on_close,
                                      bool level = false);

// The display options a race takes as it starts: the frame's view settings (draw threads, split
// layout, HUD box, the screen modes' mipmapping switch), the frame blend of smooth frames, the
// race's split-layout word and the quit question's pictures.
void take_display_options(OwnedRace& owned, Owners& owners);

// A race's start: the race view cell's counts settled (one to eight cars, one player up to the car
// count, one view up to four), the computer's driving and the race camera afresh, then the race's
// own words that follow them and the window: the sound tables' view count (at least 2) and the
// screen's size.
void settle_race_start(RaceWords& race, Session& session, const shell::WindowRecord& window);

// The race's sounds over the owners: started for the race's cars (not in a race run without a
// screen) and stopped, as the race start, the quit question and the tidy start and stop them.
Status start_race_sounds(Owners& owners);
Status stop_race_sounds(Owners& owners);

}  // namespace zelk::drive
