// The viewer's tip line: which text it shows for the highlighted item, the render button or the
// camera being edited (the HUD switches and the speed by the current second's bytes, the camera
// items with their camera's number), and its timer, which starts again when what it is about
// changes and fades the line out after a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "menu/replay_viewer/viewer_list.hpp"
#include "race/viewer/camera_table.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::uint16_t tip_first_text = 8490, tip_render_text = 8518, tip_editing_text = 8519,
                               tip_hud_show_text = 8520, tip_hud_hide_text = 8521, tip_speed_normal_text = 8522,
                               tip_speed_half_text = 8523, tip_speed_quarter_text = 8524;
// The tip's row in the 600-row layout.
inline constexpr std::int32_t tip_row = 235;

enum class TipMode : std::uint8_t { Item = 0, RenderButton = 1, Editing = 2 };

// The text and what fills its "{}" (empty: nothing).
struct TipLine {
    TipMode mode = TipMode::Item;
    std::uint8_t about = 0;  // the item, or the edited camera
    std::uint16_t text = 0;
    std::string value;
    friend bool operator==(const TipLine&, const TipLine&) = default;
};

// The tip of the list (an unlit list is refused), the render button or the edited camera.
Result<TipLine> tip_line(const race::replay_v2::ReplayCell& cell, const ListState& list, bool render_button,
                         const race::viewer::CameraKindOf& camera_kind);

// The number of the camera a view (0..3) of the current second shows, counted from 1; empty when
// the layout is a group's or the view has no camera.
Result<std::string> view_camera_number(const race::replay_v2::ReplayCell& cell, std::uint32_t view,
                                       const race::viewer::CameraKindOf& camera_kind);

// When the tip started: again at a change of mode, or of the item or camera it is about.
class TipTimer {
  public:
    using Clock = std::chrono::steady_clock;
    // The tip's alpha at `now`, or none once it has faded.
    std::optional<std::uint8_t> alpha(const TipLine& line, Clock::time_point now);

  private:
    std::optional<TipLine> shown_;
    Clock::time_point started_{};
};

}  // namespace zelk::menu::replay_viewer
