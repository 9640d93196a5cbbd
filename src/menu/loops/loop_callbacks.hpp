// The small functions a loop's step lists, its leave function and its leave question's check
// name: the screen-particular work that is neither a loop step nor a function list. The families
// whose members differ only by a few values (the starting choices, the carousel set-ups, the page
// clamps, the trace lines, the key pages, the result captions, the name entries) are one template
// each over a row of their parameter table.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::cb {

inline constexpr std::string_view kept_stack_lock = "the kept stack's lock";
inline constexpr std::string_view pop_without_push = "a pop without its push";
inline constexpr std::string_view player_past_four = "a current player past the four";

// The starting choice of a loop: its own remembered choice := a fixed value, a menu flag cleared
// before or after.
struct StartRow {
    std::uint8_t loop, slot;
    std::uint32_t value;
    std::uint8_t clear_flag = 255;  // a menu flag, or 255
    bool clear_first = false;
};
std::span<const StartRow> start_rows();
Status start_at_choice_of(LoopContext& context, std::uint8_t loop);
template <std::uint8_t Loop>
Status start_at_choice(LoopContext& context) {
    return start_at_choice_of(context, Loop);
}

// The carousel set-up of a loop: its order of work, its carousel mode, its choice slot, its view.
struct CarouselRow {
    enum Order : std::uint8_t { ViewThenCarousel, CarouselThenView, CarouselOnly };
    std::uint8_t loop, mode, slot;
    Order order;
    std::int32_t view_x = 0, view_y = 0;
    std::uint32_t view_scale = 0;
    std::uint8_t clear_flag = 255;  // cleared first: a menu flag, or 255
    bool follows_off = false;       // `carousel_follows_choice` := 0 afterwards
    bool follows_off_before_view = false;  // the same, with the rest of afterwards, before the view
    bool reset_index = false;       // the carousel index and the shown car := 0
    bool loop_player = false;       // the loop context's last byte is the player byte
    bool index_shown_car = false;   // the carousel index := the shown car
    bool player_car = false;        // then the carousel placed on the current player's car
};
std::span<const CarouselRow> carousel_rows();
Status carousel_set_up_of(LoopContext& context, std::uint8_t loop);
template <std::uint8_t Loop>
Status carousel_set_up(LoopContext& context) {
    return carousel_set_up_of(context, Loop);
}

// The replay page (at most 4) and the saved-game page (at most 9), compared unsigned.
Status clamp_page_to(LoopContext& context, std::uint32_t limit);
template <std::uint32_t Limit>
Status clamp_page(LoopContext& context) {
    return clamp_page_to(context, Limit);
}

// The game-log lines some screens write as they start and end.
std::string_view trace_line(std::uint8_t n);
Status screen_trace_line(std::uint8_t n);
template <std::uint8_t N>
Status screen_trace(LoopContext&) {
    return screen_trace_line(N);
}

// Player n's twelve keys into the key-editing record; player n - 1 the current player.
Status take_player_keys_of(LoopContext& context, std::uint8_t n);
template <std::uint8_t N>
Status take_player_keys(LoopContext& context) {
    return take_player_keys_of(context, N);
}

// One frame of a name entry with its edit step (a loop-step kind).
Result<std::uint8_t> name_entry_frame_of(LoopContext& context, std::uint32_t kind);
template <std::uint32_t Kind>
Result<std::uint8_t> name_entry_frame(LoopContext& context) {
    return name_entry_frame_of(context, Kind);
}

Result<std::uint8_t> details_entry_frame(LoopContext& context);
Result<std::uint8_t> replay_name_frame(LoopContext& context);
Status main_menu_set_up(LoopContext& context);
Status full_view_set_up(LoopContext& context);
Status main_menu_idle_start(LoopContext& context);
Result<std::uint8_t> main_menu_idle(LoopContext& context);
Status stage_view_keep(LoopContext& context);
Status stage_view_pages(LoopContext& context);
Status stage_view_leave(LoopContext& context);
Result<std::uint8_t> learning_code(LoopContext& context);
Result<std::uint8_t> take_ask_flag(LoopContext& context);
Result<std::uint8_t> quit_code(LoopContext& context);
// The results screens' caption: the first item of the loop's own menu.
template <std::uint8_t Loop>
Status result_caption(LoopContext& context);
Status settle_pick_flags(LoopContext& context);
Status take_figures_car(LoopContext& context);
Status keep_figures_car(LoopContext& context);
Status launch_from_command_line(LoopContext& context);
std::pair<std::uint32_t, std::uint32_t> replay_save_result(MenuOwner& menu);
std::pair<std::uint32_t, std::uint32_t> replay_load_result(MenuOwner& menu);
std::uint32_t stage_ask_check(Owners& owners);

// The kept stack of the flow store under its own lock.
void push_kept(MenuOwner& menu, std::uint32_t value);
std::uint32_t pop_kept(MenuOwner& menu);

}  // namespace zelk::menu::cb
