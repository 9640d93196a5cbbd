/*
 * Runs one frame through the port in a fixed order and turns each way of stopping into a
 * ServiceFrameEnd. The frame is shown only after each drawing step has passed.
 */
#include "screens/service_area/service_area_frame.hpp"

#include "menu/table_calls/report_error.hpp"

namespace zelk::screens {

namespace {

enum class Drawn { done, not_locked };

// The drawing of the frame up to showing it; the first failing step is the result.
Result<Drawn> draw_steps(ServiceAreaPort& port) {
    ZELK_TRY(port.wash());
    port.set_3d_states();
    ZELK_TRY(port.draw_work_store());
    port.draw_noted();
    // The lock is asked for again between the 3D and the 2D drawing; a refusal here is no error,
    // so it goes back as a value and is not reported.
    if (!port.lock_screen()) return Drawn::not_locked;
    ZELK_TRY(port.draw_service_area());
    return Drawn::done;
}

}  // namespace

void ServiceAreaPort::report_error(std::string_view name, const Error& error) {
    menu::table_calls::report_error(name, error);
}

ServiceFrameEnd service_area_frame(ServiceAreaPort& port) {
    if (port.follow_window()) return ServiceFrameEnd::quit;
    if (!port.lock_screen()) return ServiceFrameEnd::not_locked;
    const Result<Drawn> drawn = draw_steps(port);
    if (!drawn.ok()) {
        port.report_error(service_area_frame_name, drawn.error());
        return ServiceFrameEnd::reported;
    }
    if (drawn.value() == Drawn::not_locked) return ServiceFrameEnd::not_locked;
    return port.show_frame() ? ServiceFrameEnd::shown : ServiceFrameEnd::window_closed;
}

}  // namespace zelk::screens
