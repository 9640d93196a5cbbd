// The function-list steps of the screens that show one stage: its section title and stage line,
// its card and its best time beside its record holders (the next stage, the stage view, the
// stage choices, the time trial's details and stage choice, the arcade's next stage), and the
// ten best times of the arcade's and the time trial's best-times pages.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}
namespace zelk::records {
struct StagesStore;
}

namespace zelk::screens {

inline constexpr std::string_view no_current_menu_to_write = "there is no current menu: the original writes through null";
inline constexpr std::string_view no_stage_record_or_times = "no stage record or times table";
inline constexpr std::string_view no_time_trial_table = "no time trial best-times table: the original reads near 0";

Status draw_next_stage(Owners& owners);               // 43
Status draw_view_stage(Owners& owners);               // 52
Status draw_stage_choice(Owners& owners);             // 53
Status draw_time_trial_stage_details(Owners& owners);  // 59
Status draw_arcade_next_stage(Owners& owners);        // 63
Status draw_arcade_best_times_page(Owners& owners);   // 64
Status draw_time_trial_stage_choice(Owners& owners);  // 67
Status draw_time_trial_best_times_page(Owners& owners);  // 68

struct DrawContext;
// The arcade level's stage best time beside its fastest holder from the first rally times table,
// as the arcade's next stage and results pages show it.
Status draw_arcade_stage_record(Owners& owners, DrawContext& context, const records::StagesStore& stages,
                                std::uint32_t level, std::uint32_t stage);

}  // namespace zelk::screens
