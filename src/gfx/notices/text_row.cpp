/*
 * Turns a text into a keyed picture and puts it, scaled, on the screen. text_stamp measures the
 * text first, since the picture must have its size before the text can be drawn into it;
 * draw_text_row then fits that stamp to a box and hands it to notice_text.
 */
#include "gfx/notices/text_row.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/notices/notice_row.hpp"
#include "zelk/base/math/saturate.hpp"

namespace zelk::gfx {

namespace {

std::int32_t rounded_row_size(float value) {
    return math::saturating_i32(std::round(value));
}

}  // namespace

std::optional<NoticePicture> text_stamp(GfxOwner& owner, const Typeface& face, TextBytes text) {
    const std::uint32_t bytes = owner.surface.lock.bytes_per_pixel;
    if (bytes != 2 && bytes != 4) return std::nullopt;
    std::vector<std::uint8_t> ended(text.begin(), text.end());
    ended.push_back(0);
    // The alignment is changed on a copy, so the caller's face and the later drawing keep their
    // own.
    Typeface measuring = face;
    measuring.alignment = align_measure;
    const auto measured = measure_text(measuring, ended, 0, owner);
    if (!measured) return std::nullopt;
    const auto width = static_cast<std::int64_t>(measured.value().widest);
    const std::int64_t height = measured.value().y;
    // The sizes are still 64-bit here; the upper limit of 65536 a side keeps the casts below exact
    // and bounds the allocation.
    if (width <= 0 || height <= 0 || width > 0x10000 || height > 0x10000) return std::nullopt;

    const std::uint32_t key = bytes == 2 ? notice_key_16 : notice_key_32;
    const auto picture_width = static_cast<std::int32_t>(width + 8);
    const auto picture_height = static_cast<std::int32_t>(height + 8);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(picture_width) * picture_height * bytes);
    // Lays the key down lowest byte first, as notice_pixel reads it back: 0xF81F becomes 1F F8 in
    // every pixel. Whatever the text leaves uncovered is thereby transparent.
    for (std::size_t at = 0; at < pixels.size(); ++at)
        pixels[at] = static_cast<std::uint8_t>(key >> (8 * (at % bytes)));
    NoticeRow row(owner, std::move(pixels), picture_width, picture_height);
    Typeface drawing = face;
    if (!draw_text_via(drawing, ended, 4, 4, row)) return std::nullopt;
    return NoticePicture{row.take_pixels(), bytes, picture_width, picture_height, key};
}

void draw_text_row(const NoticeScreen& screen, GfxOwner& owner, const Typeface& face, TextBytes text,
                   const NoticeRect& box, std::int32_t row, std::uint8_t alpha) {
    const auto picture = text_stamp(owner, face, text);
    if (!picture) return;
    // The smaller of the two ratios serves both axes, so the text keeps its proportions. A stamp
    // 400 wide in an 800 x 600 box gets min(2, 1) = 1.
    const float scale = std::min(static_cast<float>(box.width) / static_cast<float>(picture->width),
                                 static_cast<float>(box.height) / 600.0f);
    const std::int32_t width = rounded_row_size(static_cast<float>(picture->width) * scale);
    const std::int32_t height = rounded_row_size(static_cast<float>(picture->height) * scale);
    const std::int32_t x = box.x + (box.width - width) / 2;
    // Taking off 4 makes up for the stamp's margin, so the text and not the margin starts at the
    // row. At scale 0.5, row 500 puts the stamp 248 below the box's top, and the text 2 further
    // down.
    const std::int32_t y = box.y + rounded_row_size(static_cast<float>(row - 4) * scale);
    notice_text(screen, owner, *picture, {static_cast<float>(x), static_cast<float>(y), scale, scale},
                     {x, y, width, height}, alpha, NoticeMode::Colour);
}

}  // namespace zelk::gfx
