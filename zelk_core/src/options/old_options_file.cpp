/*
 * Builds and checks the old binary options file: a 16-byte head, the model's pieces end to end,
 * and a four-byte end mark. image_of writes these in order, and judge takes them apart using the
 * same table of piece sizes. A file that does not pass gives a reason in words, not a partly
 * filled model.
 */
#include "zelk/core/options/old_options_file.hpp"

#include <cstring>

#include "zelk/core/saves/kept.hpp"

namespace zelk::options::old_file {

namespace {

constexpr std::uint8_t magic[4] = {'Q', '7', 'C', 'I'};
constexpr std::uint8_t end_mark[4] = {'#', '#', '#', '#'};

void append_word(std::vector<std::uint8_t>& out, std::uint32_t word) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

// The minute takes the low 6 bits, the hour starts at bit 6, the day at 11, the month at 16 and
// the year at 20. An hour of 14 and a minute of 30 give 14 * 64 + 30 = 926. Seconds are dropped.
std::uint32_t packed_time(const std::tm& local) {
    const auto year = static_cast<std::uint32_t>(local.tm_year + 1900);
    const auto month = static_cast<std::uint32_t>(local.tm_mon + 1);
    return (year << 20) + (month << 16) + (static_cast<std::uint32_t>(local.tm_mday) << 11) +
           (static_cast<std::uint32_t>(local.tm_hour) << 6) + static_cast<std::uint32_t>(local.tm_min);
}

std::vector<std::uint8_t> image_of(const OptionsModel& model, std::uint32_t packed_local_time) {
    std::vector<std::uint8_t> out;
    out.reserve(file_size);
    out.insert(out.end(), magic, magic + 4);
    // Fills bytes 4 to 7, which puts the version at byte 8, where judge looks for it, and the time
    // at byte 12.
    append_word(out, 0);
    append_word(out, version_word);
    append_word(out, packed_local_time);
    model::append_pieces(model, out);
    out.insert(out.end(), end_mark, end_mark + 4);
    return out;
}

// `start` supplies whatever the file has no piece for, such as the controller devices and the
// profiles.
std::variant<OptionsModel, Refused> judge(std::span<const std::uint8_t> bytes, OptionsModel start) {
    const auto sizes = model::piece_sizes();
    // The block reader cuts the pieces and finds the end mark; the head is this file's own.
    const auto block = kept::read_options_block(bytes, sizes);
    // Comes before the head is looked at, so a file that is too short is turned away first.
    if (!block) return Refused{"the file is cut short"};
    std::uint32_t version = 0;
    std::memcpy(&version, bytes.data() + 8, 4);
    if (std::memcmp(bytes.data(), magic, 4) != 0 || version != version_word) {
        return Refused{"the file does not begin as a file of its kind does"};
    }
    if (!block->end_mark) return Refused{"the file does not end as it should (out of date?)"};
    std::vector<std::span<const std::uint8_t>> slices;
    // The slices point into `bytes` and copy nothing, so they are good only as long as the
    // caller's buffer.
    for (const kept::PiecePlace& piece : block->pieces) slices.push_back(bytes.subspan(piece.start, piece.length));
    if (!model::read_old_options(start, slices)) return Refused{"the options' pieces do not fit the model"};
    return start;
}

}  // namespace zelk::options::old_file
