// The one error of the options document's view readers: a message, the keys that lead to the
// failing value (outermost first) and, for errors the TOML parser finds, their place in the
// text. Read<T> is a Result that carries such an error; ZELK_TRY passes it up.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::options::document {

// Where in a document text a parse error stands: a byte range of the shared text.
struct TextPosition {
    std::shared_ptr<const std::string> text;
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct ReadError {
    std::string message;
    std::vector<std::string> path;
    std::optional<TextPosition> position;

    // The error as seen from the table that read it under `key`.
    ReadError within(std::string_view key) && {
        path.insert(path.begin(), std::string(key));
        return std::move(*this);
    }
};

// The text shown for an error: with a position, the parser's place and a caret line, then the
// message; without, the message, a line end and, when there is a key path, "in `a.b`" and a
// line end.
std::string to_text(ReadError error);

template <typename T>
using Read = Result<T, ReadError>;
using ReadStatus = Result<void, ReadError>;
inline ReadStatus done() { return {}; }

// A key reader's result: the inner error gets the key in front of its path.
template <typename T>
Read<T> at_key(std::string_view key, Read<T>&& read) {
    if (read.ok()) return std::move(read);
    return std::move(read).error().within(key);
}

// The message templates every view reader uses.
ReadError invalid_type(std::string_view found, std::string_view expected);
ReadError invalid_value(std::string_view found, std::string_view expected);
ReadError invalid_length(std::size_t count, std::string_view expected);
ReadError missing_field(std::string_view key);
ReadError duplicate_field(std::string_view key);
// "unknown variant `x`, expected `a`", "`a` or `b`", or "one of `a`, `b`, `c`".
ReadError unknown_variant(std::string_view text, const std::vector<std::string_view>& words);

// What a fixed-length array is expected to be: "an array of length N". An array that is too
// long is told by `too_long`: "fewer elements in array" (the display sizes) or "N elements in
// sequence" (the player's arrays), as its reader says.
enum class TooLong { FewerElements, ElementsInSequence };
std::string length_expected(std::size_t n);
ReadError too_long_error(std::size_t length, std::size_t n, TooLong form);

}  // namespace zelk::options::document
