// Which textures a hardware backend must upload again or delete: the texture store notes every
// change and removal here (and in the software path's changed list), a backend takes the pending
// table once a frame, and its uploaded-texture record decides what travels as RGBA bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "render/textures/mip_cache.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::textures {

// Hashes a texture key with keys of its own, drawn at random when the set is made.
struct KeyHash {
    std::uint64_t k0 = 0, k1 = 0;
    std::size_t operator()(const TextureKey& key) const;
};
KeyHash random_key_hash();

using KeySet = std::unordered_set<TextureKey, KeyHash>;

struct PendingTextureChanges {
    KeySet changed{0, random_key_hash()};
    KeySet removed{0, random_key_hash()};
};

// Notes that a texture's pixels changed or that it was removed: into the software path's
// changed list once a frame used mip levels, into the pending table while a hardware backend
// takes textures; with neither, nothing happens and nothing is made.
void note_changed(std::uint32_t texture_id, std::uint32_t generation, bool removed);

// The pending table, left absent; an empty one when nothing is pending.
PendingTextureChanges take_pending();
// Whether a table is pending (absent until the first change noted under a hardware backend).
bool pending_present();
// Drops the pending table (a renderer switch: the next hardware frame uploads everything).
void drop_pending();

// The texture's pixels as W x H rows of 32-bit RGBA texels without padding.
std::vector<std::uint8_t> to_rgba(std::span<const std::uint8_t> pixels, const draw_calls::TextureItem& item);

// What one backend side has on the card: the width and height words uploaded and whether the
// texture changed since.
class UploadedTextures {
  public:
    // Marks changed entries stale, forgets removed ones and gives those it held (to delete).
    std::vector<TextureKey> apply(const PendingTextureChanges& pending);
    bool is_current(const draw_calls::TextureItem& item) const;
    void enter(const draw_calls::TextureItem& item);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::uint64_t width = 0, height = 0;
        bool stale = false;
    };
    std::unordered_map<TextureKey, Entry, KeyHash> entries_{0, random_key_hash()};
};

using TextureUpload = GlTextureUpload;

// The frame's textures not current in the record, in order, each once, converted from what the
// store holds; a texture the store no longer holds stops the program ("a texture's pixels", "a
// noted texture's level is gone").
using HeldPixels = std::function<std::optional<std::span<const std::uint8_t>>(std::uint32_t id, std::uint32_t generation)>;
std::vector<TextureUpload> choose_uploads(const UploadedTextures& record, const std::vector<draw_calls::TextureItem>& items,
                                          const HeldPixels& held);
// The store's held pixels.
std::optional<std::span<const std::uint8_t>> store_pixels(std::uint32_t id, std::uint32_t generation);

}  // namespace zelk::render::textures
