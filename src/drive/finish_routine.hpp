// The finish scene after an event: a one-car race set up on a course of the finish table, car 0
// shown standing while the camera values change with the eased finish time (and fade at the end
// of a long finish), until the end time or a key ends it; then the race is tidied away.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "race/launch/launch_cells.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::drive {

inline constexpr std::string_view finish_dword_past = "a dword past the fields of its record";
inline constexpr std::string_view finish_length_past = "a finish length past the table's two";

// The finish table (race/launch/launch_cells.hpp): its running flag is the Session's
// `finish_running` byte, which the level load reads.
using race::FinishTable;
namespace finish_word = race::finish_word;

// The race variables the finish writes, by code 0 to 20, each in its home: the race settings
// (codes 0, 1, 3 and 13, direction, game mode, split mode, the picture switches, rally, stage and
// the fade switch 17), the race view cell (players, cars and after-the-credits), the Session's
// `finish_running` byte (16) and the frame owner's cell (18 and 19, the camera block's values E
// and A). Codes 1, 13 and 16 are switches, stored as 0 or 1; a code past 20 is left alone.
void set_race_variable(Session& session, std::uint32_t code, std::int32_t value);
// The race variable of a code as its home holds it; 0 for a code past 20.
std::int32_t race_variable(Session& session, std::uint32_t code);

// A finish script entry: kind -1 sets race variable `index`; kinds 0 to 7 set a field of car 0.
struct FinishScriptEntry {
    std::int32_t kind, index, value;
};
std::span<const FinishScriptEntry> finish_script();

// The eased time: N up to the ease start a, then slowing to a standstill at the ease end b.
float eased_finish_time(float n, float a, float b, float share);

// The camera values A to E of the camera block.
struct FinishCamera {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
};

// What the finish reads and runs. The steps it calls into the race set-up, the frame and the
// camera are the owners' (each an empty success when not given).
struct FinishContext {
    Session& session;
    FinishTable& table;
    std::uint32_t finish_stage = 0;
    std::int32_t finish_ctd_carnum = 0;
    std::int32_t finish_car = 0;
    std::uint32_t finish_length = 0;
    // Milliseconds per unit of finish time, the share of the ease and the shift's scale.
    float time_scale = 1000.0f, ease_share = 0.5f, shift_scale = 65536.0f;
    std::function<std::uint32_t()> clock{};
    // Escape (key 1) or Return (key 28) down; the input state's count of presses.
    std::function<bool()> leave_keys{};
    std::function<std::uint32_t()> press_count{};
    std::function<Status()> init_everything{};
    std::function<Status()> tidy_everything{};
    std::function<void(std::uint32_t now)> start_clocks{};
    std::function<void(std::uint32_t now, std::uint32_t elapsed)> turn_clocks{};
    std::function<Status()> screenshot{};  // the race's key step, with its screenshot
    std::function<void(const FinishCamera&)> camera_values{};
    // The race camera over the current-car record (car 0's, kept each turn).
    std::function<Status()> update_camera{};
    std::function<Status()> frame_step{};
};

// Car 0's field of `ctd_carnum`.
inline constexpr std::size_t ctd_carnum = 1572;

Status finish_run(FinishContext& context);

}  // namespace zelk::drive
