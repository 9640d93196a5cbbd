// Options document snippets for tests: a TOML text parsed, the value under one top-level key
// read by a view reader, and the outcome told as the text a player would be shown ("" when the
// value reads). Header-only: only tests that link zelk_core include it.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "zelk/core/options/read_error.hpp"
#include "zelk/core/toml/document.hpp"

namespace zelk::test {

inline toml_doc::Value toml_value(std::string_view key, std::string_view text) {
    auto parsed = toml_doc::parse(text, "snippet");
    if (!parsed) {
        ADD_FAILURE() << "snippet does not parse: " << parsed.error().text;
        return {};
    }
    return toml::find(*parsed, std::string(key));
}

inline toml_doc::Value toml_text(std::string_view text) {
    auto parsed = toml_doc::parse(text, "snippet");
    if (!parsed) {
        ADD_FAILURE() << "snippet does not parse: " << parsed.error().text;
        return {};
    }
    return *parsed;
}

// The reader's outcome for the value under `key`, with the key in front of the path as the
// document reader puts it.
template <typename Reader>
std::string read_outcome(Reader reader, std::string_view key, std::string_view text) {
    auto read = reader(toml_value(key, text));
    if (read.ok()) return "";
    return options::document::to_text(std::move(read).error().within(key));
}

}  // namespace zelk::test
