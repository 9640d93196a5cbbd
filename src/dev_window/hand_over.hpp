// The developer window's hand-over to the renderer: the font atlas made a texture once (again
// after a renderer swap), then each draw list's vertices converted once and one triangles call
// made per drawing command, clipped to its rectangle. A failure stops the frame's hand-over.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "zelk/platform/ffi/sdl_ui.hpp"

struct ImDrawData;
struct ImFontAtlas;

namespace zelk::dev_window {

inline constexpr std::string_view past_indices = "a draw command past its indices";
inline constexpr std::string_view past_vertices = "a draw command past its vertices";
inline constexpr std::string_view texture_not_made = "a draw command names a texture that was not made";

// The renderer side the hand-over draws on (the window's SDL renderer, or a test's).
class UiRenderer {
  public:
    virtual ~UiRenderer() = default;
    virtual sdl::RendererToken token() const = 0;
    virtual bool live(sdl::RendererToken token) const = 0;
    virtual std::variant<sdl::UiTexture, std::string_view> make_texture(std::int32_t width, std::int32_t height,
                                                                       std::span<const std::uint8_t> rgba,
                                                                       std::int64_t pitch) = 0;
    virtual void draw(std::array<std::int32_t, 4> clip, const sdl::UiTriangles& triangles) = 0;
    virtual void clip_off() = 0;
};

// The window's SDL renderer.
class SdlUiRenderer final : public UiRenderer {
  public:
    explicit SdlUiRenderer(sdl::RendererHandle handle) : handle_(handle) {}
    sdl::RendererToken token() const override { return handle_.token; }
    bool live(sdl::RendererToken token) const override;
    std::variant<sdl::UiTexture, std::string_view> make_texture(std::int32_t width, std::int32_t height,
                                                               std::span<const std::uint8_t> rgba,
                                                               std::int64_t pitch) override;
    void draw(std::array<std::int32_t, 4> clip, const sdl::UiTriangles& triangles) override;
    void clip_off() override;

  private:
    sdl::RendererHandle handle_;
};

using UiTextures = std::map<std::uint64_t, sdl::UiTexture>;

// A float to i32 by truncation: NaN gives 0, and values past the range its nearest end.
std::int32_t saturated_i32(float value);

// Makes the atlas's texture when it names none of this renderer's; the failure's text if SDL
// cannot.
std::optional<std::string_view> ensure_font_texture(ImFontAtlas& fonts, UiTextures& textures,
                                                     std::uint64_t& next_id, UiRenderer& renderer);
// Draws the draw data; the failure's text when a command cannot be drawn (nothing more is drawn
// then). Clipping is off afterwards.
std::optional<std::string_view> hand_over(const ImDrawData& data, const UiTextures& textures, UiRenderer& renderer);

}  // namespace zelk::dev_window
