// Any bytes as the settings text (a NUL added at its end, as the reader keeps it): the keys the
// game looks up found and their values and numbers read.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.push_back('\0');
    for (const std::string_view key : {"name000", "language", "fullscreen", "x"}) {
        const auto at = zelk::settings::find_key(text, key);
        if (!at || !*at) continue;
        (void)zelk::settings::read_value(text, **at);
        (void)zelk::settings::read_number(text, **at);
    }
    // The readers take any position inside the text too.
    if (size != 0) {
        (void)zelk::settings::read_value(text, data[0] % text.size());
        (void)zelk::settings::read_number(text, data[0] % text.size());
    }
    return 0;
}
