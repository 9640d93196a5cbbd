// A locked pool texture given back when the hold goes, on every way out of the step that locked
// it.
#pragma once

#include <cstdint>

#include "draw_calls/texture_store/texture_store.hpp"

namespace zelk::race {

class TextureHold {
  public:
    TextureHold(gfx::GfxOwner& store, std::uint32_t texture) : store_(store), texture_(texture) {}
    ~TextureHold() { draw_calls::texture_store::unlock_texture(store_, texture_); }
    TextureHold(const TextureHold&) = delete;
    TextureHold& operator=(const TextureHold&) = delete;

  private:
    gfx::GfxOwner& store_;
    std::uint32_t texture_;
};

}  // namespace zelk::race
