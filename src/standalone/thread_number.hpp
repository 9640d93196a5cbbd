// The number of the calling thread in reports. A worker is given its number by its start record;
// any other thread takes the next number of a process-wide counter (from 1) on its first use.
#pragma once

#include <cstdint>

namespace zelk::fatal {

std::uint32_t thread_number();
void set_thread_number(std::uint32_t number);
// The next number of the process-wide counter.
std::uint32_t next_thread_number();

}  // namespace zelk::fatal
