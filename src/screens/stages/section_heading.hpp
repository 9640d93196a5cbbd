// The two heading lines of the stage and result screens: the current section's title at
// (747, 119) and the stage line at (747, 145), both in typeface 48.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "records/stages_store.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view section_past_record_table = "a section past the record table";
inline constexpr std::string_view section_past_title = "a section past its title";
inline constexpr std::uint32_t listed_titles_mode = 19;
inline constexpr std::uint32_t heading_typeface = 48;
inline constexpr std::int32_t heading_x = 747, title_y = 119, line_y = 145;

// Where the event stands: the current section and stage (a row of the section, from 1), the
// championship's event mode, and the seven section titles of the listed-titles mode.
struct SectionPlace {
    std::uint32_t section = 0, stage = 0;
    std::uint32_t event_mode = 0;
    std::array<std::uint32_t, 7> listed_titles{};
};

// The current section's title text id: the listed title in mode 19, else the `name_string` of
// the record after the section's header (record 0 for section 0).
Result<std::uint32_t> section_title_id(const records::StagesStore& store, const SectionPlace& place);

// The title id at (747, 119), then the line the writer gives at (747, 145), through the shared
// text buffer.
using LineWriter = std::function<Result<std::string>()>;
Status draw_title_and_line(DrawContext& context, std::uint32_t title_id, const LineWriter& line);

// The section's title and its current stage's line (label 1153). A label text refused while
// building the line is the result once the heading is drawn.
Status draw_section_heading(DrawContext& context, const records::StagesStore& store, const SectionPlace& place);

}  // namespace zelk::screens
