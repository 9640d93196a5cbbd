/*
 * Checks the chunked notes stream of a replay: write_replay_notes turns a NotesSource into tagged
 * chunks, and read_chunks judges them and rebuilds the source. The tests write a full stream,
 * locate its chunks with chunks_of, then damage or cut it at those places to see what reading
 * still accepts. Cars and block shape are both required, while a bad rivals or league chunk is
 * only left out. The last tests cover the helpers that pick players, network cars and a screen
 * layout from a car list.
 */
#include "zelk/core/race/replay_v2/notes.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace zelk::race::replay_v2 {
namespace {

// Copying the bytes avoids reading a byte buffer through a word pointer; the word comes out in the
// machine's own byte order.
std::uint32_t notes_word_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

void put_notes_word(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t word) {
    std::memcpy(bytes.data() + at, &word, 4);
}

// The chunks of a stream: tag, length and where the data starts.
struct ChunkAt {
    std::uint32_t tag, length;
    std::size_t data;
};
std::vector<ChunkAt> chunks_of(const std::vector<std::uint8_t>& stream) {
    std::vector<ChunkAt> chunks;
    // A chunk needs its 8-byte head to count; fewer trailing bytes end the walk.
    for (std::size_t at = 0; at + 8 <= stream.size();) {
        const std::uint32_t length = notes_word_at(stream, at + 4);
        chunks.push_back({notes_word_at(stream, at), length, at + 8});
        // The stored length leaves out the padding, so the step rounds it up to four: 113 becomes
        // 116. The length is not checked against the stream's end, so this walk suits streams the
        // writer made.
        at += 8 + (length + 3) / 4 * 4;
    }
    return chunks;
}

NotesSource full_source() {
    NotesSource source;
    // The three cars cover a local player, a remote player and a network computer car; the
    // 32-character name fills its field to the last byte.
    source.cars = {{"Ann", 3, first_local_player}, {std::string(32, 'x'), 7, remote_player},
                   {"Computer 1", 12, network_computer_car}};
    source.rivals = std::vector<Rival>{{1, 2, 3}, {4, 5, 6}};
    source.league_present = true;
    for (std::size_t n = 0; n < league_size; ++n) source.league[n] = static_cast<std::uint8_t>(n);
    return source;
}

TEST(ReplayNotes, AreWrittenInTheirOrderEachChunkPaddedToFour) {
    const std::vector<std::uint8_t> stream = write_replay_notes(full_source());
    const std::vector<ChunkAt> chunks = chunks_of(stream);
    ASSERT_EQ(chunks.size(), 5u);
    const std::uint32_t tags[] = {cars_tag, blocks_tag, rivals_tag, league_tag, next_tag};
    for (std::size_t n = 0; n < 5; ++n) EXPECT_EQ(chunks[n].tag, tags[n]) << n;
    EXPECT_EQ(std::memcmp(stream.data(), "CARS", 4), 0);
    // A count word comes first, then 48 bytes a car. The second car's name therefore ends at data
    // + 4 + 48 + 8 + 31, the byte checked at the end of this test.
    EXPECT_EQ(chunks[0].length, 4u + 3 * 48);
    EXPECT_EQ(chunks[1].length, 24u);
    // This is word 3 of the chunk, with one bit for each car by its index.
    EXPECT_EQ(notes_word_at(stream, chunks[1].data + 12), 0b110u);  // cars 1 and 2 go over the network
    EXPECT_EQ(chunks[2].length, 4u + 2 * 12);
    EXPECT_EQ(chunks[3].length, 680u);
    // The length is the text's own 113 bytes, though the chunk takes up 116.
    EXPECT_EQ(chunks[4].length, 113u);
    EXPECT_EQ(std::string(stream.begin() + chunks[4].data, stream.begin() + chunks[4].data + 113), next_text);
    EXPECT_EQ(stream.size() % 4, 0u);
    EXPECT_EQ(stream.size(), chunks[4].data + 116);
    // The 32-byte name has no NUL in its entry.
    EXPECT_EQ(stream[chunks[0].data + 4 + 48 + 8 + 31], 'x');
}

TEST(ReplayNotes, ReadBackWhatWasWritten) {
    NotesSource source = full_source();
    const std::optional<NotesSource> read = read_chunks(write_replay_notes(source));
    ASSERT_TRUE(read);
    // Reading sets this flag on its result when the block shape is accepted, while full_source
    // leaves it alone, so it is set here before the two are compared.
    source.block_shape_valid = true;
    EXPECT_EQ(*read, source);
    EXPECT_EQ(read->cars[1].name.size(), 32u);
}

TEST(ReplayNotes, ReadingJudgesEachChunk) {
    // Each case changes the written stream of cars, block shape, rivals and league.
    struct Case {
        // The three flags are what is expected after the change: whether the stream is read at
        // all, then whether its rivals and its league survive.
        const char* name;
        std::function<void(std::vector<std::uint8_t>&, const std::vector<ChunkAt>&)> change;
        bool read;
        bool rivals;
        bool league;
    };
    // In the lambdas, c[0] to c[4] are cars, block shape, rivals, league and the closing text;
    // data - 8 is a chunk's tag and data - 4 its length. A wrong cars count or a length past the
    // end loses the whole read, even when that length belongs to the last chunk. A wrong rivals
    // count loses the rivals alone, and the league after them is still read.
    const Case cases[] = {
        {"as written", [](auto&, auto&) {}, true, true, true},
        {"block shape word 1 of 5", [](auto& s, auto& c) { put_notes_word(s, c[1].data + 4, 5); }, false, false, false},
        {"block shape word 3 is not checked", [](auto& s, auto& c) { put_notes_word(s, c[1].data + 12, 0xFF); }, true,
         true, true},
        {"a cars count of 9", [](auto& s, auto& c) { put_notes_word(s, c[0].data, 9); }, false, false, false},
        {"a cars count past its entries", [](auto& s, auto& c) { put_notes_word(s, c[0].data, 4); }, false, false,
         false},
        {"a rivals count of 91", [](auto& s, auto& c) { put_notes_word(s, c[2].data, 91); }, true, false, true},
        {"rivals short of their count", [](auto& s, auto& c) { put_notes_word(s, c[2].data, 3); }, true, false, true},
        {"a chunk past the end", [](auto& s, auto& c) { put_notes_word(s, c[4].data - 4, 4000); }, false, false,
         false},
        {"an unknown tag is skipped", [](auto& s, auto& c) { put_notes_word(s, c[4].data - 8, tag_of("ABCD")); }, true,
         true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream = write_replay_notes(full_source());
        // The places are taken before the change is made, so they are those of the undamaged
        // stream.
        c.change(stream, chunks_of(stream));
        const std::optional<NotesSource> read = read_chunks(stream);
        ASSERT_EQ(read.has_value(), c.read) << c.name;
        if (!read) continue;
        EXPECT_EQ(read->rivals.has_value(), c.rivals) << c.name;
        EXPECT_EQ(read->league_present, c.league) << c.name;
    }
}

TEST(ReplayNotes, ALeagueOfAnotherLengthIsSkipped) {
    NotesSource source;
    source.cars = {{"Ann", 3, first_local_player}};
    std::vector<std::uint8_t> stream = write_replay_notes(source);
    // A league is 680 bytes long; 684 keeps the stream well formed, so the length alone is what
    // rules it out.
    push_chunk(stream, league_tag, std::vector<std::uint8_t>(684, 1));
    const std::optional<NotesSource> read = read_chunks(stream);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->league_present);
}

TEST(ReplayNotes, CarsAndBlockShapeAloneAreEnoughAndEitherAloneIsNot) {
    NotesSource source;
    source.cars = {{"Ann", 3, first_local_player}};
    std::vector<std::uint8_t> stream = write_replay_notes(source);
    const std::vector<ChunkAt> chunks = chunks_of(stream);
    // Each cut falls at data - 8, where a chunk's head begins, so whole chunks are kept.
    const std::vector<std::uint8_t> two(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(chunks[2].data - 8));
    const std::optional<NotesSource> read = read_chunks(two);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cars, source.cars);
    EXPECT_FALSE(read->rivals);
    const std::vector<std::uint8_t> cars_only(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(chunks[1].data - 8));
    EXPECT_FALSE(read_chunks(cars_only));
    const std::vector<std::uint8_t> shape_only(two.begin() + static_cast<std::ptrdiff_t>(chunks[1].data - 8), two.end());
    EXPECT_FALSE(read_chunks(shape_only));
    // Seven bytes are too few for even one chunk head.
    EXPECT_FALSE(read_chunks(std::vector<std::uint8_t>(7, 0)));
}

TEST(ReplayNotes, PlayerCarsAndTheNetworkMask) {
    const CarsList local = {{"A", 0, first_local_player}, {"B", 0, other_local_player}, {"C", 0, computer_car}};
    EXPECT_EQ(player_entries(local), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(network_player_mask(local), NetworkMask{});
    // Two different sets come from this list. The mask marks the players, cars 0 and 2, giving
    // 0b101, while the flagged bits mark the cars that come over the network, 0 and 1, giving
    // 0b011.
    const CarsList network = {{"A", 0, remote_player}, {"B", 0, network_computer_car}, {"C", 0, first_local_player}};
    EXPECT_EQ(player_entries(network), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(network_player_mask(network), (NetworkMask{true, 0b101}));
    EXPECT_EQ(flagged_car_bits(network), 0b011);
}

TEST(ReplayNotes, AGroupLayoutStandsOnlyForThePlayersCarsInOrder) {
    std::vector<std::uint32_t> asked;
    // This chooser notes what it was asked and gives layout 2 from three players up, so the test
    // sees both the count passed on and the answer used.
    const LayoutChooser group = [&asked](std::uint32_t players, std::uint32_t request) -> std::uint8_t {
        asked = {players, request};
        return players >= 3 ? 2 : 0;
    };
    const CarEntry player{"P", 0, other_local_player}, computer{"C", 0, computer_car};
    EXPECT_EQ(player_layout({player, player, player, computer}, 7, group), 2);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{3, 7}));
    // There are three players again, but a computer car stands among them, so the answer is 255
    // and not the chooser's 2.
    EXPECT_EQ(player_layout({player, computer, player, player}, 7, group), 255);
    EXPECT_EQ(player_layout({player, player}, 7, group), 0);
    EXPECT_EQ(player_layout(CarsList(8, player), 1, group), 2);
}

}  // namespace
}  // namespace zelk::race::replay_v2
