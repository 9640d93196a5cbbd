// Any bytes as an object file (.ro3) read into an object's shape: the first byte picks the
// selection's flags (keep every point, turn, centre), the next four its group mask and the four
// after them its height offset; the rest is the file. Read or refused, never a fault, and no
// point, face or vertex is taken from past the file's room.
#include <cstdint>
#include <cstring>
#include <span>

#include "zelk/core/scene/object_shape.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::scene;
    if (size < 9) return 0;
    ShapeSelect select;
    select.keep_all_points = data[0] & 1;
    select.turn = data[0] >> 1 & 1;
    const bool centre = data[0] >> 2 & 1;
    std::memcpy(&select.group_mask, data + 1, 4);
    std::memcpy(&select.y_offset, data + 5, 4);
    (void)read_object_shape(std::span<const std::uint8_t>(data + 9, size - 9), select, centre);
    return 0;
}
