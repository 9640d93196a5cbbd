// The race sounds of the smallest complete game folder through the audio engine's sample loader:
// every sample the engine names is there and loads; a cut file plays what it holds, and one cut
// inside its head stays silent with the loader's own line.
#include <gtest/gtest.h>

#include <map>

#include "../audio/sound_folder.hpp"
#include "audio/sample_data.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::audio {
namespace {

class DemoSounds : public SoundFolder {
  protected:
    void SetUp() override {
        SoundFolder::SetUp();
        test::write_folder(dir.path(), demo);
    }
    // Each named sample and the folder's file it loads from.
    std::map<std::size_t, const test::FolderFile*> named_samples() {
        std::map<std::size_t, const test::FolderFile*> samples;
        for (std::size_t sample = 0; sample < sample_count; ++sample) {
            if (shared->name_keys[sample] == 0) continue;
            std::string path = files::resolve_path(name_of(sample)).value().substr(dir.path().string().size() + 1);
            std::replace(path.begin(), path.end(), '\\', '/');
            std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
            samples[sample] = &demo.file(path);
        }
        return samples;
    }
    test::DemoFolder demo = test::demo_folder();
};

TEST_F(DemoSounds, EverySampleTheEngineNamesLoadsFromTheFolder) {
    const auto samples = named_samples();
    EXPECT_GT(samples.size(), 300u);
    for (const auto& [sample, file] : samples) {
        ASSERT_TRUE(load_sample(*state, sample).value()) << file->path;
        EXPECT_EQ(state->wav.rate, 22050u) << file->path;
        // A tenth of a second (a looped sound may leave its last frame).
        EXPECT_GE(state->wav.frames, 2204u) << file->path;
        EXPECT_LE(state->wav.frames, 2205u) << file->path;
    }
}

TEST_F(DemoSounds, ACutSoundPlaysWhatItHoldsAndOneCutInItsHeadStaysSilent) {
    const auto samples = named_samples();
    for (const auto& [sample, file] : samples) {
        dir.write(file->path, std::vector<std::uint8_t>(file->bytes.begin(), file->bytes.begin() + file->bytes.size() / 2));
        ASSERT_TRUE(load_sample(*state, sample).value()) << file->path;
        // The frames the cut file holds after its 44-byte head (a looped sound may leave one).
        const double held = static_cast<double>((file->bytes.size() / 2 - 44) / 2);
        EXPECT_NEAR(state->wav.frames, held, 1.0) << file->path;
    }
    test::ProgramLog log;
    const auto& [sample, file] = *samples.begin();
    dir.write(file->path, std::vector<std::uint8_t>(file->bytes.begin(), file->bytes.begin() + 14));
    EXPECT_FALSE(load_sample(*state, sample).value());
    const std::string name = file->path.substr(file->path.rfind('/') + 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "audio: the sound " + name + " cannot be used: a sample file read past the work buffer",
                               "notice: The sound " + name + " could not be read and stays silent."}));
}

}  // namespace
}  // namespace zelk::audio
