// The renderer the player asked for: the --renderer switch, then ZELK_RENDERER, then the
// renderer option, each read as a renderer's name; a name that is none is logged and the next
// source tried; with none left, the GPU backend first (render/renderer_start keeps the choice).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::render {

enum class RendererKind : std::uint8_t { Gpu, Gl, Software };
inline constexpr std::uint8_t not_a_renderer = 255;

// "GpuFirst", "Gl", "Software".
std::string_view kind_name(RendererKind kind);

// The text trimmed of white space and lower-cased (ASCII letters): "gpu" 0, "gl" or "opengl" 1,
// "software" 2; anything else, an empty text too, 255.
std::uint8_t parse_renderer_name(std::string_view text);

// Where the choice comes from.
struct RendererSources {
    std::optional<std::string> switch_value;  // --renderer, as the command line kept it
    const char* environment = nullptr;        // ZELK_RENDERER
    std::optional<std::string> setting;       // the renderer option
};
// The first source that names a renderer (empty and non-UTF-8 environment values are passed
// over); each that names none is logged with "render: {source}: renderer `{value}` is not known
// here (gpu, gl or software): the default order".
RendererKind renderer_from_sources(const RendererSources& sources, const std::function<void(std::string_view)>& log);

// The renderer option as the options apply it: the kept renderer text (settings::kept_renderer).
void set_renderer_setting(std::optional<std::string> value);
std::optional<std::string> renderer_setting();

}  // namespace zelk::render
