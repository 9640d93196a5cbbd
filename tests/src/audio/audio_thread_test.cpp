// The audio thread's start: a second thread, the sample memory and the commands it carries out.
#include "audio/audio_thread.hpp"

#include <gtest/gtest.h>

#include "audio/thread_state.hpp"
#include "owners/owners.hpp"

namespace zelk::audio {
namespace {

// The tests call the audio thread's functions directly on their own thread, so no timing is
// involved. AudioShared holds the device words and the queued commands; an AudioThreadState is
// built on it for the calls that change sample memory or carry out one command. The running flag
// belongs to neither: audio_running() is shared by the whole process, so a test that sets it must
// clear it again.
TEST(AudioThread, ASecondThreadLeavesAtOnceTouchingNothingShared) {
    auto system = std::make_unique<SystemOwner>();
    auto sounds = std::make_unique<SoundsOwner>();
    AudioShared shared;
    shared.device.flags = 0x11221;
    // Queued before the call, so that there is a command the second thread could take by mistake.
    send_audio_command(shared, play_sample(1));
    audio_running() = 1;  // one runs already
    const ThreadInputs inputs{[] { return 0u; }, &system->window.quit, &system->window.focus,
                              {&sounds->sets_store, &sounds->ten_list, &system->window.quit}};
    EXPECT_TRUE(run_audio_thread(shared, inputs).ok());
    EXPECT_EQ(audio_running().load(), 1);
    EXPECT_EQ(shared.device.audio_off.load(), 0u);
    EXPECT_EQ(shared.device.flags.load(), 0x11221u);
    EXPECT_FALSE(wait_audio_drained(shared, 0));  // its command still waits for the running thread
    // Left at 1, the flag would make a later run_audio_thread in this process leave at once too.
    audio_running() = 0;
}

TEST(AudioThread, SampleMemoryIsRoundedAndAHugeSizeIsRefusedClearly) {
    AudioShared shared;
    AudioThreadState state(shared);
    ASSERT_TRUE(replace_sample_memory(state, 0, 1024).ok());
    // Buffers come out 64 bytes short of a multiple of 4,096. 1,024 and 4,032 both fit in 4,096 -
    // 64 = 4,032; 4,033 is one byte too many and gets 8,192 - 64 = 8,128. memory_bytes keeps the
    // size asked for, not the rounded one.
    EXPECT_EQ(state.sample_buffers[0].bytes.size(), 4096u - 64);
    EXPECT_EQ(state.memory_bytes, 1024u);
    ASSERT_TRUE(replace_sample_memory(state, 1, 4032).ok());
    EXPECT_EQ(state.sample_buffers[1].bytes.size(), 4032u);
    ASSERT_TRUE(replace_sample_memory(state, 1, 4033).ok());
    EXPECT_EQ(state.sample_buffers[1].bytes.size(), 8128u);
    // A hand-edited wavheapsize of 4 GiB: no wrapped small block, no abort.
    const Status huge = replace_sample_memory(state, 0, 4096ull * 1024 * 1024);
    // The request is 2^32 bytes, which would be 0 if cut to 32 bits.
    ASSERT_FALSE(huge.ok());
    EXPECT_EQ(huge.error().text, "the sample memory of 4294967296 bytes (wavheapsize) is past 4 GiB");
    // A refusal leaves the slot's earlier buffer in place.
    EXPECT_EQ(state.sample_buffers[0].bytes.size(), 4096u - 64);
}

TEST(AudioThread, MasterVolumeIsStoredOnlyWhenNotNegative) {
    auto system = std::make_unique<SystemOwner>();
    auto sounds = std::make_unique<SoundsOwner>();
    AudioShared shared;
    AudioThreadState state(shared);
    const ThreadInputs inputs{[] { return 0u; }, &system->window.quit, &system->window.focus,
                              {&sounds->sets_store, &sounds->ten_list, &system->window.quit}};
    ASSERT_TRUE(carry_out(state, inputs, master_volume(40)).ok());
    EXPECT_EQ(shared.device.master_volume.load(), 40u);
    // A negative volume is no error: the command succeeds and the 40 stays.
    ASSERT_TRUE(carry_out(state, inputs, master_volume(-1)).ok());
    EXPECT_EQ(shared.device.master_volume.load(), 40u);
}

}  // namespace
}  // namespace zelk::audio
