// The renderer the player asked for: its names and its three sources in order.
#include <gtest/gtest.h>

#include "render/renderer_choice.hpp"

namespace zelk::render {
namespace {

// Checks how the renderer is picked from text: the parser that turns a typed name into a kind
// code, the walk over the switch, the environment value and the setting, and the store that keeps
// the setting. In the walk the first known name wins, an unknown one is logged and passed over,
// and the GPU backend is the answer when no source names a renderer. The parser and the walk are
// driven by tables; the setting is state of the whole process.
TEST(RendererChoice, Names) {
    struct Case {
        const char* text;
        std::uint8_t kind;
    };
    // Case and outer white space don't count, the Unicode spaces U+00A0 and U+2003 included, but
    // an inner space does: "open gl" gives 255, the code of an unknown name.
    for (const Case& c : {Case{" OpenGL ", 1}, Case{"gl", 1}, Case{"GPU", 0}, Case{"\u00a0software\u2003", 2},
                          Case{"vulkan", 255}, Case{"", 255}, Case{"open gl", 255}})
        EXPECT_EQ(parse_renderer_name(c.text), c.kind) << c.text;
    EXPECT_EQ(kind_name(RendererKind::Gpu), "GpuFirst");
    EXPECT_EQ(kind_name(RendererKind::Software), "Software");
}

TEST(RendererChoice, TheSourcesInOrder) {
    struct Case {
        const char* name;
        RendererSources sources;
        RendererKind kind;
        std::vector<std::string> lines;
    };
    const std::string unknown_env =
        "render: ZELK_RENDERER: renderer `vulkan` is not known here (gpu, gl or software): the default order";
    // The sources stand in the order switch, environment, setting. With "dx9", "vulkan" and
    // "metal" the walk logs three lines in that order and ends on Gpu.
    const Case cases[] = {
        {"nothing: the GPU backend", {}, RendererKind::Gpu, {}},
        {"the switch first", {"software", "gl", "gpu"}, RendererKind::Software, {}},
        {"an empty switch is passed over", {"", " OpenGL ", std::nullopt}, RendererKind::Gl, {}},
        {"an unknown environment value: logged, then the setting", {std::nullopt, "vulkan", "software"},
         RendererKind::Software, {unknown_env}},
        {"unknown everywhere: the GPU backend", {"dx9", "vulkan", "metal"}, RendererKind::Gpu,
         {"render: --renderer: renderer `dx9` is not known here (gpu, gl or software): the default order", unknown_env,
          "render: the setting: renderer `metal` is not known here (gpu, gl or software): the default order"}},
        {"an environment value that is not UTF-8 is passed over", {std::nullopt, "gl\xff", "software"},
         RendererKind::Software, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        EXPECT_EQ(renderer_from_sources(c.sources, [&](std::string_view l) { lines.emplace_back(l); }), c.kind) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(RendererChoice, TheSettingKeepsItsValue) {
    set_renderer_setting("gl");
    EXPECT_EQ(renderer_setting(), "gl");
    // Cleared again because the setting outlives this test.
    set_renderer_setting(std::nullopt);
    EXPECT_EQ(renderer_setting(), std::nullopt);
}

}  // namespace
}  // namespace zelk::render
