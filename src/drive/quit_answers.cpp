/*
 * Two independent lookups serve the quit question: one finds the answer letters in its text, the
 * other turns a pad control's binding word into a picture number. Both report failure by value, as
 * no positions or as no_picture, so a caller can give up on the pictures.
 */
#include "drive/quit_answers.hpp"

#include <array>

namespace zelk::drive {

namespace {

constexpr std::uint32_t default_binding = 254;
constexpr std::uint32_t button_binding = 255;
constexpr std::array<std::uint8_t, 14> styled_buttons{2, 0, 1, 3, 8, 9, 10, 11, 15, 14, 12, 13, 16, 17};
constexpr std::array<std::uint8_t, 10> plain_buttons{0, 1, 2, 3, 8, 9, 15, 14, 12, 13};
constexpr std::array<std::uint8_t, 4> axis_pictures{4, 7, 5, 6};

bool closes(char c) {
    return c == ')' || c == '/';
}

template <std::size_t N>
std::uint8_t entry(const std::array<std::uint8_t, N>& table, std::uint32_t h) {
    // A button number past the table's end gives no_picture instead of reading outside it.
    return h < N ? table[h] : no_picture;
}

}  // namespace

std::optional<std::vector<std::size_t>> answer_letters(std::string_view text) {
    // In "Quit (Y/N/C)" the last bracket is at 5, so the letters are at 6, 8 and 10.
    const std::size_t open = text.rfind('(');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t p = open + 1;
    if (p >= text.size() || closes(text[p])) return std::nullopt;
    // Fewer than three bytes after the bracket cannot hold two answers, and this test keeps the
    // reads at p + 1 and p + 2 in range. Answers longer than one byte fail on the missing slash.
    if (text.size() - p < 3 || text[p + 1] != '/' || closes(text[p + 2])) return std::nullopt;
    std::vector<std::size_t> letters{p, p + 2};
    if (p + 4 < text.size() && text[p + 3] == '/' && !closes(text[p + 4])) letters.push_back(p + 4);
    return letters;
}

std::uint8_t binding_picture(std::uint32_t kind, std::uint32_t style, std::uint32_t d, std::uint32_t b) {
    const std::uint32_t low = b & 0xFF;
    if (low == default_binding) {
        if (style == 0) {
            switch (d) {
                case 0: return 0;
                case 1: return 1;
                case 6: return 2;
                case 7: return 8;
                default: return no_picture;
            }
        }
        if (d == 0) return kind == 1 ? 0 : 1;
        if (d == 1) return kind == 1 ? 1 : 2;
        return no_picture;
    }
    if (low == button_binding) {
        const std::uint32_t h = (b >> 8) & 0xFF;
        // For binding 0x02FF the button is 2: the styled table gives picture 1, the plain one
        // picture 2.
        return kind == 1 && style != 0 ? entry(styled_buttons, h) : entry(plain_buttons, h);
    }
    return axis_pictures[b & 3];
}

}  // namespace zelk::drive
