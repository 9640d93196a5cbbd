#include "zelk/core/toml/document.hpp"

#include <sstream>

namespace zelk::toml_doc {

Result<Value> parse(std::string_view text, std::string_view name) {
    std::istringstream stream{std::string(text)};
    try {
        return toml::parse<toml::discard_comments, tsl::ordered_map, std::vector>(stream, std::string(name));
    } catch (const std::exception& failure) {
        return Error::bad_input(failure.what());
    }
}

Result<Value, ParseFailure> parse_with_place(std::string_view text, std::string_view name) {
    std::istringstream stream{std::string(text)};
    try {
        return toml::parse<toml::discard_comments, tsl::ordered_map, std::vector>(stream, std::string(name));
    } catch (const toml::exception& failure) {
        std::string message = failure.what();
        message = message.substr(0, message.find('\n'));
        if (message.rfind("[error] ", 0) == 0) message.erase(0, 8);
        return ParseFailure{message, failure.location().line(), failure.location().column()};
    } catch (const std::exception& failure) {
        return ParseFailure{failure.what(), 0, 0};
    }
}

}  // namespace zelk::toml_doc
