// What the marks set-up's picture steps share: a path text kept in one of the marks' fixed
// buffers, the picture load with the marks' request around it, and a locked pool texture given
// back on every way out of the step that locked it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "draw_calls/texture_store/marks_textures.hpp"
#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"

namespace zelk::effects {

inline constexpr std::string_view texture_past_pool = "a texture past the pool";
inline constexpr std::string_view texture_slot_past = "a texture slot past 0x3FF";

// A path text in a fixed buffer of the marks: read to its zero byte, written back by the loader
// only within the buffer ("past the end of a buffer"), or never when the text is fixed.
class MarksPathText final : public gfx::PathSource {
  public:
    MarksPathText(std::span<char> buffer, bool writable) : buffer_(buffer), writable_(writable) {}
    Result<std::string> read(std::string_view label) const override;
    Status write(std::size_t offset, std::string_view bytes, std::string_view label) override;

  private:
    std::span<char> buffer_;
    bool writable_;
};

// Loads the picture with the request width x height and the load mode -2, putting the request
// back as it was however the load ends; gives whether it was read.
Result<bool> load_marks_picture(gfx::PathSource& path, gfx::GfxOwner& draw,
                                std::uint32_t width, std::uint32_t height);

// The little-endian pixel word at a byte offset of picture bytes read back from the buffer.
inline std::uint32_t pixel_word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// A pool texture locked for writing, unlocked when the hold goes (on every way out).
class LockedTexture {
  public:
    static Result<LockedTexture> lock(gfx::GfxOwner& store, std::uint32_t texture);
    LockedTexture(LockedTexture&& other) noexcept;
    LockedTexture(const LockedTexture&) = delete;
    LockedTexture& operator=(const LockedTexture&) = delete;
    LockedTexture& operator=(LockedTexture&&) = delete;
    ~LockedTexture();
    std::uint32_t width() const;
    std::uint32_t height() const;
    Status write_pixel(std::uint32_t texel, std::int32_t x, std::int32_t y);
    // Unlocks now and marks the texture's card place for upload (-1 in the wanted table).
    Status release(std::uint32_t wanted_index, std::span<std::int32_t> wanted);

  private:
    LockedTexture(gfx::GfxOwner& store, std::uint32_t texture) : store_(&store), texture_(texture) {}
    gfx::GfxOwner* store_;
    std::uint32_t texture_;
};

}  // namespace zelk::effects
