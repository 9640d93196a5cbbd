// The launch request of the command line: a race, a replay or the network lobby that the front
// end goes straight into, with what follows it. Built once, when the front end first asks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "menu/launch/launch_values.hpp"
#include "menu/launch/race_switches.hpp"
#include "menu/launch/switch_pair.hpp"

namespace zelk::menu::launch {

struct ReplayLaunch {
    ReplayChoice replay;
    AfterLaunch then = AfterLaunch::Menus;
    friend bool operator==(const ReplayLaunch&, const ReplayLaunch&) = default;
};

struct NetHost {
    friend bool operator==(const NetHost&, const NetHost&) = default;
};
struct NetJoin {
    std::string host;  // the address as typed (trimmed), with its ":port" when it named one
    friend bool operator==(const NetJoin&, const NetJoin&) = default;
};
using NetRole = std::variant<NetHost, NetJoin>;

struct NetLaunch {
    NetRole role;
    std::optional<std::string> name;    // 1..30 printable ASCII bytes, trimmed
    std::optional<std::uint16_t> port;
    AfterLaunch then = AfterLaunch::Menus;
    friend bool operator==(const NetLaunch&, const NetLaunch&) = default;
};

// Nothing asked (monostate), a race, a replay or the lobby.
using LaunchRequest = std::variant<std::monostate, Launch, ReplayLaunch, NetLaunch>;

// The launch switches of the arguments, in order, as (name, value) pairs.
Judged<std::vector<SwitchPair>> gather_launch_switches(std::span<const std::string> arguments);

// The file's whole text, or the system's own words for why it cannot be read.
Result<std::string> load_launch_file(const std::string& path);

// The `name = value` lines of a launch file as pairs, in file order.
Judged<std::vector<SwitchPair>> read_launch_file(std::string_view path, std::string_view text);

// The pairs with the last --launch file's pairs put before them and the --launch pairs left out,
// so that a switch typed on the command line wins over the file.
Judged<std::vector<SwitchPair>> merge_launch_file(std::vector<SwitchPair> pairs);

// Which request the final pairs make, and whether they go together.
Judged<LaunchRequest> judge_launch(const std::vector<SwitchPair>& pairs);

// Gathering, the launch file and judging, in that order.
Judged<LaunchRequest> build_launch_request(std::span<const std::string> arguments);

// The process's request, built on the first call; a launch that cannot start ends the program.
const LaunchRequest& launch_request();

// The request the first time, nothing asked every later time.
LaunchRequest take_launch_request();
// Whether the command line asked for something that has not been taken yet.
bool launch_waiting();
// Whether what waits is a race or a replay, which load scenes of their own: a lobby runs the
// menus' car and stage screens over the front end's scene.
bool race_launch_waiting();

}  // namespace zelk::menu::launch
