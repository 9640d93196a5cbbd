#include "tests_only.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace zelk::layout {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with every line comment ("//" to the line's end) left out.
std::string without_line_comments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            if (i < text.size()) out += '\n';
            continue;
        }
        out += text[i];
    }
    return out;
}

bool word_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool word_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Calls each(word, at) for every word of the text.
template <typename Each>
void for_each_word(const std::string& text, Each&& each) {
    for (std::size_t i = 0; i < text.size();) {
        if (!word_start(text[i]) || (i > 0 && word_char(text[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && word_char(text[end])) ++end;
        each(std::string_view(text).substr(i, end - i), i);
        i = end;
    }
}

// Whether the word ending at `after` opens a function's definition: its parameter list, then
// (past any qualifiers or a trailing return type) a body before any ";" or "=".
bool opens_definition(const std::string& text, std::size_t after) {
    std::size_t i = after;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    if (i >= text.size() || text[i] != '(') return false;
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) break;
    }
    for (++i; i < text.size(); ++i) {
        if (text[i] == '{') return true;
        if (text[i] == ';' || text[i] == '=' || text[i] == '}') return false;
    }
    return false;
}

std::vector<fs::path> files_under(const fs::path& root, const std::vector<fs::path>& tops, bool sources_only) {
    std::vector<fs::path> files;
    for (const fs::path& top : tops) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string extension = entry.path().extension().string();
            // The lists an X-macro expands (.inc, .def) are the program's code as much as its sources.
            if (sources_only && extension != ".cpp" && extension != ".hpp" && extension != ".inc" &&
                extension != ".def")
                continue;
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace

std::map<std::string, std::vector<std::string>> tests_only_functions(const fs::path& root, const TreeRoots& roots) {
    // Every word of the program with each place it stands (file, offset), and the words the
    // others name.
    struct Place {
        std::size_t file;
        std::size_t at;
    };
    std::vector<std::string> names, texts;
    std::unordered_map<std::string, std::vector<Place>> in_program;
    for (const fs::path& file : files_under(root, roots.program, true)) {
        names.push_back(fs::relative(file, root).generic_string());
        texts.push_back(without_line_comments(read_file(file)));
        const std::size_t index = texts.size() - 1;
        for_each_word(texts.back(), [&](std::string_view word, std::size_t at) {
            in_program[std::string(word)].push_back({index, at});
        });
    }
    std::unordered_set<std::string> in_others;
    for (const fs::path& file : files_under(root, roots.others, false))
        for_each_word(without_line_comments(read_file(file)),
                      [&](std::string_view word, std::size_t) { in_others.emplace(word); });

    std::map<std::string, std::vector<std::string>> found;
    for (const auto& [word, places] : in_program) {
        if (word.size() <= 3 || word.starts_with("operator") || !in_others.contains(word)) continue;
        const auto stem = [&](const Place& p) { return fs::path(names[p.file]).replace_extension().generic_string(); };
        const auto header = [&](const Place& p) { return names[p.file].ends_with(".hpp"); };
        const bool one_header = places.size() == 1 && header(places[0]);
        const bool header_and_source = places.size() == 2 && places[0].file != places[1].file &&
                                       stem(places[0]) == stem(places[1]);
        if (!one_header && !header_and_source) continue;
        const auto defines = [&](const Place& p) { return opens_definition(texts[p.file], p.at + word.size()); };
        // A header and its source: the source must hold the definition, the header only its
        // declaration. A function the header defines is called where its source names it.
        const bool defined = one_header ? defines(places[0])
                                        : std::ranges::any_of(places, [&](const Place& p) {
                                              return !header(p) && defines(p);
                                          });
        if (!defined) continue;
        std::set<std::string> files;
        for (const Place& p : places) files.insert(names[p.file]);
        found[word] = {files.begin(), files.end()};
    }
    return found;
}

}  // namespace zelk::layout
