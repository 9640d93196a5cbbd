// Renderer cut switches: single features of the frame switched off for checking the hardware
// renderers, named in ZELK_GPU_CUT and held in one process-wide word that the GL thread, the
// GPU backend and the developer window read.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::render {

enum class GpuCut : std::uint8_t {
#define ZELK_GPU_CUT(bit, id, name, description) id = bit,
#include "zelk/platform/render/gpu_cuts.def"
#undef ZELK_GPU_CUT
};

struct CutEntry {
    GpuCut cut;
    std::string_view name;
    std::string_view description;
};

inline constexpr std::array<CutEntry, 15> cut_table = {{
#define ZELK_GPU_CUT(bit, id, name, description) {GpuCut::id, name, description},
#include "zelk/platform/render/gpu_cuts.def"
#undef ZELK_GPU_CUT
}};

// The cuts that are also defines of the GL scene programs (fog to flat).
inline constexpr std::size_t shader_define_cuts = 6;

// Bit n set when cut n is on. Always written whole.
std::atomic<std::uint32_t>& gpu_cuts();

inline constexpr bool cut_on(std::uint32_t cuts, GpuCut cut) { return (cuts >> static_cast<unsigned>(cut)) & 1u; }

// The field-by-field text form of a set of cuts: "GpuCuts { fog: true, alpha: false, ... }".
std::string cuts_text(std::uint32_t cuts);

struct ParsedCuts {
    std::uint32_t cuts = 0;
    std::string log_text;
};
// Splits the value at commas, trims each piece, skips empty ones; a piece equal to a cut's
// name (case-sensitive) sets it, any other is listed after " (not cuts: ".
ParsedCuts parse_gpu_cuts(std::string_view value);

// Reads ZELK_GPU_CUT through the developer settings: absent leaves the word alone and gives
// nothing; otherwise stores the cuts named and gives the log line for the caller to write.
std::optional<std::string> read_gpu_cuts();

}  // namespace zelk::render
