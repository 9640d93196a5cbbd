/*
 * Builds the set of callbacks through which the rescaling step reaches one game loop. Nothing runs
 * here: each callback looks through the captured references when it is called, so it sees the
 * handles as they are then.
 */
#include "shell/frame/loop_rescale_steps.hpp"

#include "gfx/screen/wash.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"

namespace zelk::gfx {
namespace {

constexpr strings::TextId title_text = 192;
constexpr std::uint32_t title_slot = 56;
constexpr std::int32_t title_x = 790, title_y = 47;

}  // namespace

RescaleSteps loop_rescale_steps(shell::LoopHandles& handles, const string_table::TextContext& texts,
                                GameTextBuffer& buffer) {
    RescaleSteps steps;
    steps.follow_window = [&handles] { shell::follow_window(handles); };
    // A palette of 0 stands for fonts not built yet.
    steps.fonts_built = [&handles] { return handles.gfx->glyph_store.fonts_palette != 0; };
    steps.print_title = [&handles, &texts, &buffer] {
        return print_game_text_status(texts, title_text, title_slot, title_x, title_y, *handles.gfx, buffer);
    };
    // Washes onto the window of the handles, but from the owner passed in.
    steps.show_unchanged = [&handles](GfxOwner& owner) { return render::wash::wash_picture(owner, *handles.window); };
    steps.show_frame = [&handles] { (void)shell::show_frame(handles); };
    return steps;
}

}  // namespace zelk::gfx
