#include <cctype>
#include <mutex>
#include <thread>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::settings {

namespace {

struct Item {
    std::string_view key;  // kind 6 items show a key's switch; empty for the page's other kinds
    bool inverted;
};
constexpr std::array<Item, advanced_item_count> items{{
    {"", false}, {"", false}, {"framecounter", false}, {"", false}, {"nofmv", true},
    {"screensnapshot", false}, {"nonlinearsteering", false}, {"noautoneutral", true}, {"sensiblesaving", false},
    {"", false}, {"usesavegamekeys", false}, {"", false}, {"", false}, {"", false}, {"", false},
}};

struct KeptValues {
    bool built = false;
    Values working;
    Values as_built;
};
GuardedSlot<KeptValues>& kept_values() {
    static GuardedSlot<KeptValues> slot;
    return slot;
}
GuardedSlot<std::optional<std::string>>& kept_renderer_text() {
    static GuardedSlot<std::optional<std::string>> slot;
    return slot;
}

RendererChoice renderer_of(const std::optional<std::string>& text) {
    if (!text) return RendererChoice::GpuFirst;
    std::string word;
    for (const char c : *text) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto begin = word.find_first_not_of(" \t\r\n\f\v");
    const auto end = word.find_last_not_of(" \t\r\n\f\v");
    word = begin == std::string::npos ? "" : word.substr(begin, end - begin + 1);
    if (word == "gl" || word == "opengl") return RendererChoice::Gl;
    if (word == "software") return RendererChoice::Software;
    return RendererChoice::GpuFirst;
}

}  // namespace

Values build_advanced_values(const AdvancedSources& sources, const std::optional<std::string>& renderer_text) {
    Values values;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].key.empty()) continue;
        const auto held = sources.read_key ? sources.read_key(items[i].key) : std::nullopt;
        if (!held) continue;
        values.flags[i] = (*held != 0) != items[i].inverted;
    }
    if (sources.draw_threads != 0) {
        values.threads = std::min(sources.draw_threads, sources.pool_threads);
    } else {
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
    auto kept = kept_values().lock();
    if (!kept->built) {
        const Values values = build_advanced_values(sources, kept_renderer());
        *kept = {true, values, values};
    }
    return kept->working;
}

void keep_renderer(std::optional<std::string> text) {
    change_kept_renderer([&](std::optional<std::string>& kept) { kept = std::move(text); });
}

void change_kept_renderer(const std::function<void(std::optional<std::string>&)>& change) {
    change(*kept_renderer_text().lock());
}

std::optional<std::string> kept_renderer() {
    if (kept_renderer_text().poisoned()) return std::nullopt;
    return kept_renderer_text().read();
}

std::uint32_t pool_thread_count() {
    static const std::uint32_t count = [] {
        const unsigned found = std::thread::hardware_concurrency();
        return std::min<std::uint32_t>(found == 0 ? 1 : found, 4);
    }();
    return count;
}

}  // namespace zelk::settings
