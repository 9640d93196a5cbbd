/*
 * Turns a line of text into a keyed picture and puts it on the screen at a size that follows an
 * anchor rectangle. The text is measured first and then drawn into a row of its own, so the
 * picture is only as large as the text and its border need. When no picture can be made,
 * place_notice draws nothing and its caller is not told.
 */
#include "menu/notices/place_notice.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/notices/notice_row.hpp"
#include "zelk/base/math/saturate.hpp"

namespace zelk::menu {

namespace {

std::int32_t rounded(float value) {
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3, before the value becomes an integer.
    return math::saturating_i32(std::round(value));
}

}  // namespace

std::optional<gfx::NoticePicture> make_notice_picture(gfx::GfxOwner& owner, const gfx::Typeface& face,
                                                      gfx::TextBytes text) {
    const std::uint32_t bytes = owner.surface.lock.bytes_per_pixel;
    if (bytes != 2 && bytes != 4) return std::nullopt;
    std::vector<std::uint8_t> ended(text.begin(), text.end());
    ended.push_back(0);
    // Measuring works on a copy of the face, so the alignment set here does not reach the drawing
    // below.
    gfx::Typeface measuring = face;
    measuring.alignment = gfx::align_measure;
    const auto measured = gfx::measure_text(measuring, ended, 0, owner);
    if (!measured) return std::nullopt;
    const auto width = static_cast<std::int64_t>(measured.value().widest);
    const std::int64_t height = measured.value().y;
    // The bound of 65536 each way keeps the sizes with their 8 added pixels well inside 32 bits.
    if (width <= 0 || height <= 0 || width > 0x10000 || height > 0x10000) return std::nullopt;

    const std::uint32_t key = bytes == 2 ? gfx::notice_key_16 : gfx::notice_key_32;
    const auto picture_width = static_cast<std::int32_t>(width + 8);
    const auto picture_height = static_cast<std::int32_t>(height + 8);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(picture_width) * picture_height * bytes);
    // Lays the key down low byte first, once for each pixel: with 2 bytes a pixel, offsets 0 and 1
    // take its low and next byte, and offset 2 starts over with the low one.
    for (std::size_t at = 0; at < pixels.size(); ++at)
        pixels[at] = static_cast<std::uint8_t>(key >> (8 * (at % bytes)));
    gfx::NoticeRow row(owner, std::move(pixels), picture_width, picture_height);
    gfx::Typeface drawing = face;
    if (!gfx::draw_text_via(drawing, ended, 4, 4, row)) return std::nullopt;
    return gfx::NoticePicture{row.take_pixels(), bytes, picture_width, picture_height, key};
}

void place_notice(const gfx::NoticeScreen& screen, gfx::GfxOwner& owner, const gfx::Typeface& face,
                  gfx::TextBytes text, const gfx::NoticeRect& anchor, std::int32_t line_y,
                  std::uint8_t intensity) {
    const auto picture = make_notice_picture(owner, face, text);
    if (!picture) return;
    // The smaller ratio wins. An anchor of 400 x 300 and a picture 200 wide give 2 and 0.5, so the
    // notice is 100 wide and starts 150 in from the anchor's left.
    const float scale = std::min(static_cast<float>(anchor.width) / static_cast<float>(picture->width),
                                 static_cast<float>(anchor.height) / 600.0f);
    const std::int32_t width = rounded(static_cast<float>(picture->width) * scale);
    const std::int32_t height = rounded(static_cast<float>(picture->height) * scale);
    const std::int32_t x = anchor.x + (anchor.width - width) / 2;
    const std::int32_t y = anchor.y + rounded(static_cast<float>(line_y - 4) * scale);
    gfx::notice_text(screen, owner, *picture, {static_cast<float>(x), static_cast<float>(y), scale, scale},
                     {x, y, width, height}, intensity, gfx::NoticeMode::Colour);
}

}  // namespace zelk::menu
