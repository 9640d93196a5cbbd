// A temporary game folder for the audio engine's tests: game paths resolve into it, sample files
// are written at their names' paths, and an audio thread state stands ready to take commands as
// the audio thread would, without starting SDL (the platform layer mixes only when asked).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "audio/audio_thread.hpp"
#include "audio/sample_table.hpp"
#include "audio/thread_state.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/resolve_path.hpp"
#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/demo/files/wav_files.hpp"

namespace zelk::audio {

class SoundFolder : public ::testing::Test {
protected:
    test::TempDir dir;
    std::unique_ptr<AudioOwner> shared = std::make_unique<AudioOwner>();
    std::unique_ptr<SystemOwner> system = std::make_unique<SystemOwner>();
    std::unique_ptr<SoundsOwner> sounds = std::make_unique<SoundsOwner>();
    std::unique_ptr<AudioThreadState> state;

    void SetUp() override {
        install::reset_directories();
        ASSERT_TRUE(install::set_folder(0, dir.path().string() + "/").ok());
        ASSERT_TRUE(install::set_folder(1, "english\\").ok());
        install::set_install_mode(0);
        error_dialog::forget_notices();
        for (std::size_t i = 0; i < sample_count; ++i) {
            shared->name_keys[i] = sample_records_table()[record_of_sample(i)].name_key;
        }
        shared->names_store = names_store_bytes();
        state = std::make_unique<AudioThreadState>(*shared);
        ASSERT_TRUE(replace_sample_memory(*state, 0, 1 << 20).ok());
    }
    void TearDown() override {
        // Let go of every platform buffer the voices made.
        EXPECT_TRUE(stop_all_voices(*state).ok());
        install::reset_directories();
    }

    // Plays the device as opened in the given modes (no SDL behind it).
    void open_in(std::uint32_t modes) {
        shared->device.flags = modes;
        state->device_opened = true;
        state->pool.channel_limit = (modes & modes::sixteen_channels) != 0 ? 16 : 8;
    }
    // The host path of a game path, and a file written there.
    void write_file(std::string_view game_path, const std::vector<std::uint8_t>& bytes) {
        std::string resolved = files::resolve_path(game_path).value();
        std::replace(resolved.begin(), resolved.end(), '\\', '/');
        std::transform(resolved.begin(), resolved.end(), resolved.begin(), [](unsigned char c) { return std::tolower(c); });
        dir.write(resolved.substr(dir.path().string().size() + 1), bytes);
    }
    std::string name_of(std::size_t sample) {
        return std::string(sample_name(shared->names_store, shared->name_keys[sample]).value());
    }
    void write_sample(std::size_t sample, const std::vector<std::uint8_t>& bytes) { write_file(name_of(sample), bytes); }
    ThreadInputs inputs() {
        return {[] { return 0u; }, &system->window.quit, &system->window.focus,
                {&sounds->sets_store, &sounds->ten_list, &system->window.quit}};
    }
    Status carry(const AudioCommand& command) { return carry_out(*state, inputs(), command); }
};

}  // namespace zelk::audio
