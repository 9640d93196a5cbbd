/*
 * Writes and reads a replay's notes as a stream of chunks, each a tag, a length and data padded to
 * four bytes. Writing puts the cars and the block shape first, then the optional rivals and
 * league, then a closing text. Reading walks the chunks in any order and needs a good cars list
 * and a matching block shape. The remaining functions derive car bits, player positions and a
 * layout from the cars' kind words.
 */
#include "zelk/core/race/replay_v2/notes.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::race::replay_v2 {
namespace {

// Appends the word low byte first.
void put_word(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Copies the bytes because the position may not be aligned. The caller must already know that four
// bytes remain.
std::uint32_t notes_word(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

std::vector<std::uint8_t> cars_data(const CarsList& cars) {
    std::vector<std::uint8_t> data;
    put_word(data, static_cast<std::uint32_t>(cars.size()));
    for (const CarEntry& car : cars) {
        put_word(data, static_cast<std::uint32_t>(car.model));
        put_word(data, static_cast<std::uint32_t>(car.kind));
        // The name field is always 32 bytes: a shorter name is filled with zeros, a longer one is
        // cut, and one of exactly 32 has no closing zero. With two words before it and 8 zero
        // bytes after it, an entry takes 48 bytes.
        std::array<std::uint8_t, 32> name{};
        std::memcpy(name.data(), car.name.data(), std::min(car.name.size(), name.size()));
        data.insert(data.end(), name.begin(), name.end());
        data.insert(data.end(), 8, 0);
    }
    return data;
}

// The cars of a `CARS` chunk, or none when the count is above 8 or its entries are short.
std::optional<CarsList> read_cars(std::span<const std::uint8_t> data) {
    if (data.size() < 4) return std::nullopt;
    const std::uint32_t count = notes_word(data, 0);
    // Dividing the room by the entry size counts the whole entries present. Bytes left over after
    // the last one are accepted.
    if (count > most_cars || (data.size() - 4) / car_entry_size < count) return std::nullopt;
    CarsList cars;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::span<const std::uint8_t> entry = data.subspan(4 + n * car_entry_size, car_entry_size);
        CarEntry car;
        car.model = static_cast<std::int32_t>(notes_word(entry, 0));
        car.kind = static_cast<std::int32_t>(notes_word(entry, 4));
        const auto name = entry.subspan(8, 32);
        // Without a zero in the field, the name is all 32 bytes.
        const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
        car.name.assign(name.begin(), end);
        cars.push_back(std::move(car));
    }
    return cars;
}

// The word at byte 12 is not compared: the writer puts the flagged car bits there, and they vary
// with the cars. Data longer than 24 bytes still matches.
bool block_shape_matches(std::span<const std::uint8_t> data) {
    if (data.size() < 24) return false;
    return notes_word(data, 0) == block_image_size && notes_word(data, 4) == block_shape_word_1 &&
           notes_word(data, 8) == frames_per_block && notes_word(data, 16) == state_stream_room &&
           notes_word(data, 20) == index_room;
}

}  // namespace

// The length word leaves out the padding: 5 bytes of data are stored as length 5 and take up 8.
// Padding rounds the whole stream, so it must start at a multiple of four for the chunk itself to
// be aligned.
void push_chunk(std::vector<std::uint8_t>& stream, std::uint32_t tag, std::span<const std::uint8_t> data) {
    put_word(stream, tag);
    put_word(stream, static_cast<std::uint32_t>(data.size()));
    stream.insert(stream.end(), data.begin(), data.end());
    stream.resize((stream.size() + 3) / 4 * 4, 0);
}

std::vector<std::uint8_t> write_replay_notes(const NotesSource& source) {
    std::vector<std::uint8_t> stream;
    push_chunk(stream, cars_tag, cars_data(source.cars));
    std::vector<std::uint8_t> shape;
    // The order of these words is what block_shape_matches reads back by offset.
    for (std::uint32_t word : {block_image_size, block_shape_word_1, frames_per_block,
                               std::uint32_t{flagged_car_bits(source.cars)}, state_stream_room, index_room})
        put_word(shape, word);
    push_chunk(stream, blocks_tag, shape);
    // A list that is present but empty still writes a chunk, with count 0, so it reads back as
    // present.
    if (source.rivals) {
        std::vector<std::uint8_t> rivals;
        put_word(rivals, static_cast<std::uint32_t>(source.rivals->size()));
        for (const Rival& rival : *source.rivals)
            for (std::uint32_t word : rival) put_word(rivals, word);
        push_chunk(stream, rivals_tag, rivals);
    }
    if (source.league_present) push_chunk(stream, league_tag, source.league);
    push_chunk(stream, next_tag,
               std::span(reinterpret_cast<const std::uint8_t*>(next_text.data()), next_text.size()));
    return stream;
}

// Gives nothing when a length runs past the stream, the cars are malformed, or the cars or a
// matching block shape are absent at the end. Unknown tags are skipped, as is a league chunk of
// the wrong length. When a tag comes twice, the later chunk replaces the earlier result.
std::optional<NotesSource> read_chunks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8) return std::nullopt;
    NotesSource notes;
    bool cars_read = false;
    std::size_t at = 0;
    // The position never exceeds the size here, so the subtraction cannot wrap; the break at the
    // end of the loop keeps that true.
    while (bytes.size() - at >= 8) {
        const std::uint32_t tag = notes_word(bytes, at);
        const std::uint32_t length = notes_word(bytes, at + 4);
        if (length > bytes.size() - at - 8) return std::nullopt;
        const std::span<const std::uint8_t> data = bytes.subspan(at + 8, length);
        if (tag == blocks_tag) {
            // A mismatch does not end the walk, since the verdict is taken after the last chunk.
            notes.block_shape_valid = block_shape_matches(data);
        } else if (tag == cars_tag) {
            std::optional<CarsList> cars = read_cars(data);
            if (!cars) return std::nullopt;
            notes.cars = std::move(*cars);
            cars_read = true;
        } else if (tag == rivals_tag) {
            // Bad rivals do not fail the whole read; they only leave the notes without rivals,
            // dropping any read earlier.
            notes.rivals.reset();
            // Data too short to hold a count gets one above the limit, so the test below turns it
            // away.
            const std::uint32_t count = data.size() >= 4 ? notes_word(data, 0) : most_rivals + 1;
            if (count <= most_rivals && data.size() >= 4 + 12 * std::size_t{count}) {
                std::vector<Rival> rivals(count);
                for (std::uint32_t n = 0; n < count; ++n)
                    for (std::size_t w = 0; w < 3; ++w) rivals[n][w] = notes_word(data, 4 + 12 * n + 4 * w);
                notes.rivals = std::move(rivals);
            }
        } else if (tag == league_tag && length == league_size) {
            std::copy(data.begin(), data.end(), notes.league.begin());
            notes.league_present = true;
        }
        // The next chunk starts at the padded end, which may lie past the stream: the walk ends.
        at += 8 + (std::size_t{length} + 3) / 4 * 4;
        if (at > bytes.size()) break;
    }
    if (!cars_read || !notes.block_shape_valid) return std::nullopt;
    return notes;
}

// Car i sets bit i when its kind has the value 8 in it, so cars 0 and 2 give 5. A ninth car would
// share bit 0.
std::uint8_t flagged_car_bits(const CarsList& cars) {
    std::uint8_t bits = 0;
    for (std::size_t i = 0; i < cars.size(); ++i)
        if ((cars[i].kind & 8) != 0) bits |= static_cast<std::uint8_t>(1u << (i % 8));
    return bits;
}

// Lists the positions of cars whose kind is odd, in rising order.
std::vector<std::uint32_t> player_entries(const CarsList& cars) {
    std::vector<std::uint32_t> players;
    for (std::size_t i = 0; i < cars.size() && players.size() < most_cars; ++i)
        if ((cars[i].kind & 1) != 0) players.push_back(static_cast<std::uint32_t>(i));
    return players;
}

// Unless some car is flagged, the result is the empty default. Otherwise the mask marks the odd
// kinds, flagged or not: kinds 9, 0 and 1 give a mask of 5.
NetworkMask network_player_mask(const CarsList& cars) {
    if (flagged_car_bits(cars) == 0) return {};
    NetworkMask result{true, 0};
    for (std::size_t i = 0; i < cars.size(); ++i)
        if ((cars[i].kind & 1) != 0) result.mask |= static_cast<std::uint8_t>(1u << (i % 8));
    return result;
}

std::uint8_t player_layout(const CarsList& cars, std::uint32_t request, const LayoutChooser& chooser) {
    const std::vector<std::uint32_t> players = player_entries(cars);
    const auto count = static_cast<std::uint32_t>(players.size());
    const std::uint8_t kind = chooser(count, request);
    // Only layout 2 has a further condition; the chooser's other answers pass through.
    if (kind != 2) return kind;
    // Layout 2 needs three or more players sitting at positions 0, 1, 2 and so on without a gap.
    // Players at 0, 1 and 3 give 255 instead.
    bool in_order = count >= 3 && count <= most_cars;
    for (std::uint32_t n = 0; n < count && in_order; ++n) in_order = players[n] == n;
    return in_order ? kind : 255;
}

}  // namespace zelk::race::replay_v2
