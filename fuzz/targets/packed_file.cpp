// Any bytes as a packed data file, unpacked in place in a buffer of a few times its size:
// refused or unpacked, never a read or write outside the buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zelk/core/files/packed.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t buffer_size = std::max<std::size_t>(64, (size * 4 + 3) / 4 * 4);
    std::vector<std::uint8_t> buffer(buffer_size);
    if (size != 0) std::memcpy(buffer.data(), data, size);
    (void)zelk::files::packed::unpack_packed_file(buffer, static_cast<std::uint32_t>(size));
    return 0;
}
