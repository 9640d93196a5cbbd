/*
 * Panics with the length, offset and image size of an access that ran past its image, the last two
 * in hex.
 */
#include "zelk/base/memory/image.hpp"

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk {

void image_fault(std::size_t image_size, std::size_t offset, std::size_t length) {
    panic(fmt::format("a field past its image: {} bytes at {} of a {}-byte image", length, hex(offset),
                      hex(image_size)));
}

}  // namespace zelk
