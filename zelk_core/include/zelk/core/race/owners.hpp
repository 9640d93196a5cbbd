// The race's owners: the accessor modules through which the race reaches its cells. Each cell is
// borrowed only here, so a borrow conflict (a fatal stop) names one of these accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {

// A reader and a writer of one inline cell of the race: `Cells::*member` names it.
template <auto Member>
struct OwnedCell {
    static auto read(Session& session, std::source_location where = std::source_location::current()) {
        return (session.race.*Member).read(where);
    }
    static auto write(Session& session, std::source_location where = std::source_location::current()) {
        return (session.race.*Member).write(where);
    }
};

// One word of an inline cell of the race (`RaceCells::*Member`, at byte `Offset`), read by a call
// and written by `set`, each under a borrow of the cell given back before it returns.
template <auto Member, std::size_t Offset, typename T = std::uint32_t>
struct CellWord {
    T operator()(Session& session, std::source_location where = std::source_location::current()) const {
        return (session.race.*Member).read(where)->template load<T>(Offset);
    }
    void set(Session& session, T value, std::source_location where = std::source_location::current()) const {
        (session.race.*Member).write(where)->template store<T>(Offset, value);
    }
};

// A plain cell of the race (`RaceCells::*Member`, one value), read by a call and written by `set`,
// each under a borrow of the cell given back before it returns.
template <auto Member>
struct CellValue {
    auto operator()(Session& session, std::source_location where = std::source_location::current()) const {
        return *(session.race.*Member).read(where);
    }
    template <typename T>
    void set(Session& session, T value, std::source_location where = std::source_location::current()) const {
        *(session.race.*Member).write(where) = value;
    }
};

namespace owner_shared {
using settings = OwnedCell<&RaceCells::settings>;
using race_view = OwnedCell<&RaceCells::view>;
using race_setup = OwnedCell<&RaceCells::setup>;
using tyre_change = OwnedCell<&RaceCells::tyre_change>;
using input = OwnedCell<&RaceCells::input>;
using course_place = OwnedCell<&RaceCells::course_place>;

// The race's words the steps read and write, each under a borrow of its cell given back at once:
// of the race settings the best line's checkpoint count "numsortd", the game mode, the split mode
// "s spmode" (the two-view layout: 0 none, 1 beside, 2 above) and the pause byte "gmpaused"; of
// the race view cell the car count "numcars", the player count "s nump", the views "morvansc",
// the views' cars "morvasc1" and "morvasc2" (car-block handles), the view switch "morvascn" (a
// replay's layout code, above 255 none) and the layout the players chose for three or four views.
inline constexpr CellWord<&RaceCells::settings, settings_cell::numsorted> numsorted{};
inline constexpr CellWord<&RaceCells::settings, settings_cell::game_mode> game_mode{};
inline constexpr CellWord<&RaceCells::settings, settings_cell::split_mode> split_mode{};
inline constexpr CellWord<&RaceCells::settings, settings_cell::paused, std::uint8_t> paused{};
inline constexpr CellWord<&RaceCells::view, view_cell::car_count> car_count{};
inline constexpr CellWord<&RaceCells::view, view_cell::players> player_count{};
inline constexpr CellWord<&RaceCells::view, view_cell::views> views{};
inline constexpr CellWord<&RaceCells::view, view_cell::view1_car> view_car_1{};
inline constexpr CellWord<&RaceCells::view, view_cell::view2_car> view_car_2{};
inline constexpr CellWord<&RaceCells::view, view_cell::view_switch> view_switch{};
inline constexpr CellWord<&RaceCells::view, view_cell::split_choice> split_choice{};
// "morvarps", the race view cell's slow-motion word that the replay cameras set: 0 steps
// every due step, 1 every second one, any other value every fourth.
inline constexpr CellWord<&RaceCells::view, view_cell::after_credits> after_credits{};
// The cheat switch word of the race settings, which the lasting race cheats turn on.
inline constexpr CellWord<&RaceCells::settings, settings_cell::cheat_switch> cheat_switch{};

// The tyre-change time word, plain.
std::uint32_t tyre_change_time(Session& session);
void set_tyre_change_time(Session& session, std::uint32_t value);
}  // namespace owner_shared

namespace owner_physics {
using car_offsets = OwnedCell<&RaceCells::car_offsets>;
using dyno = OwnedCell<&RaceCells::dyno>;
using splits = OwnedCell<&RaceCells::splits>;
using car_physics = OwnedCell<&RaceCells::car_physics>;
}  // namespace owner_physics

namespace owner_replay {
using finish_time = OwnedCell<&RaceCells::finish_time>;
using play_back = OwnedCell<&RaceCells::play_back>;
using replay_sizes = OwnedCell<&RaceCells::replay_sizes>;
// The plain words "rpchunk" and "rpframe": the block and the frame being played; no cell.
inline std::uint32_t& replay_chunk(Session& session) {
    return session.race.replay_chunk;
}
inline std::uint32_t& replay_frame(Session& session) {
    return session.race.replay_frame;
}
// The time-code key, under its lock: the default key until a menu item sets its low 32 bits.
std::uint64_t time_code_key(Session& session);
void set_time_code_key_low(Session& session, std::uint32_t low);
}  // namespace owner_replay

namespace owner_frame {
using frame = OwnedCell<&RaceCells::frame>;
// The game's own debug mode, and switch 9 "View marks" that the views' frame step reads.
inline constexpr CellValue<&RaceCells::debug_mode> debug_mode{};
inline constexpr CellValue<&RaceCells::view_marks> view_marks{};
// The kept places of the debug mode 7 (kept_place in race_cells.hpp).
using kept_places = OwnedCell<&RaceCells::kept_places>;
}  // namespace owner_frame

namespace owner_course {
using course = OwnedCell<&RaceCells::course>;

// Copies the course's car light table into the 34 car models' light records (CarModels copied
// first while shared).
void set_car_lights(Session& session);
}  // namespace owner_course

namespace owner_views {

// The views' 72 face-group switches of the debug mode 5.
using face_groups = OwnedCell<&RaceCells::face_groups>;

// The views cell: the eight per-car view records and the views' words (marks_settings.hpp).
struct views {
    static auto read(Session& session, std::source_location where = std::source_location::current()) {
        return session.car_records.read(where);
    }
    static auto write(Session& session, std::source_location where = std::source_location::current()) {
        return session.car_records.write(where);
    }
};

// The views cell borrowed for writing, with one car's 1,224-byte view record.
class CarViewRecord {
  public:
    CarViewRecord(InlineSection<CarRecords>::Write cell, std::uint32_t car) : cell_(std::move(cell)), car_(car) {}
    std::uint32_t car() const { return car_; }
    ImageRef<car_record_size> record() const {
        return ImageRef<car_record_size>(cell_->data() + std::size_t{car_} * car_record_size);
    }

  private:
    InlineSection<CarRecords>::Write cell_;
    std::uint32_t car_;
};

// The view record of the car that view mark n names, or view_mark_car's error.
Result<CarViewRecord> car_view_record(Session& session, std::uint32_t mark);

}  // namespace owner_views

namespace state_store {
using cell = OwnedCell<&RaceCells::state>;

// Runs the action on the front end's race settings under the write borrow, which is given back on
// every way out.
// Used by: nothing (the store's interfaces give it, "runs the action on its record with the
// argument", and name no caller; the writers take the store's guard themselves).
template <typename Action, typename Argument>
decltype(auto) with_mut(Session& session, Action&& action, Argument&& argument) {
    auto record = cell::write(session);
    return std::forward<Action>(action)(*record, std::forward<Argument>(argument));
}

// The race_settings option word: 0, 1 or the number its third variant carries.
std::uint32_t race_settings(Session& session);
void set_race_settings(Session& session, std::uint32_t value);

// The simulation unlock word and the single-rally launch word, each under a shared borrow; the
// launch word set by the single-rally launch under the write borrow.
std::uint32_t simulation_unlock(Session& session);
std::uint32_t single_rally_launch(Session& session);
void set_single_rally_launch(Session& session, std::uint32_t value);

}  // namespace state_store

namespace error_list_store {

struct ErrorEntry {
    std::uint32_t first = 0;
    float second = 0;
    double third = 0;
    std::uint32_t fourth = 0;
    bool set = false;
};

// Error record n of the 256; a record past them is a fatal bounds stop.
ErrorEntry entry(Session& session, std::uint32_t n);

}  // namespace error_list_store

// The scene's setting of an option byte: 4 gives the race view cell's race option; any other
// byte b gives b while the race shows more than two views, else b & 1.
std::uint32_t resolve_option(std::uint8_t option, Session& session);

}  // namespace zelk::race
