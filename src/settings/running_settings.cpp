/*
 * Builds the process's single settings object on the first call.
 */
#include "settings/running_settings.hpp"

namespace zelk::settings {

RunningSettings& running_settings() {
    static RunningSettings settings;
    return settings;
}

}  // namespace zelk::settings
