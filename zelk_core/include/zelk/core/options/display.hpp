// The `display` table of the options document: screen modes, frame limit, render scale,
// sampling levels, renderer, pointer, window, HUD area, drawing threads, the frame and save
// switches, the Discord presence and the video render choices. Its readers and writers are in
// display_document.hpp, so that the options model's readers need not read the TOML library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zelk::options::document {

// A pair [width, height] of unsigned 32-bit numbers.
using Size = std::array<std::uint32_t, 2>;

struct FrameLimit {
    enum Kind : std::uint8_t { Off, DisplayRate, Frames };
    Kind kind = DisplayRate;
    std::uint32_t frames = 0;  // 1 to 1000 when Frames

    static FrameLimit off() { return {Off, 0}; }
    static FrameLimit display_rate() { return {DisplayRate, 0}; }
    static FrameLimit of_frames(std::uint32_t n) { return {Frames, n}; }
    friend bool operator==(const FrameLimit&, const FrameLimit&) = default;
};

enum class PointerKind : std::uint8_t { mouse = 0, touch = 1 };

// The defaults for rendering a replay to a video; a choice not given stays empty.
struct VideoChoices {
    std::optional<Size> size;
    std::optional<std::uint32_t> fps;
    std::optional<std::string> quality;
    std::optional<std::string> encoder;
    std::optional<bool> sound;

    bool any() const { return size || fps || quality || encoder || sound; }
    friend bool operator==(const VideoChoices&, const VideoChoices&) = default;
};

struct Display {
    std::uint32_t menu_mode = 0;
    std::uint32_t race_mode = 0;
    std::uint32_t mipmapping = 0;
    FrameLimit frame_limit;
    std::uint32_t render_scale = 100;
    std::uint32_t anisotropic_filtering = 1;
    std::uint32_t multisampling = 1;
    bool sharp_scaling = false;
    std::optional<std::string> renderer;
    std::optional<PointerKind> pointer;
    std::optional<Size> race_size;
    std::optional<std::uint32_t> custom_width;
    std::optional<std::uint32_t> custom_height;
    std::optional<std::string> window_mode;
    std::optional<std::string> hud_box;
    std::optional<std::uint32_t> draw_threads;
    bool quit_pictures = true;
    bool smooth_frames = true;
    bool auto_save_replays = false;
    bool auto_save_progress = false;
    std::uint32_t split_layout = 0;
    bool discord_status = true;
    std::optional<std::string> discord_application_id;
    VideoChoices video;

    friend bool operator==(const Display&, const Display&) = default;
};

}  // namespace zelk::options::document
