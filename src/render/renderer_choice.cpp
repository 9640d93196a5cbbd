/*
 * Turns renderer names into kinds and picks the kind to start from the switch, the environment and
 * the setting, in that order. The setting itself is kept by the settings module; the functions
 * here only pass it on.
 */
#include "render/renderer_choice.hpp"

#include <fmt/format.h>

#include <atomic>

#include "zelk/base/text/trim.hpp"
#include "zelk/core/options/advanced.hpp"

namespace zelk::render {

std::string_view kind_name(RendererKind kind) {
    switch (kind) {
        case RendererKind::Gpu: return "GpuFirst";
        case RendererKind::Gl: return "Gl";
        case RendererKind::Software: return "Software";
    }
    // Reached only by a value outside the enumeration.
    return "Software";
}

std::uint8_t parse_renderer_name(std::string_view text) {
    const std::string_view trimmed = text::trim(text);
    std::string lower(trimmed);
    // Lowers ASCII letters only, so the locale plays no part: "OpenGL" matches "opengl" and gives
    // 1.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    struct Name {
        std::string_view word;
        std::uint8_t kind;
    };
    // These numbers are cast straight to RendererKind by renderer_from_sources, so they must stay
    // equal to its values.
    static constexpr Name names[] = {{"gpu", 0}, {"gl", 1}, {"opengl", 1}, {"software", 2}};
    for (const Name& name : names)
        if (lower == name.word) return name.kind;
    return not_a_renderer;
}

RendererKind renderer_from_sources(const RendererSources& sources, const std::function<void(std::string_view)>& log) {
    std::optional<std::string> environment;
    // A variable that is unset or not UTF-8 counts as absent and is not logged.
    if (sources.environment && text::is_utf8(sources.environment)) environment = std::string(sources.environment);
    const std::pair<std::string_view, const std::optional<std::string>*> order[] = {
        {"--renderer", &sources.switch_value}, {"ZELK_RENDERER", &environment}, {"the setting", &sources.setting}};
    for (const auto& [source, value] : order) {
        if (!*value || (*value)->empty()) continue;
        const std::uint8_t kind = parse_renderer_name(**value);
        // An unknown name does not end the search: with "abc" on the switch and "gl" in the
        // environment, "abc" is logged and Gl is returned. Gpu is the answer only when no source
        // gives a known name.
        if (kind != not_a_renderer) return static_cast<RendererKind>(kind);
        if (log)
            log(fmt::format("render: {}: renderer `{}` is not known here (gpu, gl or software): the default order", source,
                            **value));
    }
    return RendererKind::Gpu;
}

// The option's one cell is the kept renderer text the advanced page shows, under its own lock.
void set_renderer_setting(std::optional<std::string> value) { settings::keep_renderer(std::move(value)); }

std::optional<std::string> renderer_setting() { return settings::kept_renderer(); }

}  // namespace zelk::render
