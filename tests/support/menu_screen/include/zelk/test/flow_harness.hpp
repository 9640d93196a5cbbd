// An event flow run over the owners with everything around it scripted by the test: each run of
// menu loop n takes the next script of that loop (the leave variables it names, its result), each
// race the next race script (the cars' `overbits`), the pending-key byte gives the keys queued,
// the speech-playing mark stays 1 for a number of reads, and the picture screen answers a mark.
// The window, clock and sleeps are the menu screen harness's (each sleep moves the clock on). The
// trace keeps, in order: "step K", "loop N", "race M/F", "speech S V", "sync", "stop speech",
// "picture first|second", "frame", "scene N" (a scene step of the winner's finish), "tune won|lost",
// "backdrop" (the menu's backdrop drawn). While a harness lives it is the flows' world.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "menu/flow/flow_context.hpp"
#include "menu/flow/flow_world.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::test {

// What one run of a loop leaves: the named leave variables set (the others as they were), and its
// result.
struct LoopScript {
    std::optional<std::uint8_t> leave_code{}, backed_out{}, leave_confirmed{}, went_back{};
    std::optional<Error> error{};
};

// What one race leaves: the four cars' `overbits` words, its result, and the arcade place and
// time bonus (none: as they were).
struct RaceScript {
    std::array<std::uint32_t, 4> overbits{2, 2, 0, 0};
    std::optional<Error> error{};
    std::optional<std::int32_t> arcade_place{}, time_bonus{};
};

class FlowHarness {
  public:
    FlowHarness();
    ~FlowHarness();
    FlowHarness(const FlowHarness&) = delete;
    FlowHarness& operator=(const FlowHarness&) = delete;

    // The trace entries in order, and how often one came.
    std::vector<std::string> trace;
    std::size_t count(std::string_view entry) const;
    bool has(std::string_view entry) const { return count(entry) > 0; }
    // The trace with only the entries that begin with a prefix.
    std::vector<std::string> only(std::string_view prefix) const;

    // A car's `overbits` word as the race state keeps it.
    std::uint32_t overbits(std::uint32_t car) const;
    // The leave variables: `leave_code`, `backed_out`, `leave_confirmed`, `went_back`.
    std::array<std::uint8_t, 4> leave_variables() const;
    void set_leave_variables(const LoopScript& script);

    MenuScreenHarness screen;
    Owners& owners;
    menu::MenuOwner& menu;
    menu::flow::FlowContext flow;

    std::map<std::uint8_t, std::deque<LoopScript>> loops;  // a loop with no script left changes nothing
    std::deque<RaceScript> races;                          // none left: the default race script
    std::deque<std::uint8_t> keys;                         // none left: no key
    std::uint32_t speech_reads = 0;                        // reads of the mark that answer 1 first
    std::uint8_t picture_mark = 0;
    std::optional<Error> picture_error;
    // Run after a loop's script, with the loop's id; and before each step, with its kind.
    std::function<void(FlowHarness&, std::uint8_t loop)> on_loop;
    std::function<void(FlowHarness&, std::uint8_t kind)> on_step;
    // Run at each scene step of a winner's finish, with the finish's launch.
    std::function<void(FlowHarness&, race::LaunchContext&, std::uint32_t step)> on_scene;

    // A car to choose (the kept list's first entry names car description 4) and a menu shown
    // for the player items.
    void offer_car();
    // The time trials' two stage best-times tables, each with `blocks` blocks of ten rows.
    void make_stage_best_times(std::size_t blocks = 66);
    // The standings' tables (the rally standings, the championship history, the stage best times
    // and the best scores) and `drivers` computer drivers named "D0", "D1", ...
    void make_standings_tables(std::uint32_t drivers = 30);
    // The carry the last loop was run with.
    std::uint8_t last_loop_carry = 0;
    // The flow's step kinds in the order they began.
    std::vector<int> steps() const;

  private:
    memory::MemoryListState tables_list_;
    menu::flow::FlowWorld kept_;
    std::uint32_t kept_picture_buffer_ = 0;
};

}  // namespace zelk::test
