// The process-wide values the run entry sets once before the game starts, for the frame
// presenter, the replay writer and the replay-to-video code to read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zelk::run_entry {

// ZELK_FRAMES: the frames to show before the program ends (0: no limit).
void set_frame_count(std::uint32_t count);
std::uint32_t frame_count();

// The copy number when --allow-another made this process copy 2 or more (set once).
void set_copy_number(std::uint32_t number);
std::optional<std::uint32_t> copy_number();

// A replay rendered to video, headless.
struct RenderJob {
    std::string out;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;  // width, height
    std::uint32_t fps = 60;
    bool sound = true;
    std::uint8_t encoder = 0;  // 0 automatic, 1 software
    std::uint8_t quality = 2;  // 0 low, 1 medium, 2 high, 3 best
};

// Replaces the job (the old one is dropped when its last reader lets go).
void set_render_job(std::shared_ptr<const RenderJob> job);
std::shared_ptr<const RenderJob> render_job();

// The part of the replay a render plays, in hundredths of a second from its start, each kept
// whole (a replay runs to 5,400 s); a switch not given counts as 0, and an end of 0 is none.
struct RenderWindow {
    std::uint32_t from = 0, to = 0;
    friend bool operator==(const RenderWindow&, const RenderWindow&) = default;
};
RenderWindow render_window_of(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to);
void set_render_window(RenderWindow window);
RenderWindow render_window();

struct HudWords {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool given = false;
};
void set_hud_words(HudWords words);
HudWords hud_words();

// True while the process renders a replay to video.
void set_rendering(bool on);
bool rendering();

}  // namespace zelk::run_entry
