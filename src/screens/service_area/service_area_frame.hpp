// One frame of the service area screen: the window's events, the picture buffer washed to the
// window, the work store's step drawn in 3D, then the service area drawn over it in 2D and the
// frame shown. A failing step is handed to the menu's error report instead of showing the frame.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view service_area_frame_name = "screens::service_area_frame";

// How a frame ended.
enum class ServiceFrameEnd { quit, not_locked, shown, window_closed, reported };

// The steps the frame takes through the shell, the renderer and the menu.
class ServiceAreaPort {
public:
    virtual ~ServiceAreaPort() = default;
    // Takes the window events; true when the quit switch is set.
    virtual bool follow_window() = 0;
    virtual bool lock_screen() = 0;
    virtual Status wash() = 0;
    virtual void set_3d_states() = 0;
    virtual Status draw_work_store() = 0;
    // Draws what is noted and clears the frame's one-shot flag.
    virtual void draw_noted() = 0;
    virtual Status draw_service_area() = 0;
    // False when the window was closed.
    virtual bool show_frame() = 0;
    // The menu's report of a failed step (menu::table_calls::report_error).
    virtual void report_error(std::string_view name, const Error& error);
};

ServiceFrameEnd service_area_frame(ServiceAreaPort& port);

}  // namespace zelk::screens
