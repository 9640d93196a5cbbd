// The recording a launched race leaves: the replay of the last race under savedata\replay, a
// full-form file with one block for each whole second raced, whose head the replay slots accept.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "launched_race.hpp"
#include "saves/replay_slots.hpp"
#include "zelk/core/race/replay_v2/notes.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace v2 = race::replay_v2;

std::uint32_t recorded_word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

TEST(RecordedRace, TheRaceLeavesItsRecordingUnderTheReplayFolder) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    // 150 frames of 33 ms: the race runs past four whole seconds of its steps.
    const ProgramRun run = run_launched_race(dir.path(), demo, 150);
    ASSERT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    const std::filesystem::path recording = dir.path() / "savedata" / "replay" / "tmpreplay";
    ASSERT_TRUE(std::filesystem::exists(recording)) << read_text(dir.path() / "zelk.log");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "savedata" / "replay" / "tmpreplay.tmp"));
    std::ifstream in(recording, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(file.size(), v2::head_size + v2::tail_size);
    EXPECT_TRUE(saves::is_replay_head(file));
    const std::optional<v2::NotesSource> notes =
        v2::read_chunks(std::span(file).subspan(v2::head_size, recorded_word(file, v2::head::notes_length)));
    ASSERT_TRUE(notes);
    ASSERT_FALSE(notes->cars.empty());
    EXPECT_EQ(notes->cars[0].kind, v2::first_local_player);
    const std::size_t tail = file.size() - v2::tail_size;
    EXPECT_EQ(std::string(file.begin() + tail, file.begin() + tail + 4), replay_format::index_magic);
    const std::uint32_t blocks = recorded_word(file, tail + 8);
    EXPECT_GE(blocks, 2u);
    EXPECT_EQ(recorded_word(file, tail + 12), blocks * 100);
}

// The settings text's `noreplay` reaches the shared owner's byte the recording reads: the race
// runs as before and leaves no recording.
TEST(RecordedRace, TheSettingsTextsNoreplayLeavesTheRaceUnrecorded) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    std::ofstream(dir.path() / "var/tov.cfg", std::ios::binary | std::ios::trunc) << "logfile 2\r\nnoreplay 1\r\n";
    const ProgramRun run = run_launched_race(dir.path(), demo, 150);
    ASSERT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "savedata" / "replay" / "tmpreplay"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "savedata" / "replay" / "tmpreplay.tmp"));
}

}  // namespace
}  // namespace zelk::test
