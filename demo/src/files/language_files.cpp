/*
 * Makes small text and binary inputs in memory: a language source with one numbered line for each
 * message, and a 48-byte locale record that is zero but for its tag and two given bytes.
 */
#include "zelk/demo/files/language_files.hpp"

namespace zelk::test {

std::string numbered_message(std::uint32_t k) {
    return "Text " + std::to_string(k);
}

std::string lexicon_source(std::uint32_t count, MessageOf message) {
    std::string text = "; generated language\n";
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::string body = message(k);
        // An empty message is written as {}, so key 3 gives "T3 {}" and not a bare key.
        text += "T" + std::to_string(k) + " " + (body.empty() ? "{}" : body) + "\n";
    }
    return text;
}

std::string locale_file(std::uint8_t number, std::uint8_t value) {
    std::string bytes(48, '\0');
    bytes.replace(0, 4, "LOCL");
    bytes[8] = static_cast<char>(number);
    bytes[15] = static_cast<char>(value);
    return bytes;
}

}  // namespace zelk::test
