#include "zelk/test/screen_words.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// The whole screen is read once, in its own colours, twice as large: on the walks' screens that
// reads every word the game draws, as the same screen three times as large and again as black ink
// on white did together, in under half the time (the light inks' black-on-white copy read no word
// the coloured one missed, and at three times the size tesseract spent most of its time on the
// backdrops' textures).
constexpr std::uint32_t screen_words_scale = 2;

// A box of the picture as a PNM file, `scale` times as large: as it is (P6), or, with an ink
// threshold, its inks lighter than that black on white (P5).
bool write_large_picture(const ScreenGrab& grab, GrabBox box, std::uint32_t scale, const std::filesystem::path& path,
                         std::uint32_t ink_above) {
    const bool inked = ink_above != 0;
    const std::uint32_t width = (box.x1 - box.x0) * scale, height = (box.y1 - box.y0) * scale;
    const std::size_t channels = inked ? 1 : 3;
    std::string bytes = (inked ? "P5 " : "P6 ") + std::to_string(width) + " " + std::to_string(height) + " 255\n";
    const std::size_t header = bytes.size();
    bytes.resize(header + std::size_t{width} * height * channels);
    char* at = bytes.data() + header;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = grab.at(box.x0 + x / scale, box.y0 + y / scale);
            const std::uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
            if (inked) {
                *at++ = static_cast<char>((3 * red + 6 * green + blue) / 10 > ink_above ? 0 : 255);
            } else {
                *at++ = static_cast<char>(red);
                *at++ = static_cast<char>(green);
                *at++ = static_cast<char>(blue);
            }
        }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// tesseract on one picture, one thread (the walks run beside other tests), with its page mode
// and more arguments.
std::optional<std::string> read_with_tesseract(const PlayedGame& game, const std::filesystem::path& picture,
                                               std::string_view page_mode, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"env",  "OMP_THREAD_LIMIT=1", "tesseract",           picture.string(),
                                       "stdout", "--psm",            std::string(page_mode)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return game.tool_output(arguments);
}

}  // namespace

std::optional<std::string> screen_words(const PlayedGame& game, const ScreenGrab& grab, const std::filesystem::path& folder,
                                        std::uint32_t ink_above) {
    const std::filesystem::path picture = folder / "screen-words.ppm";
    if (!write_large_picture(grab, {0, 0, grab.width, grab.height}, screen_words_scale, picture, ink_above))
        return std::nullopt;
    std::optional<std::string> words = read_with_tesseract(game, picture, "11");  // sparse text
    std::filesystem::remove(picture);
    return words;
}

std::optional<std::string> screen_words(const PlayedGame& game, const std::filesystem::path& picture) {
    std::ifstream in(picture, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<ScreenGrab> grab = decode_snapshot(png);
    if (!grab) return std::nullopt;
    return screen_words(game, *grab, picture.parent_path());
}

std::vector<std::string> numbered_placeholders(std::string_view words) {
    // The reader may join the number to the word or split it off by a line; each placeholder is
    // given once, as "Text N".
    static const std::regex placeholder(R"(T[eo]xt\s*([0-9]+))");
    std::vector<std::string> found;
    const std::string text(words);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it) {
        std::string named = "Text " + (*it)[1].str();
        if (std::find(found.begin(), found.end(), named) == found.end()) found.push_back(std::move(named));
    }
    return found;
}

std::optional<std::string> read_words(const PlayedGame& game, const ScreenGrab& grab, GrabBox box, std::uint32_t scale,
                                      std::string_view allowed, std::uint32_t ink_above) {
    box.x1 = std::min(box.x1, grab.width);
    box.y1 = std::min(box.y1, grab.height);
    if (box.x0 >= box.x1 || box.y0 >= box.y1 || scale == 0) return std::string();
    TempDir dir;
    const std::filesystem::path picture = dir.path() / "words.ppm";
    if (!write_large_picture(grab, box, scale, picture, ink_above)) return std::nullopt;
    std::vector<std::string> more;
    if (!allowed.empty()) more = {"-c", "tessedit_char_whitelist=" + std::string(allowed)};
    std::optional<std::string> text = read_with_tesseract(game, picture, "7", more);  // one line
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == '\f' || text->back() == ' '))
        text->pop_back();
    return text;
}

std::optional<std::string> read_smooth_line(const PlayedGame& game, const ScreenGrab& grab, GrabBox box, std::uint32_t scale,
                                            std::string_view allowed, std::uint32_t ink_above) {
    box.x1 = std::min(box.x1, grab.width);
    box.y1 = std::min(box.y1, grab.height);
    if (box.x0 >= box.x1 || box.y0 >= box.y1 || scale == 0) return std::string();
    const std::uint32_t w = box.x1 - box.x0, h = box.y1 - box.y0;
    const auto grey = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t p = grab.at(box.x0 + std::min(x, w - 1), box.y0 + std::min(y, h - 1));
        return static_cast<double>(3 * (p >> 16 & 0xFF) + 6 * (p >> 8 & 0xFF) + (p & 0xFF)) / 10;
    };
    constexpr std::uint32_t margin = 20;
    const std::uint32_t width = w * scale + 2 * margin, height = h * scale + 2 * margin;
    std::string bytes = "P5 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
    const std::size_t header = bytes.size();
    bytes.resize(header + std::size_t{width} * height, static_cast<char>(255));
    for (std::uint32_t y = 0; y < h * scale; ++y)
        for (std::uint32_t x = 0; x < w * scale; ++x) {
            const double sx = std::max(0.0, (x + 0.5) / scale - 0.5), sy = std::max(0.0, (y + 0.5) / scale - 0.5);
            const auto x0 = static_cast<std::uint32_t>(sx), y0 = static_cast<std::uint32_t>(sy);
            const double fx = sx - x0, fy = sy - y0;
            const double top = grey(x0, y0) * (1 - fx) + grey(x0 + 1, y0) * fx;
            const double bottom = grey(x0, y0 + 1) * (1 - fx) + grey(x0 + 1, y0 + 1) * fx;
            const bool ink = top * (1 - fy) + bottom * fy > ink_above;
            bytes[header + std::size_t{y + margin} * width + x + margin] = static_cast<char>(ink ? 0 : 255);
        }
    TempDir dir;
    const std::filesystem::path picture = dir.path() / "line.pgm";
    if (!(std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes)) return std::nullopt;
    std::optional<std::string> text =
        read_with_tesseract(game, picture, "7", {"-c", "tessedit_char_whitelist=" + std::string(allowed)});
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == '\f' || text->back() == ' '))
        text->pop_back();
    return text;
}

}  // namespace zelk::test
