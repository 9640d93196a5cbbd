// Small synthetic WAV files for the sound tests: a RIFF/WAVE file with a "fmt " chunk and a
// "data" chunk around given sample bytes, with the shapes the reader must cope with.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zelk::test {

struct WavShape {
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;
    std::uint32_t rate = 22050;
    std::uint16_t format_tag = 1;            // 1: PCM
    bool short_format = false;               // a 12-byte "fmt " chunk: 16-bit rate at +12, bits at +18
    bool chunk_before_format = false;        // a "LIST" chunk of 6 bytes before "fmt "
    std::optional<std::uint32_t> data_size{};  // what the "data" chunk claims (default: its bytes)
};

std::vector<std::uint8_t> wav_file(const std::vector<std::uint8_t>& data, const WavShape& shape = {});
// 16-bit samples as little-endian bytes.
std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples);
// n frames of one 16-bit value on every channel.
std::vector<std::uint8_t> constant16(std::int16_t value, std::size_t frames, std::size_t channels = 1);

}  // namespace zelk::test
