// QR symbols of save codes: a text encoded at level L in the smallest version that holds it, the
// room and module scale a symbol gets on the screen, and the reading of grey camera images with
// the test that a text read is a code or a part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::saves::code {

// One symbol: width x width modules row by row from the top, 1 dark and 0 light, without the
// quiet zone. The width is 21 + 4 (version - 1).
struct QrSymbol {
    std::vector<std::uint8_t> modules;
    std::size_t width = 0;
    friend bool operator==(const QrSymbol&, const QrSymbol&) = default;
};

inline constexpr std::size_t quiet_modules = 4;

// None when the text is longer than a version-40 symbol holds at level L.
std::optional<QrSymbol> encode_qr_symbol(std::string_view text);

// The pixels a symbol may take on a screen of width x height: the pointer's reserve (140 for
// touch, else 122) and 62 more off the height, at least 30, and at most width - 298; never
// negative.
std::int32_t symbol_room(std::int32_t width, std::int32_t height, bool touch);
// Pixels per module of a symbol `symbol_width` modules wide with its quiet zone in the room: the
// most that fit, 1 when even that does not.
std::uint32_t module_scale(std::int32_t room, std::size_t symbol_width);

// A grey image for the reading worker: width bytes a row, no gap between rows, 0 black.
struct QrJob {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::vector<std::uint8_t> pixels;
};
// The worker's answer to one job: the text read when it is a code or a part.
using QrReply = std::optional<std::string>;

// Cameras' pictures lie well inside this; a larger image is not read.
inline constexpr std::uint64_t largest_job_side = 4'096;

// The text of the first symbol found in the image whose content decodes and is UTF-8; none
// with too few bytes for width x height or a side past largest_job_side.
std::optional<std::string> decode_qr_frame(std::uint64_t width, std::uint64_t height,
                                           std::span<const std::uint8_t> bytes);

// Whether a text read is a code ("ZELK:") or a part ("ZELP:"), white space at both ends aside.
bool is_code_reading(std::string_view text);

// One reading of one grey image, as decode_qr_frame makes it.
using QrFrameReader =
    std::function<std::optional<std::string>(std::uint64_t, std::uint64_t, std::span<const std::uint8_t>)>;

// One job read as the worker reads it: as it is, then mirrored row by row, then inverted; the
// first reading that gives a text ends the attempts, and only a code or a part is replied.
QrReply read_qr_job(const QrJob& job, const QrFrameReader& read);
QrReply read_qr_job(const QrJob& job);

}  // namespace zelk::saves::code
