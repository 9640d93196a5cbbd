#include "render/renderer_choice.hpp"

#include <atomic>

namespace zelk::render {

namespace {
std::atomic<RendererKind> choice{RendererKind::Software};
}

std::string_view kind_name(RendererKind kind) {
    switch (kind) {
        case RendererKind::Gpu: return "Gpu";
        case RendererKind::Gl: return "Gl";
        case RendererKind::Software: return "Software";
    }
    return "Software";
}

RendererKind chosen_renderer() {
    return choice.load();
}

void choose_renderer(RendererKind kind) {
    choice.store(kind);
}

}  // namespace zelk::render
