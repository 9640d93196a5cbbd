// One launch switch as typed, and what follows a launched race, replay or lobby.
#pragma once

#include <cstdint>
#include <string>

namespace zelk::menu::launch {

struct SwitchPair {
    std::string name;   // without the two dashes
    std::string value;  // empty for --host
    friend bool operator==(const SwitchPair&, const SwitchPair&) = default;
};

enum class AfterLaunch : std::uint8_t { Menus = 0, Quit = 1 };
using Then = AfterLaunch;

}  // namespace zelk::menu::launch
