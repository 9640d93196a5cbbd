// The surface kinds table and the words that follow it, as the wheel surfaces read them by a
// column byte of a texture's information record.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::physics {

inline constexpr std::uint64_t surface_word_count = 163;
using SurfaceLiveRecord = ImageCRef<80>;  // twenty words that some indices read

// Word `index` (0..162); past them the refusal is reported and "a dword past the fields of its
// record" returned.
Result<std::uint32_t> surface_kind_word(SurfaceLiveRecord live, std::uint64_t index);

}  // namespace zelk::physics
