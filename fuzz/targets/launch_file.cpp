// Any bytes as a launch file's text: its `name = value` lines read and the request they make
// judged, as the front end does with the file --launch names.
#include <cstdint>
#include <string_view>

#include "menu/launch/launch_request.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::menu::launch;
    const auto pairs = read_launch_file("fuzz.launch", std::string_view(reinterpret_cast<const char*>(data), size));
    if (pairs) (void)judge_launch(*pairs);
    return 0;
}
