/*
 * Breaks text into lines no wider than a given width, as judged by a measuring function the caller
 * supplies. wrap_text splits at newlines, and wrap_paragraph gathers words into lines, joining
 * them with single spaces whatever white space stood between them. Words too wide for a line go
 * through cut_wide_word, whose last piece carries on as an ordinary word.
 */
#include "zelk/core/gfx/wrap_text.hpp"

#include <algorithm>
#include <utility>

#include "zelk/core/strings/white_space.hpp"

namespace zelk::gfx {

namespace {

using Measure = std::function<int(std::string_view)>;

// The byte position after each character of the word.
std::vector<std::size_t> character_ends(std::string_view word) {
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < word.size();) {
        at += strings::character_length(word, at);
        ends.push_back(std::min(at, word.size()));
    }
    return ends;
}

// Cuts lines off the front of a word wider than the width, each the longest prefix of at
// least two characters that fits, else one character; gives what is left.
std::string cut_wide_word(std::string word, int width, const Measure& measure, std::string& line,
                          std::vector<std::string>& lines) {
    while (measure(word) > width) {
        const std::vector<std::size_t> ends = character_ends(word);
        // A single character wider than the width is kept whole; without this exit the loop would
        // not end.
        if (ends.size() < 2) break;
        // The pending line goes out first so that the text keeps its order.
        if (!line.empty()) lines.push_back(std::exchange(line, {}));
        std::size_t cut = ends[0];
        // Starts one character short of the word, which is known not to fit. At width 4 and one
        // unit a character, "abcdefghij" gives "abcd" and "efgh" and leaves "ij".
        for (std::size_t k = ends.size() - 1; k >= 2; --k) {
            if (measure(std::string_view(word).substr(0, ends[k - 1])) <= width) {
                cut = ends[k - 1];
                break;
            }
        }
        lines.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
    return word;
}

void wrap_paragraph(std::string_view paragraph, int width, const Measure& measure,
                    std::vector<std::string>& lines) {
    std::string line;
    std::size_t at = 0;
    while (true) {
        while (at < paragraph.size() && strings::space_at(paragraph, at) != 0)
            at += strings::space_at(paragraph, at);
        if (at >= paragraph.size()) break;
        const std::size_t start = at;
        while (at < paragraph.size() && strings::space_at(paragraph, at) == 0)
            at += strings::character_length(paragraph, at);
        at = std::min(at, paragraph.size());
        const std::string word =
            cut_wide_word(std::string(paragraph.substr(start, at - start)), width, measure, line, lines);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure(candidate) > width) {
            lines.push_back(std::move(line));
            line = word;
        } else {
            line = std::move(candidate);
        }
    }
    // Runs for a blank paragraph too, so "a\n\nb" gives "a", an empty line and "b".
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, int width, const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrap_paragraph(text.substr(start, end == std::string_view::npos ? end : end - start), width, measure,
                       lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace zelk::gfx
