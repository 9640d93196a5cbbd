// The binary options file var\tov.dat: a 16-byte head ("Q7CI", 0, 0x00050004, the packed local
// time of writing), the 69 option pieces and the end mark "####", 46,698 bytes.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "zelk/core/options/model.hpp"

namespace zelk::options::old_file {

inline constexpr std::size_t head_size = 16;
inline constexpr std::size_t file_size = head_size + model::pieces_size + 4;  // 46,698
inline constexpr std::uint32_t version_word = 0x00050004;

// year × 2^20 + month × 2^16 + day × 2^11 + hour × 2^6 + minute, of a broken-down local time.
std::uint32_t packed_time(const std::tm& local);

// The file's image for a model and a packed time.
std::vector<std::uint8_t> image_of(const OptionsModel& model, std::uint32_t packed_local_time);

// A file's bytes judged in order: cut short, the wrong head, the wrong end mark, pieces that do
// not fit. A refusal gives its reason text; bytes after the end mark are ignored.
struct Refused {
    std::string reason;
};
std::variant<OptionsModel, Refused> judge(std::span<const std::uint8_t> bytes, OptionsModel start = model::default_options());

}  // namespace zelk::options::old_file
