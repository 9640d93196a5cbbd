/*
 * Builds a RIFF WAVE file in memory around sample bytes the caller has already encoded. The body
 * is put together first, from an optional extra chunk, the format chunk and the data, because the
 * RIFF header in front needs its length. The shape decides which format layout is written and can
 * state a data size other than the real one, while the sample bytes themselves are copied
 * unchanged.
 */
#include "zelk/demo/files/wav_files.hpp"

#include <cstring>
#include <string_view>

namespace zelk::test {
namespace {

void put(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}
template <typename T>
void put_le(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof(T)];
    // Copies the value as the host holds it, which is the little-endian order WAV needs on a
    // little-endian machine. Callers name the type outright, so that each field gets its exact
    // width.
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

}  // namespace

std::vector<std::uint8_t> wav_file(const std::vector<std::uint8_t>& data, const WavShape& shape) {
    std::vector<std::uint8_t> body;
    put(body, "WAVE");
    if (shape.chunk_before_format) {
        put(body, "LIST");
        // Six bytes is an even length, so the next chunk follows without the padding byte that
        // RIFF puts after an odd one.
        put_le<std::uint32_t>(body, 6);
        put(body, "abcdef");
    }
    put(body, "fmt ");
    // Bytes in one frame of all channels: 2 channels of 16 bits give 4, and at 22,050 frames a
    // second the byte rate below is 88,200.
    const std::uint16_t block = static_cast<std::uint16_t>(shape.channels * shape.bits / 8);
    if (shape.short_format) {
        put_le<std::uint32_t>(body, 12);
        put_le<std::uint16_t>(body, shape.format_tag);
        put_le<std::uint16_t>(body, shape.channels);
        // This layout has only 16 bits for the rate, so 65,535 is the highest it can hold.
        put_le<std::uint16_t>(body, static_cast<std::uint16_t>(shape.rate));
        put_le<std::uint16_t>(body, 0);
        put_le<std::uint16_t>(body, block);
        put_le<std::uint16_t>(body, shape.bits);
    } else {
        put_le<std::uint32_t>(body, 16);
        put_le<std::uint16_t>(body, shape.format_tag);
        put_le<std::uint16_t>(body, shape.channels);
        put_le<std::uint32_t>(body, shape.rate);
        put_le<std::uint32_t>(body, shape.rate * block);
        put_le<std::uint16_t>(body, block);
        put_le<std::uint16_t>(body, shape.bits);
    }
    put(body, "data");
    put_le<std::uint32_t>(body, shape.data_size.value_or(static_cast<std::uint32_t>(data.size())));
    body.insert(body.end(), data.begin(), data.end());
    std::vector<std::uint8_t> file;
    put(file, "RIFF");
    // The size counts "WAVE" and the chunks but not the 8 bytes of tag and size before them: 36
    // plus the data for a plain file with the 16-byte format.
    put_le<std::uint32_t>(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> constant16(std::int16_t value, std::size_t frames, std::size_t channels) {
    return pcm16(std::vector<std::int16_t>(frames * channels, value));
}

}  // namespace zelk::test
