// The marks' two ground mask pictures of the stage's kind, each read into its mask list and into
// rows 128..253 of the mask texture as alpha-only white texels; the stage's ground picture is
// loaded beside each to check that it is there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "effects/marks_pictures.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view ground_past_names = "a ground past the six names";
inline constexpr std::string_view mask_not_read = "a mask picture was not read";
inline constexpr std::string_view mask_wider = "a mask surface wider than 256";

struct MarksFrame;

Status load_mask_pictures(marks::MarksBlock& block, MarksFrame& frame);

namespace load_mask_pictures_parts {
// The text up to its zero byte, at most 59 characters.
Result<std::string> mask_path_text(const std::array<char, marks::mask_paths_size>& text);
// One mask picture (text start 0 or 19) into list 1 or 2 and the mask texture's rows 128..253.
Status read_mask_picture(marks::MarksBlock& block, std::size_t text_start, marks::MaskList& list,
                         LockedTexture& texture, MarksFrame& frame);
}  // namespace load_mask_pictures_parts

}  // namespace zelk::effects
