// A menu screen run over the owners with everything around it given by the test: the window
// pump fed frame by frame with key codes and typed text, a game clock that moves on by a fixed
// step each frame, and a recording of the programs drawn, the items drawn, the moves, the sounds
// and the actions. While a harness lives it is the screen loops' world, over owners of its own;
// it puts the world back when it goes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/actions/event_world.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/owners.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::test {

// What one frame's pump brings: the last key (0 none) and the pending text character.
struct FrameInput {
    std::uint8_t key = 0;
    std::uint32_t text = 0;
};

namespace screen_key {
inline constexpr std::uint8_t escape = 0x01, enter = 0x1C, up = 0x66, down = 0x6B, right = 0x69, left = 0x68,
                              keypad_0 = 0x52, d = 0x20, t = 0x14, left_alt = 0x38, y = 0x15, n = 0x31;
}

inline constexpr std::string_view frames_ran_out = "the test's frames ran out";

class MenuScreenHarness {
  public:
    MenuScreenHarness();
    ~MenuScreenHarness();
    MenuScreenHarness(const MenuScreenHarness&) = delete;
    MenuScreenHarness& operator=(const MenuScreenHarness&) = delete;

  private:
    // Owners built afresh for each harness, so that no test sees what another left in them.
    std::unique_ptr<Owners> own_owners_;

  public:
    // Frames to come, each taken by the pump of one frame after a set-up (a set-up's own drawing
    // pumps nothing); once they are used up the frame drawer fails with "the test's frames ran
    // out". A frame without a key leaves the last key waiting.
    void feed(std::vector<FrameInput> given);
    void feed_keys(std::initializer_list<std::uint8_t> keys);
    // Runs the screen of a descriptor as the loop runner would.
    Result<menu::ScreenEnd> run(const menu::LoopDescriptor& descriptor);
    // What happened, in order: "program L/P", "items M", "frame first|next", "move D", "sound K",
    // "action A", "screenshot", "lobby", "wash", "hook", "save settings".
    std::vector<std::string> taken;
    bool has(std::string_view entry) const;
    std::size_t count(std::string_view entry) const;

    Owners& owners;
    menu::MenuOwner& menu;
    race::PlainSlot plain;
    menu::LoopContext context;
    std::uint32_t clock = 1'000;
    std::uint32_t frame_step = 10;
    bool keyboard_layout = true;
    // Key codes the question answer gives (1 yes, -1 no, 2 the third answer, 0 none).
    std::int32_t (*answer_of)(std::uint8_t key) = nullptr;
    // The window closes at the start of this frame (counting draws of the frame drawer).
    std::optional<std::size_t> close_at_frame;
    std::size_t frames_drawn = 0;
    // The refusal waits: each pump is counted, each sleep moves the clock on by its milliseconds.
    std::size_t pumps = 0;
    std::uint32_t slept = 0;

    // The loop steps: none given, each is noted "step K" and answers Ok(false) (kind 0 forgets the
    // pending key).
    Result<bool> (*loop_step)(const menu::LoopStep&) = nullptr;

    // Run with each picked item's action, after it is noted "action A".
    void (*on_action)(menu::LoopContext&, std::uint32_t action) = nullptr;
    // Run with each drawing of a menu's items, after it is noted "items M".
    void (*on_items)(MenuScreenHarness&, std::uint16_t menu) = nullptr;

    std::deque<FrameInput> frames;
    FrameInput pending{};

  private:
    menu::ScreenWorld kept_;
};

// A LoopDescriptor of the test's own with its screen program bound (list 1 from 0) and its lists
// given by selector.
struct TestLoop {
    menu::LoopDescriptor descriptor;
    std::array<std::vector<menu::ScreenStep>, menu::step_list_count> lists;
    std::vector<menu::ProgramBinding> bindings{{menu::ProgramSlot::Screen, menu::program_key(1), 0}};
    TestLoop();
    // Points the descriptor's lists and bindings at this loop's vectors (call after changing them).
    const menu::LoopDescriptor& ready();
    void add(menu::StepSelector selector, menu::ScreenStep step);
};

// The event actions' world for a test's life: `world` starts as the program's and is put back
// when the scope goes.
class EventWorldScope {
  public:
    EventWorldScope() : kept_(menu::event_world()) {}
    ~EventWorldScope() { menu::event_world() = kept_; }
    EventWorldScope(const EventWorldScope&) = delete;
    EventWorldScope& operator=(const EventWorldScope&) = delete;
    menu::EventWorld& world = menu::event_world();

  private:
    menu::EventWorld kept_;
};

// Binds the screen program of every screen run on the harness (the loops' own bindings are
// not filled yet), so a catalogue loop's screen can be drawn.
void bind_screen_program(MenuScreenHarness& harness);

// A fault of the program panics; on the game thread nothing catches it and the program ends
// (death tests run a step this way).
inline void as_game_thread(const std::function<void()>& step) noexcept {
    step();
}

// A check that answers `code` (a CheckMenu callback) every time.
template <std::uint8_t Code>
Result<std::uint8_t> answer_code(menu::MenuOwner&) {
    return Code;
}

}  // namespace zelk::test
