#include "run_entry/run_platform.hpp"

#include "stand_ins/fatal_path.hpp"

namespace zelk {

void run_platform(std::string, std::uint32_t) { standalone::end_with_text("start came to its end", 0); }

}  // namespace zelk
