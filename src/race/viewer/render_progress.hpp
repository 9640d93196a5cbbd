// What the viewer's render job reads of its child while it runs: the progress file's line, the
// samples of the last ten seconds or so, and the status and speed lines they give.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::viewer {

// One good reading of the progress file: the percent, the frames written and whether the child
// is finishing (every frame drawn; checking the video and adding the sound).
struct RenderProgress {
    double percent = 0;
    std::uint64_t frames = 0;
    bool finishing = false;
};

// The line's first word as a decimal number and its second as an unsigned count (a leading "+"
// taken); none when either does not read.
std::optional<RenderProgress> read_progress_line(std::string_view text);

// (seconds since the job started, frames written), oldest first.
struct ProgressSample {
    double seconds = 0;
    std::uint64_t frames = 0;
};
class ProgressSamples {
  public:
    // A new frame count is kept; the oldest go while more than two are held and the newest is at
    // least ten seconds past the second oldest.
    void note(double seconds, std::uint64_t frames);
    const std::deque<ProgressSample>& samples() const { return samples_; }
    void clear() { samples_.clear(); }

  private:
    std::deque<ProgressSample> samples_;
};

// 3600 s → "1:00:00", 3599 → "59:59", 61 → "1:01".
std::string time_left_text(std::uint64_t seconds);

// The job's added texts (ids 0x2101 … 0x21BA) and the one that gives an id's text with its "{}"
// filled (the viewer's language in a run; tests give their own).
inline constexpr std::uint16_t render_percent_text = 0x2101, render_frames_text = 0x2102,
                               render_starting_text = 0x2103, render_speed_text = 0x2170,
                               render_left_text = 0x2171, render_finishing_text = 0x21BA;
using ProgressText = std::function<std::string(std::uint16_t id, std::string_view value)>;

// "finishing the video …", "37 %   1200 frames written", or "starting the render…".
std::string progress_status_line(const std::optional<RenderProgress>& progress, const ProgressText& text);
// "50.0 frames a second   0:18 left" while the percent shows and the samples span a second or
// more with frames written; none otherwise.
std::optional<std::string> progress_speed_line(const std::optional<RenderProgress>& progress,
                                               const ProgressSamples& samples, const ProgressText& text);

}  // namespace zelk::viewer
