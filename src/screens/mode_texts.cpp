/*
 * Formats the two labels of a screen mode as new strings, without keeping any state; the ratio is
 * worked out only for a mode other than the one shown now.
 */
#include "screens/mode_texts.hpp"

#include <cmath>
#include <numeric>

#include <fmt/format.h>

namespace zelk::screens {
namespace {

struct KnownRatio {
    double width, height;
    std::string_view text;
};
constexpr KnownRatio known_ratios[] = {{4, 3, "4:3"},   {5, 4, "5:4"},   {3, 2, "3:2"},  {16, 10, "16:10"},
                                       {16, 9, "16:9"}, {21, 9, "21:9"}, {32, 9, "32:9"}};

std::string ratio_text(std::uint32_t width, std::uint32_t height) {
    // An empty size must leave here, before the divisions by height and by the common divisor.
    if (width == 0 || height == 0) return "0:0";
    const double x = static_cast<double>(width) / height;
    const KnownRatio* nearest = nullptr;
    double distance = 0;
    for (const KnownRatio& ratio : known_ratios) {
        // The distance is relative to the known ratio, so the 6 percent mean the same for narrow
        // and wide modes. 1366 x 768 is about 0.05 percent from 16:9 and takes that text; 1000 x
        // 1000 is 20 percent from 5:4, its nearest, and becomes 1:1.
        const double r = ratio.width / ratio.height, d = std::fabs(x - r) / r;
        if (!nearest || d < distance) nearest = &ratio, distance = d;
    }
    if (distance < 0.06) return std::string(nearest->text);
    const std::uint32_t g = std::gcd(width, height);
    return fmt::format("{}:{}", width / g, height / g);
}

}  // namespace

std::string mode_size_text(std::uint32_t width, std::uint32_t height, std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return fmt::format("{} x {} ({})", width, height, lower);
}

std::string mode_ratio_text(std::uint32_t width, std::uint32_t height, const ShownMode& shown,
                            std::string_view given) {
    if (shown.valid && shown.width == width && shown.height == height)
        return fmt::format("{} {} x {}", given, width, height);
    return fmt::format("{} x {} ({})", width, height, ratio_text(width, height));
}

}  // namespace zelk::screens
