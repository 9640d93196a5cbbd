#include "zelk/core/gfx/wrap_text.hpp"

namespace zelk::gfx {

std::vector<std::string> wrap_text(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        std::string line;
        for (std::size_t at = 0; at < paragraph.size();) {
            const std::size_t blank = paragraph.find(' ', at);
            const std::string_view word = paragraph.substr(at, blank == std::string_view::npos ? blank : blank - at);
            std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && measure(tried) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(tried);
            }
            if (blank == std::string_view::npos) break;
            at = blank + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace zelk::gfx
