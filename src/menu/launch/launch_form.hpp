// The launch records as the program's log shows them: the type's name, then each field's name
// and value inside braces; optional values as None or Some(..), texts in double quotes,
// enumerations by their variant's name with a payload in brackets.
#pragma once

#include <string>

#include "menu/launch/launch_request.hpp"
#include "menu/launch/race_switches.hpp"

namespace zelk::menu::launch {

std::string name_or_number_form(const NameOrNumber& choice);
std::string launch_form(const Launch& launch);
std::string replay_launch_form(const ReplayLaunch& launch);
std::string net_launch_form(const NetLaunch& launch);

}  // namespace zelk::menu::launch
