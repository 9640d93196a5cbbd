// Two developer aids of the draw: the frame dump, which writes one large frame's whole noted
// drawing with the texels of its textures to "zelk_frame_dump.bin", and the fan hash, which logs
// one 64-bit hash of each scene frame's draws, vertices, states and texels.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "draw_calls/states/records.hpp"

namespace zelk::render {

inline constexpr std::uint32_t large_frame_fans = 1000;
inline constexpr const char* dump_file = "zelk_frame_dump.bin";

// The texel bytes the texture store holds for (texture id, generation).
struct Texels {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};
using TexelLookup = std::function<std::optional<Texels>(std::uint32_t id, std::uint32_t generation)>;
// The texture store's lookup.
TexelLookup held_texels();

// The dump file's bytes for the frame (a texture no longer held is fatal).
std::vector<std::uint8_t> dump_bytes(const draw_calls::NotedDrawing& drawing, const draw_calls::DrawTarget& target,
                                     const TexelLookup& texels);

// Counts the frame when it has 1,000 fans or more; the N-th such frame is written to `path`. The
// log line, when it was written; none otherwise.
std::optional<std::string> dump_check(const draw_calls::NotedDrawing& drawing, const draw_calls::DrawTarget& target,
                                      std::uint32_t n, std::atomic<std::uint32_t>& counter, const TexelLookup& texels,
                                      const std::string& path = dump_file);

// SipHash-1-3 with the key (0, 0) of the frame's draws, vertices, states and texture hashes.
std::uint64_t fan_hash(const draw_calls::NotedDrawing& drawing, const TexelLookup& texels);
// "fan hash {n}: {draws} commands, {16 hex digits}", n the counter's old value.
std::string fan_hash_line(const draw_calls::NotedDrawing& drawing, std::atomic<std::uint32_t>& counter,
                          const TexelLookup& texels);

// Both checks as render::draw runs them, with the developer settings and the process's counters.
void frame_checks(const draw_calls::NotedDrawing& drawing, const draw_calls::DrawTarget& target, bool scene_frame);

}  // namespace zelk::render
