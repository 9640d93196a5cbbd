// The event being set up or run, as the menus and the event flows keep it: the stage and its
// choices, the players taking part, the carousel of cars, the cars' condition for the service
// screens and the championship's words.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "zelk/base/memory/image.hpp"

namespace zelk {

// The menus' carousel of cars: the list kind it shows (255: none), the last turn (1 forward, 2
// back) with its offset (0 or -1), the four cars shown and the car number loaded in each of the
// four picture slots (-1: free). Its count and current position are the carousel store's.
struct MenuCarousel {
    std::uint8_t list_kind = 255;
    std::uint8_t last_direction = 0;
    std::int32_t turn_offset = 0;
    std::array<std::int32_t, 4> shown{};
    std::array<std::int32_t, 4> picture_slots{-1, -1, -1, -1};
};

// A player's car condition for the service screens: the fourteen figures between their low and
// high values by the damage, and for thirteen of them the share, condition and threshold entry.
struct CarFigures {
    std::array<std::int32_t, 14> values{};
    std::array<std::int32_t, 13> shares{}, conditions{};
    std::array<std::uint32_t, 13> thresholds{};
    std::uint32_t ride_height = 0, suspension_stiffness = 0;
};

struct EventStore {
    // The stage choice of the stage screens: the course group (0 or 1), the record index within
    // the chosen stage's table (the stage number, 1 to 6 in a rally's table; record 0 is the
    // rally's own welcome record, never raced) and the section choice. The stage choice itself
    // (the stage list's entry within the group, 0 to 5) is `stage` below.
    std::uint32_t stage_group = 0, entry = 1, section = 0;
    // The players taking part (1 to 4) and the player the current page concerns (0 to 3; any
    // larger value: none).
    std::uint32_t player_count = 1;
    std::uint32_t current_player = 0;
    // The event's kind and the word after it (kind 14 with 15 races two players), and the flow
    // store's split mode that the event runner takes into the race and back.
    std::uint32_t event_kind = 0, kind_word = 0;
    std::uint32_t split_mode = 0;
    // What the event set-up leaves for the pages and the flows: the stage choice, the two
    // event-choice numbers, the game mode choice (8 to 12 by the players choice), the event-start
    // mode (2 or 3), the repeat and done bytes, the text entry's two words, the carousel's last
    // index, the best-time check's beaten flag, and the pages' cancel flag (set when a page is
    // left with its cancel choice).
    std::uint32_t stage = 0;
    std::array<std::uint32_t, 2> event_choices{};
    std::uint32_t game_mode_choice = 0;
    std::uint8_t event_start_mode = 0, repeat = 0, done = 0;
    std::array<std::uint32_t, 2> text_entry_words{};
    std::uint32_t carousel_last_index = 0;
    std::uint8_t best_time_beaten = 0;
    std::uint8_t pages_cancel = 0;
    // The index of the car the carousel shows (and the word after it, cleared when the car
    // figures screen takes its car), the carousel and a flag of the text entry that a turn
    // of the carousel clears.
    std::uint32_t shown_car = 0;
    std::uint32_t no_car_word = 0;
    // The page (0 to 3) of the paged car screens: the car figures' pages and their titles; and
    // the slide show's picture (0 to 99).
    std::uint32_t current_page = 0;
    std::uint32_t slideshow_picture = 0;
    MenuCarousel carousel;
    std::uint8_t text_entry_flag = 0;
    std::array<CarFigures, 4> car_figures{};
    // The championship store's words of the event steps: the service round's running flag, the
    // player index, the current record of the stage in its section (the section is the event's
    // `section`), the leg-end flag, the best scores' entered flag, and the service area's
    // inspection value and time.
    struct Championship {
        std::uint8_t running = 0;
        std::uint32_t player_index = 0;
        std::uint32_t record = 0;
        std::uint8_t leg_end = 0, entered = 0;
        std::uint32_t inspection = 0, service_time = 0;
    } champ;
    // The event's service flag and clock, the kind of the last section walked, the four section
    // counters, the standings view's row and page start, and the menus' 32-byte name field.
    std::uint32_t service_flag = 0, service_clock = 0;
    std::uint8_t section_kind = 0;
    std::array<std::uint32_t, 4> section_counters{};
    std::uint32_t standings_row = 0, standings_page = 0;
    Image<32> menu_name;
    // The game path of the picture shown while a race loads (empty: none named).
    std::string loading_picture;
    // The screens' words: the time in seconds the T key raises by 60, the event-over byte and
    // the flag byte after it, the word read with the stage tables of the choice, the sparks mode.
    std::uint32_t time_credit = 0;
    std::uint8_t event_over = 0;
    std::uint8_t flag_14 = 0;
    std::uint32_t stage_word = 0;
    // The stage view's copy of `stage_word` taken as it opens, and the missing pages it skipped
    // to reach the next page that exists.
    std::uint32_t stage_view_word = 0;
    std::uint32_t stage_pages_skipped = 0;
    std::uint32_t sparksmode = 0;
    // The pages the stage view's set-up skipped to reach the next stage page (0: the page after
    // the section's own exists); the stage view draws its result line only when none were.
    std::uint32_t skipped_pages = 0;
    // The stage choice the stage pages step: the page and the last page, the first stage of the
    // page list and the current stage (page + first stage), the results tables' row count and
    // the byte that is 1 in a time trial (2 and above for the other car-details modes).
    std::uint32_t stage_page = 0, last_stage_page = 0;
    std::uint32_t first_stage = 0, current_stage = 0;
    std::uint32_t results_rows = 0;
    std::uint8_t time_trial = 0;
    // The event flows' words: the stages raced in the event (signed), and the bytes at a service
    // area, a service following, the service marked, best times to show, the section open, the
    // event left, the last section, a resumed saved game and the event family (1 the time trial).
    std::int32_t stage_count = 0;
    std::uint8_t at_service = 0, service_follows = 0, service_marked = 0, show_best_times = 0;
    std::uint8_t section_open = 0, left_event = 0, last_section = 0, resumed = 0, event_family = 0;
    // The players the inspection put out of the section.
    std::uint32_t excluded_count = 0;
    // The standings steps' words: the class the stage points were last given in, and the
    // entries the rally standings' numbering placed; 1 once a player of the class in hand entered
    // its best scores.
    std::uint32_t selected_class = 0, placed_count = 0;
    std::uint8_t new_class_best = 0;
    // The computer drivers' times of a stage: the four class times (the record's, then scaled),
    // the random-spread flag and its counter, the stage length and that length x 100 / 2,410,
    // the championship kind (2: the summary takes the classes 1 to 3) and the stage-running byte.
    std::array<std::int32_t, 4> stage_class_times{};
    std::uint8_t random_spread = 0;
    std::uint32_t spread_counter = 0;
    std::uint32_t stage_length = 0, scaled_stage_length = 0;
    std::uint8_t champ_kind = 0, stage_running = 0;
};

}  // namespace zelk
