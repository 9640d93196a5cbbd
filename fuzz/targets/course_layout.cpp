// Any bytes as a course file: the header's sections checked, then the records that follow sorted
// by cell, as the level load does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "zelk/core/race/course_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::race::course_file;
    std::array<std::uint8_t, header_size> header{};
    if (size != 0) std::memcpy(header.data(), data, std::min(size, header.size()));
    const auto layout = read_layout(header);
    if (!layout || size <= header_size) return 0;
    std::vector<std::uint8_t> buffer(data + header_size, data + size);
    const std::size_t records = std::min<std::size_t>(buffer.size(), layout->records_end - std::min<std::uint32_t>(layout->records_end, header_size));
    (void)sort_records_by_cell(std::span<std::uint8_t>(buffer).first(records));
    return 0;
}
