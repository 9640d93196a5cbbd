// Any bytes as the settings text (a NUL added at its end, as the reader keeps it): the keys the
// game looks up found and their values and numbers read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings_text.hpp"
#include "settings/text_readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.push_back('\0');
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    for (const std::string_view key : {"name000", "language", "fullscreen", "x"}) {
        const auto at = zelk::settings::find_key(text, key);
        if (!at || !*at) continue;
        (void)zelk::settings::field_value(bytes, **at);
        (void)zelk::settings::read_number(text, **at);
    }
    // The readers take any position inside the text too.
    if (size != 0) {
        (void)zelk::settings::field_value(bytes, data[0] % text.size());
        (void)zelk::settings::read_number(text, data[0] % text.size());
    }
    return 0;
}
