// Synthetic driver names in a strings owner's driver-name block: the entry of a driver id (1445
// onwards) names the offset of its NUL-ended name in the same block.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "zelk/base/strings/owner.hpp"

namespace zelk::test {

inline void set_driver_name(strings::StringsOwner& strings, std::uint32_t id, std::uint32_t offset,
                            std::string_view name) {
    auto block = strings.driver_names.write();
    std::memcpy(block->data() + 4 * (id - strings::first_driver_id), &offset, 4);
    std::memcpy(block->data() + offset, name.data(), name.size());
    block->data()[offset + name.size()] = 0;
}

}  // namespace zelk::test
