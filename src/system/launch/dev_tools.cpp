#include "system/launch/dev_tools.hpp"

#include "race/credits/dev_launch.hpp"
#include "system/launch/launch_road.hpp"

namespace zelk::dev {

Status run_tool(Owners& owners, std::uint32_t n) {
    race::LaunchContext context = system::launch::launch_context(owners);
    race::dev_launch::Neighbours neighbours;
    neighbours.settings = race::dev_launch::dev_launch_choices();
    return race::dev_launch::launch(static_cast<race::dev_launch::Request>(n), context, neighbours);
}

}  // namespace zelk::dev
