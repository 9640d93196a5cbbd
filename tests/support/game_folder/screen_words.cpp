#include "zelk/test/screen_words.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

std::optional<std::string> read_words(const PlayedGame& game, const ScreenGrab& grab, GrabBox box, std::uint32_t scale,
                                      std::string_view allowed) {
    box.x1 = std::min(box.x1, grab.width);
    box.y1 = std::min(box.y1, grab.height);
    if (box.x0 >= box.x1 || box.y0 >= box.y1 || scale == 0) return std::string();
    const std::uint32_t w = (box.x1 - box.x0) * scale, h = (box.y1 - box.y0) * scale;
    TempDir dir;
    const std::filesystem::path picture = dir.path() / "words.ppm";
    {
        std::ofstream out(picture, std::ios::binary);
        out << fmt::format("P6\n{} {}\n255\n", w, h);
        std::string row(std::size_t{w} * 3, '\0');
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint32_t p = grab.at(box.x0 + x / scale, box.y0 + y / scale);
                row[3 * x] = static_cast<char>(p >> 16 & 0xFF);
                row[3 * x + 1] = static_cast<char>(p >> 8 & 0xFF);
                row[3 * x + 2] = static_cast<char>(p & 0xFF);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    }
    std::vector<std::string> arguments{"tesseract", picture.string(), "stdout", "--psm", "7"};
    if (!allowed.empty()) {
        arguments.push_back("-c");
        arguments.push_back("tessedit_char_whitelist=" + std::string(allowed));
    }
    std::optional<std::string> text = game.tool_output(arguments);
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == '\f' || text->back() == ' '))
        text->pop_back();
    return text;
}

}  // namespace zelk::test
