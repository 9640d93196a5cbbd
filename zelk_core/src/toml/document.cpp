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

}  // namespace zelk::toml_doc
