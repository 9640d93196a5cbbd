// The viewer's capture of the marked part to numbered pictures (the capture keys' action): the
// frame period from the key or the kept capture rate, the capture folder made, the race's picture
// series on while the marked part plays, and the capture ended after it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::string_view text_without_end = "a text with no end in its allocation";

// What the capture reaches: the capture rate setting ("wrreplayrate") and its write-back, the
// folder made (a failure ignored), the race's picture series turned on with its name and period or
// off, and the play of the marked part.
struct CaptureCalls {
    std::function<std::uint32_t()> rate;
    std::function<void(std::uint32_t rate)> keep_rate;
    std::function<void(const std::string& folder)> make_folder;
    std::function<Status(bool on, std::string_view name, std::uint32_t period)> pictures;
    std::function<Status()> play_marked;
    std::function<void()> end_capture;  // the capture's end (the record's capture flag cleared)
};

// The capture folder's host path: the record's stored name (a text of at most three bytes) through
// the instance's folders and the host's path rules; a name without its end is refused.
Result<std::string> capture_folder(const race::viewer_screen_store::ScreenRecord& record);

// Captures the marked part with the frame period of the kind (milliseconds; 0: 1000 / the capture
// rate, kept within 1..100 and written back when it was outside). The capture flag of the record
// is 1 while the part plays, and the series is off again after it, even when the play failed.
Status capture_marked_part(race::viewer_screen_store::ScreenRecord& record, std::uint32_t kind,
                           const CaptureCalls& calls);

}  // namespace zelk::menu::replay_viewer
