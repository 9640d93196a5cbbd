#include "zelk/core/toml/document.hpp"

#include <algorithm>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "zelk/base/text/trim.hpp"

namespace zelk::toml_doc {
namespace {

// TOML texts are UTF-8, and the reader walks past its buffer on a literal string holding other
// bytes: a text is checked whole before the reader sees it. Gives the failure at the first byte
// that is not UTF-8, or nothing when the text is sound.
std::optional<ParseFailure> not_utf8(std::string_view text, std::string_view name) {
    const std::size_t bad = text::utf8_prefix_length(text);
    if (bad == text.size()) return std::nullopt;
    const std::string_view before = text.substr(0, bad);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t line_start = before.rfind('\n');
    const std::size_t column = line_start == std::string_view::npos ? bad + 1 : bad - line_start;
    return ParseFailure{fmt::format("{}: line {} is not UTF-8 (byte {} of the line)", name, line, column), line,
                        column};
}

Value read(std::string_view text, std::string_view name) {
    std::istringstream stream{std::string(text)};
    return toml::parse<toml::discard_comments, tsl::ordered_map, std::vector>(stream, std::string(name));
}

}  // namespace

Result<Value> parse(std::string_view text, std::string_view name) {
    if (auto failure = not_utf8(text, name)) return Error::bad_input(failure->message);
    try {
        return read(text, name);
    } catch (const std::exception& failure) {
        return Error::bad_input(failure.what());
    }
}

Result<Value, ParseFailure> parse_with_place(std::string_view text, std::string_view name) {
    if (auto failure = not_utf8(text, name)) return *std::move(failure);
    try {
        return read(text, name);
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
