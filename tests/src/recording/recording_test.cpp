/*
 * Checks the recording of a race's replay from its start to the finished file, and what is left
 * when the disk, the folder or the race gives out. save_replay gathers the notes and opens a
 * temporary file with head and notes, write_second turns a second's staging into one block and
 * appends it, and finish_recording writes the tail with the block index and puts the file in the
 * last recording's place. The ReplayCell carries the open file, write position and block count
 * between these calls. A file number of zero means no recording is open, and later seconds then
 * pass without error. The remaining tests cover the values that go into the file: cars list,
 * rivals, layout codes and setting words.
 */
#include "race/replay/recording.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "race/replay/owned_recording.hpp"
#include "race/replay/read_packed.hpp"
#include "files/open/write_whole.hpp"
#include "files/paths/directories.hpp"
#include "fatal/local_time.hpp"
#include "saves/replay_slots.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::race::replay {
namespace {

namespace fs = std::filesystem;
namespace v2 = replay_v2;

constexpr std::string_view recording_file = "savedata/replay/tmpreplay";

// Reads four bytes in the machine's own order. It copies them because a block can begin at any
// offset, aligned or not. The caller must make sure that at + 4 lies within the bytes.
std::uint32_t file_word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// Sets up a race of four cars with one local player, a fixed clock and staging data whose values
// tell their own place, all inside a temporary working directory.
class Recording : public ::testing::Test {
  protected:
    Recording() : before_(fs::current_path()) {
        fs::current_path(dir.path());
        install::reset_directories();
        fs::create_directories(dir.path() / "savedata" / "replay");
        os::set_local_clock([] { return std::optional(os::LocalTime{2026, 3, 3, 14, 5, 0}); });
        start.player_names = {"Ann"};
        start.cars = 4;
        start.car_models = {3, 4, 5, 6, 0, 0, 0, 0};
        // The query reads the fixture's free member when it is called, so a test can change the
        // space after set-up without building start again.
        start.free_space = [this] { return free; };
        start.recording_path = std::string(recording_name);
        // The multiplier is odd, so no two words are equal in 32 bits, and a state copied from the
        // wrong offset shows up in the comparison.
        for (std::size_t w = 0; w < staging.starting_state.size(); ++w)
            staging.starting_state[w] = static_cast<std::uint32_t>(w * 2654435761u);
        // Row f carries f itself as the key of its first entry and f << 4 as the second word of
        // its second entry, so a row read from the block names the row it came from.
        for (std::size_t f = 0; f < tape_rows; ++f) {
            staging.tape_01[f] = {TapeEntry{std::uint32_t(f), 0x10}, TapeEntry{1, std::uint32_t(f << 4)}};
            staging.tape_23[f] = {TapeEntry{2, 0x20}, TapeEntry{3, 0x30}};
        }
        inputs.staging = &staging;
    }
    // A test may end with a recording still open. It is closed here after the seam is removed and
    // before the working directory goes back.
    ~Recording() override {
        files::set_write_seam({});
        os::set_local_clock({});
        if (cell.replay_file != 0) (void)files::close_file(cell.replay_file);
        fs::current_path(before_);
    }

    // Records whole seconds as the drive step hands them over, then the race's end.
    void race_seconds(std::uint32_t seconds) {
        for (std::uint32_t s = 0; s < seconds; ++s) ASSERT_TRUE(write_second(cell, inputs).ok()) << s;
    }
    bool recorded() const { return fs::exists(dir.path() / recording_file); }
    std::vector<std::uint8_t> recording() const { return dir.read(recording_file); }

    test::TempDir dir;
    fs::path before_;
    ReplayCell cell;
    RecordingStart start;
    std::optional<std::uint64_t> free = least_free_space;
    ReplayStaging staging;
    SecondInputs inputs;
};

TEST_F(Recording, ARaceOfTwelveAndAHalfSecondsKeepsTwelveBlocks) {
    ASSERT_TRUE(save_replay(cell, start).ok());
    ASSERT_NE(cell.replay_file, 0u);
    race_seconds(12);  // the half second never reaches its last step
    ASSERT_TRUE(finish_recording(cell, 12345).ok());
    EXPECT_EQ(cell.replay_file, 0u);
    EXPECT_EQ(cell.recording_done, 1);

    const std::vector<std::uint8_t> file = recording();
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), replay_format::header_magic_zelk);
    EXPECT_EQ(file_word(file, 8), 0x00020000u);
    // The minute takes the lowest six bits, the hour starts at bit 6, the day at 11, the month at
    // 16 and the year at 20.
    EXPECT_EQ(file_word(file, 12), (2026u << 20) | (3u << 16) | (3u << 11) | (14u << 6) | 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 16)), "tmpreplay");
    EXPECT_TRUE(saves::is_replay_head(file));
    // The notes follow the fixed-size head directly, and their length is the head's word at 432.
    // The first block begins where they end.
    const std::uint32_t notes_length = file_word(file, 432);
    const std::optional<v2::NotesSource> notes =
        v2::read_chunks(std::span(file).subspan(v2::head_size, notes_length));
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->cars.size(), 4u);
    const char* names[] = {"Ann", "Computer 1", "Computer 2", "Computer 3"};
    const std::int32_t kinds[] = {v2::first_local_player, v2::computer_car, v2::computer_car, v2::computer_car};
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(notes->cars[c].name, names[c]);
        EXPECT_EQ(notes->cars[c].kind, kinds[c]);
        EXPECT_EQ(notes->cars[c].model, start.car_models[c]);
    }

    ASSERT_GE(file.size(), v2::tail_size);
    const std::size_t tail = file.size() - v2::tail_size;
    EXPECT_EQ(std::string(file.begin() + tail, file.begin() + tail + 4), replay_format::index_magic);
    // The race time is not stored as it is: 12345 goes through seal_word with the key kept in the
    // cell, so a reader needs that key as well.
    EXPECT_EQ(file_word(file, tail + 4), v2::seal_word(12345, cell.seal_key));
    EXPECT_EQ(file_word(file, tail + 8), 12u);
    // Frames are counted as 100 for each whole block, so twelve blocks make 1200 whatever race
    // time is given at the end.
    EXPECT_EQ(file_word(file, tail + 12), 1200u);
    // Each block follows the last; every entry after the twelfth is zero.
    std::uint32_t at = static_cast<std::uint32_t>(v2::head_size + notes_length);
    for (std::size_t b = 0; b < 12; ++b) {
        EXPECT_EQ(file_word(file, tail + 16 + b * 8), at) << b;
        // A negative size marks a packed block, and its magnitude is the length in the file.
        // Adding the signed value would move the expected offset backwards.
        const auto size = static_cast<std::int32_t>(file_word(file, tail + 20 + b * 8));
        at += static_cast<std::uint32_t>(size < 0 ? -size : size);
    }
    // No gap may lie between the last block and the tail.
    EXPECT_EQ(at, tail);
    for (std::size_t b = 12; b < v2::index_room; ++b) ASSERT_EQ(file_word(file, tail + 16 + b * 8), 0u) << b;
    EXPECT_FALSE(fs::exists(dir.path() / "savedata/replay/tmpreplay.tmp"));
}

TEST_F(Recording, ABlockHoldsTheSecondsStateTapesAndCameraEntry) {
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(1);
    ASSERT_TRUE(finish_recording(cell, 0).ok());
    const std::vector<std::uint8_t> file = recording();
    const std::size_t tail = file.size() - v2::tail_size;
    const std::uint32_t at = file_word(file, tail + 16);
    const auto size = static_cast<std::int32_t>(file_word(file, tail + 20));
    // The length passed to subspan below is -size, so a block stored unpacked has to stop the test
    // here.
    ASSERT_LT(size, 0);
    const std::vector<std::uint8_t> image = *drive::unpack_runs(std::span(file).subspan(at, -size));
    ASSERT_EQ(image.size(), v2::block_image_size);
    EXPECT_EQ(image[5], 2);  // one local player: layout code 2
    for (std::size_t b : {0, 1, 2, 3, 4, 6, 7}) EXPECT_EQ(image[b], 0) << b;
    // The block's first eight bytes are its camera entry, laid over the first two words of the
    // starting state. The comparison therefore begins at byte 8 on both sides.
    EXPECT_EQ(std::memcmp(image.data() + 8, reinterpret_cast<const std::uint8_t*>(staging.starting_state.data()) + 8,
                          v2::starting_state_size - 8),
              0);
    // Row 7: car 1's entry then car 2's, each its key word then its packed word.
    EXPECT_EQ(file_word(image, v2::starting_state_size + 7 * 16), 7u);
    // A row is 16 bytes, two entries of two words. Offset 12 is the second entry's packed word,
    // which for row 7 is 7 << 4 = 112.
    EXPECT_EQ(file_word(image, v2::starting_state_size + 7 * 16 + 12), 7u << 4);
    EXPECT_EQ(file_word(image, v2::frame_area_size + 7 * 16 + 8), 3u);
    // The state stream: no network car, so no step carries a state; its length word and count.
    const std::size_t area = v2::frame_area_size + v2::extension_size;
    EXPECT_EQ(file_word(image, area + 9872), 1u);
    EXPECT_EQ(image[area + 9876], 0);
}

// The limit is inclusive, and a query that fails counts as enough space. Too little space and the
// no-replay setting are not errors: the calls succeed and simply leave no file.
TEST_F(Recording, WantsThirtyMebibytesFree) {
    struct Case {
        const char* name;
        std::optional<std::uint64_t> free;
        bool no_replay;
        bool recorded;
    };
    const Case cases[] = {
        {"one byte short", least_free_space - 1, false, false},
        {"exactly 30 MiB", least_free_space, false, true},
        {"a failed query", std::nullopt, false, true},
        {"noreplay", least_free_space * 4, true, false},
    };
    for (const Case& c : cases) {
        fs::remove(dir.path() / recording_file);
        // A fresh cell and a removed file keep one case's recording from being taken for the next
        // one's.
        cell = ReplayCell{};
        free = c.free;
        start.no_replay = c.no_replay;
        ASSERT_TRUE(save_replay(cell, start).ok()) << c.name;
        EXPECT_EQ(cell.notes.cars.size(), 4u) << c.name;  // the notes source is kept either way
        race_seconds(1);
        ASSERT_TRUE(finish_recording(cell, 0).ok()) << c.name;
        EXPECT_EQ(recorded(), c.recorded) << c.name;
    }
}

// When the temporary file cannot be created, save_replay still succeeds and leaves the file number
// zero. The seconds and the finish then have nothing to write, while the notes source stays
// filled.
TEST_F(Recording, AFolderThatTakesNoFileCostsTheRaceItsReplayOnly) {
    fs::remove_all(dir.path() / "savedata" / "replay");
    ASSERT_TRUE(save_replay(cell, start).ok());
    EXPECT_EQ(cell.replay_file, 0u);
    race_seconds(2);
    EXPECT_TRUE(finish_recording(cell, 0).ok());
    EXPECT_EQ(cell.notes.cars.size(), 4u);
}

TEST_F(Recording, AKilledRaceLeavesTheLastRecordingAsItWas) {
    dir.write(recording_file, std::string("the last race"));
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(3);
    // Killed here: the file being written is not the recording.
    EXPECT_EQ(recording(), std::vector<std::uint8_t>({'t', 'h', 'e', ' ', 'l', 'a', 's', 't', ' ', 'r', 'a', 'c', 'e'}));
    ASSERT_TRUE(finish_recording(cell, 0).ok());
    EXPECT_TRUE(saves::is_replay_head(recording()));
}

// A second save_replay drops the open recording and its count. The finished file holds one block;
// blocks carried over would have made it four.
TEST_F(Recording, ARaceBeganOverAnUnfinishedRecordingRecordsAfresh) {
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(3);
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(1);
    ASSERT_TRUE(finish_recording(cell, 0).ok());
    EXPECT_EQ(file_word(recording(), recording().size() - v2::tail_size + 8), 1u);
}

TEST_F(Recording, AFullDiskLeavesTheLastRecordingAsItWas) {
    dir.write(recording_file, std::string("the last race"));
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(2);
    // The disk takes no more: the third block is short, and so is the tail after it.
    files::set_write_seam([](files::FileId, std::span<const std::uint8_t>) { return std::optional<std::size_t>(0); });
    // The short write is not passed on as an error. write_second succeeds, closes the recording
    // and deletes the temporary file, because without a tail it could not be read.
    ASSERT_TRUE(write_second(cell, inputs).ok());
    EXPECT_EQ(cell.replay_file, 0u);
    EXPECT_EQ(dir.read(recording_file).size(), 13u);
    EXPECT_FALSE(fs::exists(dir.path() / "savedata/replay/tmpreplay.tmp"));
    // The flag is set only when a new file takes the recording's place. A recording does exist
    // here, but it is the last race's.
    EXPECT_EQ(cell.recording_done, 0);
    // The race goes on: its later seconds find no recording open.
    EXPECT_TRUE(write_second(cell, inputs).ok());
}

TEST_F(Recording, AHeadCutShortGivesTheRecordingUp) {
    dir.write(recording_file, std::string("the last race"));
    files::set_write_seam([](files::FileId, std::span<const std::uint8_t>) { return std::optional<std::size_t>(0); });
    ASSERT_TRUE(save_replay(cell, start).ok());
    EXPECT_EQ(cell.replay_file, 0u);
    race_seconds(1);
    ASSERT_TRUE(finish_recording(cell, 0).ok());
    EXPECT_EQ(dir.read(recording_file).size(), 13u);
    EXPECT_FALSE(fs::exists(dir.path() / "savedata/replay/tmpreplay.tmp"));
    EXPECT_EQ(cell.recording_done, 0) << "the last race's recording is not this race's";
}

TEST_F(Recording, AShortBlockKeepsTheWholeOnesAndTheirFrames) {
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(2);
    // The third block is cut short after 10 bytes; the tail after it is written whole.
    int block_writes = 0;
    files::set_write_seam([&block_writes](files::FileId, std::span<const std::uint8_t> bytes) -> std::optional<std::size_t> {
        // An empty optional lets the real write go ahead. The tail is recognised by its size
        // alone, so it reaches the disk while the writes of the block are cut.
        if (bytes.size() == v2::tail_size) return std::nullopt;
        return ++block_writes == 1 ? 10 : 0;
    });
    ASSERT_TRUE(write_second(cell, inputs).ok());
    EXPECT_EQ(cell.replay_file, 0u);
    const std::vector<std::uint8_t> file = recording();
    ASSERT_GT(file.size(), v2::tail_size);
    const std::size_t tail = file.size() - v2::tail_size;
    // The cut block is left out of the tail: the count stays 2, the frames stay 200 and its index
    // entry stays zero, so readers never reach the partial bytes.
    EXPECT_EQ(file_word(file, tail + 8), 2u);
    EXPECT_EQ(file_word(file, tail + 12), 200u);
    EXPECT_EQ(file_word(file, tail + 16 + 2 * 8), 0u);
}

// A block of a network race's second can be stored longer than the tail: when it is cut short,
// the tail written over it still ends the file, where readers look for it.
TEST_F(Recording, ATailWrittenOverALongerShortBlockEndsTheFile) {
    ASSERT_TRUE(save_replay(cell, start).ok());
    // Noise has too few equal neighbours for packing to pay, so the block is stored plain at its
    // full size, as the check on after_first confirms. That makes it long enough to reach past the
    // tail later written over it.
    std::vector<std::uint8_t> noise(v2::block_image_size);
    std::uint32_t x = 7;
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    ASSERT_TRUE(write_block(cell, noise, 0).ok());
    const std::uint32_t after_first = cell.write_position;
    ASSERT_EQ(after_first - v2::head_size - cell.head.u32(v2::head::notes_length), v2::block_image_size);
    // The second block: the disk takes 50,000 of its bytes, then none; the tail fits over them.
    const fs::path writing = dir.path() / "savedata/replay/tmpreplay.tmp";
    int block_writes = 0;
    files::set_write_seam([&](files::FileId, std::span<const std::uint8_t> bytes) -> std::optional<std::size_t> {
        if (bytes.size() == v2::tail_size) return std::nullopt;
        if (++block_writes > 1) return 0;
        // A seam that returns a count replaces the real write, so it has to put the 50,000 bytes
        // into the file itself. Otherwise nothing would lie under the tail.
        std::ofstream(writing, std::ios::binary | std::ios::app).write(reinterpret_cast<const char*>(bytes.data()), 50000);
        return 50000;
    });
    ASSERT_TRUE(write_block(cell, noise, 0).ok());
    EXPECT_EQ(cell.replay_file, 0u);
    EXPECT_EQ(cell.recording_done, 1);
    const std::vector<std::uint8_t> file = recording();
    // The tail starts where the first block ended, over the partial second one. The file must also
    // be cut to that length, or the rest of the 50,000 bytes would follow the tail and its start
    // could not be found by counting back from the end.
    ASSERT_EQ(file.size(), after_first + v2::tail_size);
    const std::size_t tail = file.size() - v2::tail_size;
    EXPECT_EQ(std::string(file.begin() + tail, file.begin() + tail + 4), replay_format::index_magic);
    EXPECT_EQ(file_word(file, tail + 8), 1u);
    EXPECT_EQ(file_word(file, tail + 12), 100u);
}

// Word 2 of tail_head is the number of blocks written. Setting it to 5399 lets one more second
// fill the index, and that write also finishes the file with no call to finish_recording.
TEST_F(Recording, TheFiveThousandFourHundredthBlockClosesIt) {
    ASSERT_TRUE(save_replay(cell, start).ok());
    race_seconds(1);
    cell.tail_head[2] = v2::index_room - 1;  // as after 89 minutes and 59 seconds
    race_seconds(1);
    EXPECT_EQ(cell.replay_file, 0u);
    EXPECT_TRUE(recorded());
    EXPECT_EQ(file_word(recording(), recording().size() - v2::tail_size + 8), v2::index_room);
    // Later seconds are not written; a block past the index is refused.
    EXPECT_TRUE(write_second(cell, inputs).ok());
    // No file is open either at this point, yet the error is index_full: the index is checked
    // before the file. With the count back at zero, the same call reaches the second check and
    // gives no_file_open.
    const Status past = write_block(cell, std::vector<std::uint8_t>(16, 0), 0);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, index_full);
    cell.tail_head[2] = 0;
    const Status none = write_block(cell, std::vector<std::uint8_t>(16, 0), 0);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text, no_file_open);
}

// Cars take their names in order, and those past the last name become computers, numbered among
// themselves: car 2 is "Computer 1" when two players precede it. Each car keeps the model of its
// own place. A name ends at its first zero byte, so the six characters of the second give "Bob".
TEST_F(Recording, TheCarsListNamesPlayersAndComputers) {
    start.player_names = {"Ann", std::string("Bob\0xx", 6)};
    start.cars = 3;
    v2::CarsList cars = cars_list(start);
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[1], (v2::CarEntry{"Bob", 4, v2::other_local_player}));
    EXPECT_EQ(cars[2], (v2::CarEntry{"Computer 1", 5, v2::computer_car}));
    start.player_names.clear();
    EXPECT_EQ(cars_list(start)[0], (v2::CarEntry{"Computer 1", 3, v2::computer_car}));
    // In a network race the names come from network_names and player_names is not used. The local
    // player is the one at local_network_player, here car 1, so car 0 is remote, and a car past
    // the names gets the network kind of computer.
    start.networked = true;
    start.network_names = {"Ann", "Cy"};
    start.local_network_player = 1;
    cars = cars_list(start);
    EXPECT_EQ(cars[0].kind, v2::remote_player);
    EXPECT_EQ(cars[1], (v2::CarEntry{"Cy", 4, v2::first_local_player}));
    EXPECT_EQ(cars[2], (v2::CarEntry{"Computer 1", 5, v2::network_computer_car}));
}

// The notes a race's recording starts with carry the field of rivals when the driver table feeds
// it, and the league table a league race copied in; the stream written from them reads back whole.
TEST(RecordingNotes, TakeTheRacesRivalsAndItsLeagueTable) {
    Owners owners = owners::construct_owners();
    Session& session = *owners.session;
    physics::SplitRanking ranking;
    EXPECT_FALSE(recording_start(owners, ranking).rivals.has_value()) << "no driver table, no rivals";
    EXPECT_FALSE(recording_start(owners, ranking).league_present) << "not a league race";

    ranking.driver_table_on = true;
    // Each row follows from its number, so the last of the 90 can be worked out: row 89 gives
    // 1089, 89 % 7 = 5 and 50000 + 267 = 50267.
    for (std::uint32_t n = 0; n < physics::field_size; ++n) ranking.driver_table[n] = {1000 + n, n % 7, 50000 + 3 * n};
    owner_shared::settings::write(session)->set_u32(settings_cell::league, 1);
    {
        // The inner braces end this write access before recording_start reads the league table.
        auto league = session.race.league.write();
        for (std::size_t at = 0; at < league_cell::size; at += 4) league->set_u32(at, static_cast<std::uint32_t>(at * 5 + 1));
    }
    const RecordingStart start = recording_start(owners, ranking);
    ASSERT_TRUE(start.rivals.has_value());
    ASSERT_EQ(start.rivals->size(), 90u);
    EXPECT_EQ((*start.rivals)[89], (v2::Rival{1089, 89 % 7, 50267}));
    ASSERT_TRUE(start.league_present);
    EXPECT_EQ(file_word(std::vector<std::uint8_t>(start.league.begin(), start.league.end()), league_cell::rows + 4),
              (league_cell::rows + 4) * 5 + 1);

    v2::NotesSource source;
    source.cars = cars_list(start);
    source.rivals = start.rivals;
    source.league_present = true;
    source.league = start.league;
    // Writing the notes and reading them back shows that the optional parts, rivals and league
    // table, survive the stream unchanged and not merely that they were gathered.
    const auto back = v2::read_chunks(v2::write_replay_notes(source));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rivals, start.rivals);
    EXPECT_TRUE(back->league_present);
    EXPECT_EQ(back->league, start.league);
}

// One or two local players give 2 whatever else is set here; with three or four the split choice
// decides, and five are refused. A sound state of 1 turns the case that gave 14 into 0. Codes 14
// and 5 need the state area: without it the first falls back to 2 and the second to 0, while
// network player 1 keeps code 1.
TEST_F(Recording, LayoutCodes) {
    struct Case {
        bool networked;
        std::uint32_t player, players, choice, sound_state;
        bool state_area;
        int code;  // -1: refused
    };
    const Case cases[] = {
        {false, 0, 1, 0, 0, true, 2},  {false, 0, 2, 0, 0, true, 2},  {false, 0, 3, 2, 0, true, 14},
        {false, 0, 3, 5, 0, true, 13}, {false, 0, 4, 3, 0, true, 10}, {false, 0, 4, 2, 0, true, 14},
        {false, 0, 4, 2, 0, false, 2}, {false, 0, 5, 0, 0, true, -1}, {false, 0, 3, 2, 1, true, 0},
        {true, 1, 1, 0, 0, true, 1},   {true, 3, 1, 0, 0, true, 5},   {true, 3, 1, 0, 0, false, 0},
        {true, 1, 1, 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        SecondInputs in;
        in.networked = c.networked;
        in.local_player = c.player;
        in.local_players = c.players;
        in.split_choice = c.choice;
        const Result<std::uint8_t> code = layout_code(in, c.sound_state, c.state_area);
        if (c.code < 0) {
            ASSERT_FALSE(code.ok());
            EXPECT_EQ(code.error().text, no_layout_count);
        } else {
            ASSERT_TRUE(code.ok()) << c.players;
            EXPECT_EQ(*code, c.code) << c.networked << c.player << c.players << c.choice;
        }
    }
}

TEST_F(Recording, TheHeaderCarriesTheRacesSettingWords) {
    HeaderKind kind;
    kind.arcade_random = 11;
    kind.track = 4;
    kind.car_models = {1, 2, 3, 4};
    kind.game_over = {-1, -2};
    // The kind's words are put into the cell before the recording starts, and save_replay must
    // keep them while it adds its own, such as the sound state and the patch words.
    replay_header_kind(cell, kind);
    start.sound_state = 3;
    start.patch[0] = 1;
    start.patch[12] = 0x1234;
    ASSERT_TRUE(save_replay(cell, start).ok());
    const v2::ReplayHeader& h = cell.header;
    EXPECT_EQ(h.i32(1012), 11);
    EXPECT_EQ(h.i32(960), 4);
    EXPECT_EQ(h.i32(988), 4);
    EXPECT_EQ(h.i32(1020), -2);
    EXPECT_EQ(h.u32(992), 3u);
    EXPECT_EQ(h.u32(1024), 6u);
    // The patch words begin at 1028, four bytes each, so word 12 lies 48 bytes further on.
    EXPECT_EQ(h.u32(1028 + 48), 0x1234u);
    // The head's image holds the setting words first and the sealed part after them.
    EXPECT_EQ(cell.head.i32(48), 4);
    // The setting words fill 64 bytes from offset 48 of the head, so the header's first word comes
    // at 112. The header itself keeps its setting words near its end, at 960 and after, so the two
    // orders differ.
    EXPECT_EQ(cell.head.u32(48 + 64), h.u32(0));
}

// A missing local time is a panic and not an error result, so the test has to catch it; reaching
// the line after the call is itself a failure. The clock is shared by the program and this test
// has no fixture, so it puts the clock back itself.
TEST(RecordingTime, NoLocalTimeStopsTheProgram) {
    EXPECT_EQ(os::packed({2026, 3, 3, 14, 5, 0}), (2026u << 20) | (3u << 16) | (3u << 11) | (14u << 6) | 5u);
    os::set_local_clock([] { return std::optional<os::LocalTime>(); });
    try {
        (void)os::local_time();
        ADD_FAILURE() << "the time was given";
    } catch (const Panic& p) {
        EXPECT_NE(p.message().find("the system gave no local time"), std::string::npos) << p.message();
    }
    os::set_local_clock({});
}

}  // namespace
}  // namespace zelk::race::replay
