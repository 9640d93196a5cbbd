// The event flow's quiet wait, one frame and controller kinds, headless.
#include "game_data/event_operations.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "input/controller_table.hpp"
#include "input/store.hpp"
#include "zelk/core/audio/audio_queue.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/test/audio_queue.hpp"
#include "zelk/test/fake_pads.hpp"

namespace zelk {
namespace {

class EventOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        while (sdl::poll_event()) {
        }
        handles.window = &window;
        handles.store = input.get();
        handles.quit = &quit;
    }
    void TearDown() override {
        while (sdl::poll_event()) {
        }
    }
    void close_window() {
        sdl::Event close;
        close.kind = sdl::Event::Kind::Quit;
        ASSERT_TRUE(sdl::push_event(close));
    }

    std::unique_ptr<audio::AudioShared> audio = std::make_unique<audio::AudioShared>();
    shell::WindowRecord window;
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
    std::atomic<std::uint32_t> quit{0};
    shell::LoopHandles handles;
};

TEST_F(EventOperations, TheQuietWaitStopsTheSpeechAndEndsOnTheQuitFlagAfterASlice) {
    // No audio thread takes the queue, so only the window's close ends the wait.
    close_window();
    EXPECT_TRUE(event_operations::quiet_wait(*audio, handles));
    EXPECT_EQ(window.closed, 1);
    const std::vector<audio::AudioCommand> sent = test::taken_commands(*audio);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], audio::stream_sample(0, 0, 0));
    EXPECT_EQ(sent[1], audio::sync_mark());
}

TEST_F(EventOperations, TheQuietWaitEndsOnAQuitChosenInAMenuWithTheWindowOpen) {
    // Leaving from a menu sets the system owner's flag alone; a wait that read only the window's
    // closed byte would never end here, as no audio thread drains the queue.
    quit.store(1);
    EXPECT_TRUE(event_operations::quiet_wait(*audio, handles));
    EXPECT_EQ(window.closed, 0);
}

TEST_F(EventOperations, WithoutSoundTheQuietWaitEndsAtOnce) {
    audio->device.audio_off = 1;
    EXPECT_FALSE(event_operations::quiet_wait(*audio, handles));
    EXPECT_EQ(window.closed, 0);  // no slice passed, so the window was not pumped
}

TEST_F(EventOperations, OneFrameGivesTheQuitFlagOfItsPump) {
    EXPECT_FALSE(event_operations::show_one_frame(handles));
    close_window();
    EXPECT_TRUE(event_operations::show_one_frame(handles));
    EXPECT_EQ(quit.load(), 1u);
}

TEST(ControllerKind, NoControllerIsKind255) {
    using event_operations::ControllerKind;
    std::vector<std::uint32_t> asked;
    const event_operations::ControllerLookup lookup = [&](std::uint32_t n) -> std::optional<ControllerKind> {
        asked.push_back(n);
        if (n == 2) return ControllerKind{3, 0x45};
        return std::nullopt;  // past the list, an empty slot or a device gone
    };
    struct Case {
        std::uint32_t number;
        ControllerKind kind;
    };
    for (const Case& c : {Case{0, {255, 0}}, Case{1, {255, 0}}, Case{2, {3, 0x45}}, Case{17, {255, 0}}})
        EXPECT_EQ(event_operations::controller_kind(c.number, lookup), c.kind) << c.number;
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{1, 2, 17}));  // the keyboard is never looked up
}

TEST(ControllerKind, ThroughTheControllersIdentities) {
    test::FakePadsInstalled pads;
    input::InputStore store;
    const input::DeviceInfo wheel = test::fake_device("Wheel", 7, 0x3F, input::class_wheel);
    const std::size_t place = pads->plug(wheel);
    ASSERT_TRUE(input::store::add_controller(store, wheel).value());
    const event_operations::ControllerLookup lookup = event_operations::identity_lookup(store);
    using event_operations::ControllerKind;
    // The device's class and the first word of its identity.
    EXPECT_EQ(event_operations::controller_kind(1, lookup), (ControllerKind{input::class_wheel, 7}));
    EXPECT_EQ(event_operations::controller_kind(2, lookup), (ControllerKind{255, 0}));  // past the list
    pads->pull(place);                                                                  // the device gone
    EXPECT_EQ(event_operations::controller_kind(1, lookup), (ControllerKind{255, 0}));
}

}  // namespace
}  // namespace zelk
