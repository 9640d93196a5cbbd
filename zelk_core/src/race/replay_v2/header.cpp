/*
 * Converts a replay header record to and from a 1024-byte image that holds parts of it in another
 * order. Both directions walk the same table of runs, so a change to the table alters them
 * together.
 */
#include "zelk/core/race/replay_v2/header.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::race::replay_v2 {
namespace {

// Image words [first, first + count) hold the record bytes from `record_at`.
struct ImageRun {
    std::size_t first_word, count, record_at;
};
// The runs follow each other without gaps in the image, and unpacking relies on their rising order
// to stop early.
constexpr ImageRun image_runs[] = {
    {0, 16, header::track}, {16, 64, 0}, {80, 1, header::patch_marker}, {81, 13, header::patch_words}, {94, 162, 296},
};
static_assert(94 + 162 == 256 && 296 + 162 * 4 == 944);

}  // namespace

// Stores the value low byte first. A write that would cross the sealed end is refused before any
// byte changes.
Status put_sealed(ReplayHeader& record, std::size_t offset, std::uint32_t value, std::size_t width) {
    if (offset + width > header::sealed_size) return Error::bad_input(std::string(past_sealed_header));
    for (std::size_t n = 0; n < width; ++n) record.set_u8(offset + n, static_cast<std::uint8_t>(value >> (8 * n)));
    return ok();
}

Image<1024> header_image(const ReplayHeader& record) {
    Image<1024> image;
    for (const ImageRun& run : image_runs)
        std::memcpy(image.bytes_mut(run.first_word * 4, run.count * 4).data(),
                    record.bytes(run.record_at, run.count * 4).data(), run.count * 4);
    return image;
}

void unpack_header_image(std::span<const std::uint8_t> image, ReplayHeader& record) {
    // Only whole words count. An image of 1000 bytes has 250, so the last run copies 156 of its
    // 162 words and the rest of the record keeps its old bytes.
    const std::size_t words = std::min<std::size_t>(image.size(), 1024) / 4;
    for (const ImageRun& run : image_runs) {
        if (run.first_word >= words) break;
        const std::size_t count = std::min(run.count, words - run.first_word);
        std::memcpy(record.bytes_mut(run.record_at, count * 4).data(), image.data() + run.first_word * 4, count * 4);
    }
}

}  // namespace zelk::race::replay_v2
