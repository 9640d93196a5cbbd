// The service area frame over the game loop's window: events through the window pump, the screen
// locked and the picture buffer washed onto it, the 3D's standard states on the calling thread's
// recorder and what is noted drawn, the frame shown. The two drawing steps of the screen itself
// (its work store's 3D step and its 2D boxes and texts) belong to the service screen and are
// handed in.
#pragma once

#include <functional>

#include "draw_calls/states/states.hpp"
#include "screens/service_area/service_area_frame.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::screens {

// The service screen's own drawing: none given draws nothing and is no error.
struct ServiceAreaSteps {
    std::function<Status()> draw_work_store;
    std::function<Status()> draw_service_area;
    bool mipmapping = false;
};

class LoopServiceArea : public ServiceAreaPort {
public:
    // The handles must name the window record and the gfx owner.
    LoopServiceArea(shell::LoopHandles& handles, ServiceAreaSteps steps)
        : handles_(handles), steps_(std::move(steps)) {}

    // True when the window record's or the system's quit switch is set after the events.
    bool follow_window() override;
    bool lock_screen() override;
    Status wash() override;
    void set_3d_states() override;
    Status draw_work_store() override;
    void draw_noted() override;
    Status draw_service_area() override;
    bool show_frame() override;

    // The display record the standard states raise; the screen's loop clears it after a frame.
    draw_calls::states::DisplayStates& display() { return display_; }

private:
    shell::LoopHandles& handles_;
    ServiceAreaSteps steps_;
    draw_calls::states::DisplayStates display_;
};

// One service area frame over the loop's window; the screen lock is left as the frame found it.
ServiceFrameEnd draw_loop_service_area(shell::LoopHandles& handles, ServiceAreaSteps steps);

}  // namespace zelk::screens
