/*
 * Packs the states of up to eight cars over up to 100 steps into a byte stream, and reads them
 * back. After a leading step count, the stream holds one varint for each state word of each
 * flagged car: the error between the word and a guess made from the steps before. Writer and
 * reader keep the same running history, so both need the same flagged and start, and a change to
 * the guess or the word order must be made in both. The rounding in stream_form is not undone on
 * reading.
 */
#include "zelk/core/race/replay_v2/state_stream.hpp"

#include <cstring>

namespace zelk::race::replay_v2 {
namespace {

std::uint32_t word_of(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// The low seven bits go first, with 0x80 set on each byte but the last: 300 becomes 0xAC 0x02.
void put_varint(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Folds the sign into bit 0 so that small errors in either direction stay short: 1 becomes 2, -1
// becomes 1, and -64 to 63 fit in one varint byte.
std::uint32_t zig_zag(std::uint32_t error) {
    const auto x = static_cast<std::int32_t>(error);
    return (error << 1) ^ static_cast<std::uint32_t>(x >> 31);
}

}  // namespace

// An entry's index is the word number that divided_word and predicted_twice test, and also its
// place in the stream, so moving an entry changes the format.
const std::array<std::uint16_t, state_words> state_word_offsets = {
    308, 312, 316, 180, 184, 188, 192, 196, 200, 204, 208, 212, 216, 220, 224, 228, 232, 236, 240, 408,
    412, 416, 420, 424, 428, 452, 468, 472, 484, 504, 508, 648, 652, 656, 660, 1612, 1616, 388, 392, 396};

bool divided_word(std::size_t word) {
    return !(word <= 2 || word == 26 || word == 28 || word == 29 || word == 30 || word == 35 || word == 36);
}

bool predicted_twice(std::size_t word) {
    return word <= 2 || word == 29 || word == 30;
}

CarStateWords car_state_words(std::span<const std::uint8_t, staging_record_size> record) {
    CarStateWords words{};
    for (std::size_t i = 0; i < state_words; ++i) words[i] = word_of(record.data() + state_word_offsets[i]);
    return words;
}

// Divided words are rounded to the nearest multiple of 1024 and kept in 22 bits: 1536 becomes 2,
// which full_form turns into 2048.
CarStateWords stream_form(const CarStateWords& words) {
    CarStateWords form = words;
    for (std::size_t i = 0; i < state_words; ++i)
        if (divided_word(i)) form[i] = (words[i] + 512) >> 10;
    return form;
}

std::vector<std::uint8_t> write_state_stream(std::uint8_t flagged, const std::array<CarStateWords, 8>& start,
                                             std::span<const std::array<std::uint8_t, state_record_size>> steps) {
    std::vector<std::uint8_t> stream{0};
    // With both histories equal to start, the doubled guess for the first step is start itself.
    std::array<CarStateWords, 8> previous = start, before = start;
    std::uint8_t written = 0;
    for (const auto& step : steps) {
        if (written == 100) break;
        // The frame is built apart from the stream, so a step that would pass stream_room is left
        // out whole.
        std::vector<std::uint8_t> frame;
        std::array<CarStateWords, 8> next = previous;
        for (std::size_t car = 0; car < 8; ++car) {
            if ((flagged & (1u << car)) == 0) continue;
            const std::uint8_t* slot = step.data() + car * state_slot_size;
            // A flagged car whose slot begins with 0 keeps its previous words but still gets its
            // varints, because the reader expects them for each flagged car and marks it present.
            if (word_of(slot) != 0) {
                CarStateWords full{};
                for (std::size_t i = 0; i < state_words; ++i) full[i] = word_of(slot + 4 + 4 * i);
                next[car] = stream_form(full);
            }
            for (std::size_t i = 0; i < state_words; ++i) {
                // A word that went from 100 to 110 is guessed as 120 when predicted twice, so an
                // actual 121 costs only the error 1.
                const std::uint32_t guess =
                    predicted_twice(i) ? 2 * previous[car][i] - before[car][i] : previous[car][i];
                put_varint(frame, zig_zag(next[car][i] - guess));
            }
        }
        if (stream.size() + frame.size() > stream_room) break;
        stream.insert(stream.end(), frame.begin(), frame.end());
        before = previous;
        previous = next;
        ++written;
    }
    stream[0] = written;
    return stream;
}

CarStateWords full_form(const CarStateWords& stream_words) {
    CarStateWords full = stream_words;
    for (std::size_t i = 0; i < state_words; ++i) {
        if (!divided_word(i)) continue;
        full[i] = (i == 3 ? stream_words[i] & 0x3FFFFF : stream_words[i]) << 10;
    }
    return full;
}

StreamRead read_state_stream(std::uint8_t flagged, const std::array<CarStateWords, 8>& start,
                             std::span<const std::uint8_t> stream) {
    StreamRead read;
    if (stream.empty()) return read;
    const std::uint32_t steps = stream[0];
    if (steps > 100) {
        read.damage = StreamDamage{steps, 100};
        return read;
    }
    std::size_t at = 1;
    // A varint of at most five bytes, lowest group first.
    const auto next_varint = [&]() -> std::optional<std::uint32_t> {
        std::uint32_t value = 0;
        // The fifth byte adds just its low four bits, as the others fall off the top. If it still
        // has 0x80 set, the varint is refused.
        for (std::uint32_t n = 0; n < 5; ++n) {
            if (at >= stream.size()) return std::nullopt;
            const std::uint8_t byte = stream[at++];
            value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * n);
            if ((byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    };
    std::array<CarStateWords, 8> previous = start, before = start;
    for (std::uint32_t step = 0; step < steps; ++step) {
        StateRecord record{};
        std::array<CarStateWords, 8> next = previous;
        for (std::size_t car = 0; car < 8; ++car) {
            if ((flagged & (1u << car)) == 0) continue;
            for (std::size_t i = 0; i < state_words; ++i) {
                const std::optional<std::uint32_t> u = next_varint();
                // A stream that breaks off gives no records at all, not even the steps already
                // read, only the place where reading stopped and the stream's size.
                if (!u) {
                    read.records.clear();
                    read.damage = StreamDamage{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(stream.size())};
                    return read;
                }
                const std::uint32_t error = (*u >> 1) ^ (0u - (*u & 1));
                const std::uint32_t guess =
                    predicted_twice(i) ? 2 * previous[car][i] - before[car][i] : previous[car][i];
                next[car][i] = guess + error;
            }
            std::uint8_t* slot = record.data() + car * state_slot_size;
            const std::uint32_t present = 1;
            std::memcpy(slot, &present, 4);
            const CarStateWords full = full_form(next[car]);
            std::memcpy(slot + 4, full.data(), state_words * 4);
        }
        read.records.push_back(record);
        before = previous;
        previous = next;
    }
    return read;
}

}  // namespace zelk::race::replay_v2
