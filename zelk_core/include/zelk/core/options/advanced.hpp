// Rewriting one key's line of a settings text (var\tov.cfg), as the menu pages store their
// switches: the first line whose first word is the key gets the new value, keeping its own line
// end; without one, the line is appended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::settings {

std::string set_key_in_text(std::string_view text, std::string_view key, std::uint32_t value);

}  // namespace zelk::settings

#include <array>
#include <functional>
#include <optional>

namespace zelk::settings {

enum class RendererChoice : std::uint8_t { GpuFirst = 0, Gl = 1, Software = 2 };

inline constexpr std::size_t advanced_item_count = 15;

// The page's fifteen rows: what each steps, and for a switch row the settings key it keeps
// (inverted: the key means the opposite of the shown switch).
enum class AdvancedRowKind : std::uint8_t {
    Threads = 0, Renderer = 1, QuitPictures = 2, SmoothFrames = 3, AutoSaveReplays = 4, AutoSaveProgress = 5,
    Switch = 6, DeleteSavedData = 7, ShareLog = 8,
};
struct AdvancedRow {
    AdvancedRowKind kind;
    std::string_view key;
    bool inverted;
};
extern const std::array<AdvancedRow, advanced_item_count> advanced_rows;

// The advanced page's values, built once a run.
struct Values {
    std::uint32_t threads = 1;
    RendererChoice renderer = RendererChoice::GpuFirst;
    bool quit_pictures = false;
    bool smooth_frames = false;
    bool auto_save_replays = false;
    bool auto_save_progress = false;
    std::array<bool, advanced_item_count> flags{};
    friend bool operator==(const Values&, const Values&) = default;
};

// What the values are built from: the settings keys' readers (none: the key has no reader), the
// kept drawing-thread count (0: automatic), the display switches, and the machine.
struct AdvancedSources {
    std::function<std::optional<std::uint32_t>(std::string_view key)> read_key;
    std::uint32_t draw_threads = 0;
    bool quit_pictures = false;
    bool smooth_frames = false;
    bool auto_save_replays = false;
    bool auto_save_progress = false;
    std::uint32_t pool_threads = 1;              // available parallelism, at most 4
    std::optional<std::string> mirror_beside;  // ZELK_MIRROR_BESIDE
};

// The values from their sources (what `advanced_values` builds on its first call).
Values build_advanced_values(const AdvancedSources& sources, const std::optional<std::string>& renderer_text);

// The working copy: built on the first call, then given as it stands.
Values advanced_values(const AdvancedSources& sources);

// The page's state under its one lock: the edited copy the page's steps change and the applied
// copy the last apply (or the build) put into effect; not loaded until the next build.
struct AdvancedState {
    bool loaded = false;
    Values edited;
    Values applied;
};
// Marks the state not loaded, so that the next `advanced_values` builds it again from what is in
// effect (nothing when its lock was left broken).
void discard_advanced_values();
// A change made under the lock (a lock left broken by a failing holder is still used).
void change_advanced_state(const std::function<void(AdvancedState&)>& change);

// "Values { threads: 2, renderer: Gl, flags: [0, 1, …], quit_pictures: 0, smooth_frames: 1,
// auto_save_replays: 0, auto_save_progress: 1 }"; the renderer as Gpu, Gl or Software.
std::string values_debug_text(const Values& values);

// The kept renderer text (none when never set, or when its lock was left broken by a failing holder).
void keep_renderer(std::optional<std::string> text);
std::optional<std::string> kept_renderer();
// A change of the kept text made under its lock; a holder that panics there leaves the lock
// broken, and the text is given as none from then on.
void change_kept_renderer(const std::function<void(std::optional<std::string>&)>& change);

// The machine's thread count for the page: the available parallelism (1 when unknown), at most 4.
std::uint32_t pool_thread_count();

}  // namespace zelk::settings
