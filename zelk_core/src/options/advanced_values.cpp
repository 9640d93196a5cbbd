/*
 * Holds the values of the advanced options page between being read from their sources and being
 * edited. The first advanced_values call builds them and keeps two copies, and later calls return
 * the edited copy until discard_advanced_values asks for a rebuild. The renderer text sits in a
 * slot of its own and is read only at a build, so a new text shows up after a discard. Both slots
 * are process-wide and reached through locks.
 */
#include <fmt/format.h>

#include <cctype>
#include <mutex>
#include <thread>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::settings {

namespace {


GuardedSlot<AdvancedState>& kept_values() {
    // A function-local static is built on first use, so other static initialisers may call this
    // too.
    static GuardedSlot<AdvancedState> slot;
    return slot;
}
GuardedSlot<std::optional<std::string>>& kept_renderer_text() {
    static GuardedSlot<std::optional<std::string>> slot;
    return slot;
}

RendererChoice renderer_of(const std::optional<std::string>& text) {
    if (!text) return RendererChoice::GpuFirst;
    std::string word;
    // tolower is undefined for negative values, hence the step through unsigned char.
    for (const char c : *text) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto begin = word.find_first_not_of(" \t\r\n\f\v");
    const auto end = word.find_last_not_of(" \t\r\n\f\v");
    // A text of blanks alone has no begin, and substr would throw on npos; it becomes an empty
    // word and falls to GpuFirst. " OpenGL\n" becomes "opengl" and gives Gl.
    word = begin == std::string::npos ? "" : word.substr(begin, end - begin + 1);
    if (word == "gl" || word == "opengl") return RendererChoice::Gl;
    if (word == "software") return RendererChoice::Software;
    return RendererChoice::GpuFirst;
}

}  // namespace

// A row's index is also its index in Values::flags, so moving a row moves its flag. The last field
// marks keys whose stored meaning is the opposite of the switch shown.
const std::array<AdvancedRow, advanced_item_count> advanced_rows{{
    {AdvancedRowKind::Threads, "", false},
    {AdvancedRowKind::Renderer, "", false},
    {AdvancedRowKind::Switch, "framecounter", false},
    {AdvancedRowKind::SmoothFrames, "", false},
    {AdvancedRowKind::Switch, "nofmv", true},
    {AdvancedRowKind::Switch, "screensnapshot", false},
    {AdvancedRowKind::Switch, "nonlinearsteering", false},
    {AdvancedRowKind::Switch, "noautoneutral", true},
    {AdvancedRowKind::Switch, "sensiblesaving", false},
    {AdvancedRowKind::QuitPictures, "", false},
    {AdvancedRowKind::Switch, "usesavegamekeys", false},
    {AdvancedRowKind::AutoSaveReplays, "", false},
    {AdvancedRowKind::AutoSaveProgress, "", false},
    {AdvancedRowKind::DeleteSavedData, "", false},
    {AdvancedRowKind::ShareLog, "", false},
}};

Values build_advanced_values(const AdvancedSources& sources, const std::optional<std::string>& renderer_text) {
    Values values;
    for (std::size_t i = 0; i < advanced_rows.size(); ++i) {
        if (advanced_rows[i].kind != AdvancedRowKind::Switch) continue;
        const auto held = sources.read_key ? sources.read_key(advanced_rows[i].key) : std::nullopt;
        // A key with no stored value leaves the flag at its default, even on an inverted row.
        if (!held) continue;
        // On an inverted row a stored 1 gives false and 0 gives true; on a plain row 1 or 7 gives
        // true.
        values.flags[i] = (*held != 0) != advanced_rows[i].inverted;
    }
    if (sources.draw_threads != 0) {
        // An explicit count is capped by the pool: 8 asked with a pool of 4 gives 4.
        values.threads = std::min(sources.draw_threads, sources.pool_threads);
    } else {
        // Only the exact text "0" brings this down to one thread; a missing text or any other
        // gives the pool size.
        values.threads = sources.mirror_beside == std::optional<std::string>("0") ? 1 : sources.pool_threads;
    }
    values.renderer = renderer_of(renderer_text);
    values.quit_pictures = sources.quit_pictures;
    values.smooth_frames = sources.smooth_frames;
    values.auto_save_replays = sources.auto_save_replays;
    values.auto_save_progress = sources.auto_save_progress;
    return values;
}

Values advanced_values(const AdvancedSources& sources) {
    // The lock stays held during the build, so sources.read_key must not call back into this slot.
    // The renderer slot is read while this one is held; code holding the renderer slot must not
    // call here, as that would reverse the order.
    auto kept = kept_values().lock();
    if (!kept->loaded) {
        const Values values = build_advanced_values(sources, kept_renderer());
        *kept = {true, values, values};
    }
    return kept->edited;
}

void discard_advanced_values() {
    // A poisoned slot is left as it is.
    if (kept_values().poisoned()) return;
    kept_values().lock()->loaded = false;
}

// Runs change under the lock and does not load first: edits made while loaded is false are
// overwritten by the next advanced_values call.
void change_advanced_state(const std::function<void(AdvancedState&)>& change) { change(*kept_values().lock()); }

std::string values_debug_text(const Values& values) {
    constexpr const char* renderer_names[] = {"Gpu", "Gl", "Software"};
    // The names must follow the numeric order of RendererChoice; a number past the last name
    // prints as Gpu.
    const auto at = static_cast<std::size_t>(values.renderer);
    std::string flags;
    for (std::size_t i = 0; i < values.flags.size(); ++i) flags += fmt::format("{}{}", i == 0 ? "" : ", ", values.flags[i] ? 1 : 0);
    return fmt::format(
        "Values {{ threads: {}, renderer: {}, flags: [{}], quit_pictures: {}, smooth_frames: {}, auto_save_replays: {}, "
        "auto_save_progress: {} }}",
        values.threads, at < 3 ? renderer_names[at] : "Gpu", flags, values.quit_pictures ? 1 : 0,
        values.smooth_frames ? 1 : 0, values.auto_save_replays ? 1 : 0, values.auto_save_progress ? 1 : 0);
}

void keep_renderer(std::optional<std::string> text) {
    change_kept_renderer([&](std::optional<std::string>& kept) { kept = std::move(text); });
}

void change_kept_renderer(const std::function<void(std::optional<std::string>&)>& change) {
    change(*kept_renderer_text().lock());
}

std::optional<std::string> kept_renderer() {
    // A poisoned slot reads as no text, which renderer_of turns into GpuFirst.
    if (kept_renderer_text().poisoned()) return std::nullopt;
    return kept_renderer_text().read();
}

std::uint32_t pool_thread_count() {
    static const std::uint32_t count = [] {
        const unsigned found = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 becomes
        // 4.
        return std::min<std::uint32_t>(found == 0 ? 1 : found, 4);
    }();
    return count;
}

}  // namespace zelk::settings
