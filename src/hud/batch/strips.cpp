/*
 * Places view strips with the HUD box rules but returns whole pixels, and supplies two small
 * helpers for time digits and the view layout word. A strip takes the first case that fits: two
 * players beside each other on a wide screen, an exact 4:3 box, a narrow box with several views,
 * or else a scaled strip anchored to an edge or the centre. Apart from the 4:3 case, results pass
 * through floor_u32, which keeps negative positions from wrapping.
 */
#include "hud/batch/strips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelk::hud {
namespace {

constexpr double strips_box_ratio = 0.7291666666666667;

// Floored and held to 0 .. 4,294,967,295.
std::uint32_t floor_u32(double v) {
    // Written as a negated test so that NaN also gives 0. The upper bound matters too, since
    // converting a double outside the target's range is undefined.
    if (!(v > 0)) return 0;
    const double f = std::floor(v);
    return f >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(f);
}

struct StripsBox {
    std::int64_t width = 0, margin = 0;
};
StripsBox strips_box_of(std::int64_t width, std::int64_t height, std::uint32_t k) {
    if (k == 0) return {width, 0};
    static constexpr std::int64_t num[] = {0, 4, 16, 21}, den[] = {0, 3, 9, 9};
    // A 2560 x 1080 screen with k = 3 gives 1080 * 21 / 9 = 2520 and a margin of 20.
    const std::int64_t q = height * num[k] / den[k];
    return {std::min(q, width), width >= q ? (width - q) / 2 : 0};
}

}  // namespace

PlacedStrip place_strip_rect(const StripRect& r, std::uint32_t screen_width, std::uint32_t screen_height, bool beside,
                             std::uint32_t k, bool single) {
    k = std::min(k, 3u);
    const std::int64_t sw = screen_width, sh = screen_height;
    const double x = r.x, y = r.y, w = r.w, h = r.h, hd = static_cast<double>(sh);
    const double middle_x = static_cast<float>(x + w / 2), middle_y = static_cast<float>(y + h / 2);
    PlacedStrip out;
    // Each half of the reference goes to its half of the screen and is centred there. On 1920 x
    // 1080 with k = 0, s is 1.8 and 240 pixels are left over, so a strip with x = 400 and w = 400
    // starts at 960 + 120 = 1080 and is 720 wide.
    if (beside && 4 * sh < 3 * sw) {
        const std::int64_t half = sw / 2;
        const StripsBox box = strips_box_of(half, sh, k);
        const double bw = static_cast<double>(box.width);
        const double s = sh * 400 < 600 * box.width ? hd / 600 : bw / 400;
        const double offset = middle_x >= 400 ? static_cast<double>(half) : 0, shift = middle_x >= 400 ? 400 : 0;
        out.rect.x = floor_u32(static_cast<float>((x - shift) * s + offset + static_cast<double>(box.margin) +
                                                  std::max(bw - 400 * s, 0.0) / 2));
        out.rect.w = floor_u32(w * s);
        out.rect.y = floor_u32(hd * y / 600);
        out.rect.h = floor_u32(hd * h / 600);
        return out;
    }
    const StripsBox box = strips_box_of(sw, sh, k);
    const double bw = static_cast<double>(box.width), margin = static_cast<double>(box.margin);
    const double g = std::min(bw / strips_box_ratio, hd);
    const bool wider = 4 * sh < 3 * box.width;
    const bool exact = 3 * box.width == 4 * sh;
    auto middle_anchored_y = [&](double s) {
        if (middle_y < 200) return y * s;
        if (middle_y > 400) return hd - (600 - y) * s;
        return static_cast<double>(static_cast<float>((y - 300) * s + hd / 2));
    };
    if (!wider && 3 * box.width >= 4 * sh) {
        // Exactly 4:3: whole-pixel arithmetic.
        out.rect.x = static_cast<std::uint32_t>(box.margin + box.width * r.x / 800);
        out.rect.w = static_cast<std::uint32_t>(box.width * r.w / 800);
        // With a box 1024 wide, w = 101 gives 103424 / 800 = 129 and a remainder of 224. This is
        // the only case that sets the remainder; elsewhere it stays 0.
        out.remainder = static_cast<std::uint32_t>(box.width * r.w % 800);
        out.rect.y = static_cast<std::uint32_t>(sh * r.y / 600);
        out.rect.h = static_cast<std::uint32_t>(sh * r.h / 600);
        return out;
    }
    // A narrow box shared by several views takes its scale from the width alone, so the whole
    // reference width fits without anchoring.
    if (!wider && !single) {
        const double s = bw / 800;
        out.rect.y = floor_u32(middle_anchored_y(s));
        out.rect.h = floor_u32(h * s);
        out.rect.x = floor_u32(margin + std::floor(x * s));
        out.rect.w = floor_u32(w * s);
        return out;
    }
    // Anchored: wider than 4:3 at H / 600, or narrower for one view at G / 600.
    const double s = wider ? hd / 600 : g / 600;
    enum { left, centre, right } anchor = centre;
    if (beside)
        anchor = middle_x < 400 ? left : right;
    else
        anchor = middle_x < 266.66666 ? left : middle_x > 533.3333 ? right : centre;
    double offset = 0;
    // A wide box of 1920 x 1080 leaves 480 pixels: a centred strip moves by 240, a right one by
    // 480. In the narrow case 800 * s is more than the box, so the offset is negative and pulls
    // strips back to the left.
    if (anchor != left && !exact) offset = (bw - 800 * s) / (anchor == centre ? 2 : 1);
    out.rect.x = floor_u32(x * s + margin + offset);
    out.rect.w = floor_u32(w * s);
    out.rect.h = floor_u32(h * s);
    out.rect.y = floor_u32(wider ? y * s : middle_anchored_y(s));
    return out;
}

std::array<std::uint32_t, 6> split_digits(std::int32_t value) {
    // Widened before taking the absolute value, because the lowest 32-bit number has no positive
    // counterpart in 32 bits. For 754321 the remainder is 34321, or 05:43.21, which gives 2, 7, 6,
    // 5, 4, 3.
    const std::uint32_t a = static_cast<std::uint32_t>(std::llabs(static_cast<long long>(value)) % 360000);
    return {a / 60000 + 2, (a % 60000) / 6000 + 2, (a % 6000) / 1000 + 2, (a % 1000) / 100 + 2, (a % 100) / 10 + 2,
            a % 10 + 2};
}

std::uint32_t view_layout_of(std::uint32_t view_count, std::uint32_t two_view_layout) {
    // A count of 0 falls through to the two-view word, just as 2 does, and that word is returned
    // without a limit.
    if (view_count == 1) return 0;
    if (view_count > 2) return std::min(view_count, 4u);
    return two_view_layout;
}

}  // namespace zelk::hud
