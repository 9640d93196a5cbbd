/*
 * Makes QR symbols from text with libqrencode, works out how large to draw them, and reads them
 * back from grey frames with zbar. symbol_room gives the pixels free for a symbol, and
 * module_scale turns that into whole pixels a module. Reading starts at read_qr_job, which hands
 * the frame to decode_qr_frame or to the caller's own reader, as it is, then mirrored, then
 * inverted, and keeps a text that is_code_reading accepts.
 */
#include "zelk/core/saves/code/qr.hpp"

#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <memory>

#include "zelk/base/text/trim.hpp"
#include "zelk/core/saves/code/mod.hpp"

namespace zelk::saves::code {
namespace {

// zbar's C interface sits in a namespace of its own when included from C++.
using namespace ::zbar;

constexpr std::int64_t mouse_reserve = 122, touch_reserve = 140;
constexpr std::int64_t room_below_symbol = 62, least_tall = 30, room_beside_symbol = 298;

struct QrcodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct ScannerFree {
    void operator()(zbar_image_scanner_t* scanner) const { zbar_image_scanner_destroy(scanner); }
};
struct ImageFree {
    void operator()(zbar_image_t* image) const { zbar_image_destroy(image); }
};

}  // namespace

std::optional<QrSymbol> encode_qr_symbol(std::string_view text) {
    std::unique_ptr<QRcode, QrcodeFree> code;
    // QRcode_encodeString stops at the first zero byte, so text that holds one goes by length
    // through QRcode_encodeData.
    if (text.find('\0') == std::string_view::npos) {
        // The encoder's own segmentation: alphanumeric runs, numeric where digits are cheaper.
        const std::string text_z(text);
        // Version 0 lets the library pick the smallest symbol that fits, and the last 1 keeps
        // lower case from being turned into capitals.
        code.reset(QRcode_encodeString(text_z.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1));
    } else {
        // The cap keeps the cast to int in range. 1 << 20 bytes is far more than a symbol holds,
        // so capped text is refused by the encoder, not cut short.
        code.reset(QRcode_encodeData(static_cast<int>(std::min<std::size_t>(text.size(), 1 << 20)),
                                     reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_L));
    }
    if (!code || code->width <= 0) return std::nullopt;
    QrSymbol symbol;
    symbol.width = static_cast<std::size_t>(code->width);
    symbol.modules.resize(symbol.width * symbol.width);
    for (std::size_t k = 0; k < symbol.modules.size(); ++k) symbol.modules[k] = code->data[k] & 1;
    return symbol;
}

// With 1920 by 1080 and a mouse this is min(1080 - 122 - 62, 1920 - 298) = 896; with touch it is
// 878. A width of 200 gives -98, raised to 0.
std::int32_t symbol_room(std::int32_t width, std::int32_t height, bool touch) {
    const std::int64_t reserve = touch ? touch_reserve : mouse_reserve;
    const std::int64_t tall = std::max<std::int64_t>(std::int64_t{height} - reserve - room_below_symbol, least_tall);
    const std::int64_t room = std::min<std::int64_t>(tall, std::int64_t{width} - room_beside_symbol);
    return static_cast<std::int32_t>(std::max<std::int64_t>(room, 0));
}

// A side of 45 modules, quiet ones included, in a room of 896 gives 19. A room smaller than the
// side still gives 1, so the drawing can then be larger than the room.
std::uint32_t module_scale(std::int32_t room, std::size_t symbol_width) {
    const std::uint64_t side = symbol_width + 2 * quiet_modules;
    if (room < 0 || side > static_cast<std::uint64_t>(room)) return 1;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(room) / side);
}

std::optional<std::string> decode_qr_frame(std::uint64_t width, std::uint64_t height,
                                           std::span<const std::uint8_t> bytes) {
    if (width == 0 || height == 0 || width > largest_job_side || height > largest_job_side) return std::nullopt;
    if (bytes.size() < width * height) return std::nullopt;
    std::unique_ptr<zbar_image_scanner_t, ScannerFree> scanner(zbar_image_scanner_create());
    std::unique_ptr<zbar_image_t, ImageFree> image(zbar_image_create());
    if (!scanner || !image) return std::nullopt;
    // The order matters: ZBAR_NONE turns all symbologies off, then QR alone is turned back on.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // The symbol's bytes as they are: the UTF-8 test below is the only reading of them.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    // No cleanup handler is given, so zbar leaves the pixels to the caller, who must keep them
    // until this call returns.
    zbar_image_set_data(image.get(), bytes.data(), static_cast<unsigned long>(width * height), nullptr);
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return std::nullopt;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar_symbol_next(symbol)) {
        if (zbar_symbol_get_type(symbol) != ZBAR_QRCODE) continue;
        const char* data = zbar_symbol_get_data(symbol);
        if (!data) continue;
        std::string text(data, zbar_symbol_get_data_length(symbol));
        if (text::is_utf8(text)) return text;
    }
    return std::nullopt;
}

bool is_code_reading(std::string_view text) {
    const std::string_view trimmed = text::trim(text);
    return trimmed.size() >= code_prefix.size() &&
           (trimmed.starts_with(code_prefix) || trimmed.starts_with(part_prefix));
}

QrReply read_qr_job(const QrJob& job) {
    return read_qr_job(job, decode_qr_frame);
}

QrReply read_qr_job(const QrJob& job, const QrFrameReader& read) {
    // Dividing avoids an overflow in width * height: 11 pixels at width 4 make 2 whole rows, so a
    // height of 3 is refused.
    if (job.width == 0 || job.height > job.pixels.size() / job.width) return std::nullopt;
    if (job.width > largest_job_side || job.height > largest_job_side) return std::nullopt;
    const std::size_t width = job.width, size = width * job.height;
    std::optional<std::string> text = read(job.width, job.height, job.pixels);
    // The other forms are tried only when nothing was read. A text that was read but lacks the
    // prefix ends the job without another try.
    if (!text) {
        std::vector<std::uint8_t> mirrored(size);
        for (std::size_t row = 0; row < size; row += width)
            std::reverse_copy(job.pixels.begin() + row, job.pixels.begin() + row + width, mirrored.begin() + row);
        text = read(job.width, job.height, mirrored);
    }
    if (!text) {
        std::vector<std::uint8_t> inverted(job.pixels.size());
        std::transform(job.pixels.begin(), job.pixels.end(), inverted.begin(),
                       [](std::uint8_t v) { return static_cast<std::uint8_t>(255 - v); });
        text = read(job.width, job.height, inverted);
    }
    // The prefix is tested on trimmed text, but the text goes back untrimmed.
    if (!text || !is_code_reading(*text)) return std::nullopt;
    return text;
}

}  // namespace zelk::saves::code
