/*
 * Checks a folder's README in two steps: its size against readme_byte_limit, then the names in its
 * table against the subfolders on disk. table_folders reads the names from the text, and
 * readme_faults turns each difference into a line. Rows naming folders that do not exist are not
 * faults.
 */
#include "folder_readme.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace zelk::layout {

namespace {

// The first cells of the README's table rows that name a folder: "| `name/` |" gives "name".
std::set<std::string> table_folders(std::istream& text) {
    std::set<std::string> named;
    for (std::string line; std::getline(text, line);) {
        const std::size_t open = line.find_first_not_of(' ');
        // The match must be exact, with one space between the bar and the backtick, so header and
        // separator rows fall out here.
        if (open == std::string::npos || line.compare(open, 3, "| `") != 0) continue;
        const std::size_t close = line.find('`', open + 3);
        if (close == std::string::npos || close == open + 3 || line[close - 1] != '/') continue;
        // Drops the slash before the closing backtick: for "| `loops/` |" open is 0 and close is
        // 9, so 5 characters from position 3 give "loops".
        named.insert(line.substr(open + 3, close - open - 4));
    }
    return named;
}

}  // namespace

std::vector<std::string> readme_faults(const std::filesystem::path& folder, const std::string& name,
                                       const std::filesystem::path& listed) {
    const std::filesystem::path readme = folder / "README.md";
    std::ifstream file(readme, std::ios::binary);
    // Nothing else can be checked without the page, so this fault stands alone.
    if (!file) return {name + " has no README.md"};
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> faults;
    const std::size_t size = text.str().size();
    if (size > readme_byte_limit)
        faults.push_back(name + "/README.md is " + std::to_string(size) + " bytes, over " +
                         std::to_string(readme_byte_limit));
    const std::set<std::string> named = table_folders(text);
    std::vector<std::string> subfolders;
    // Looks only at direct children; deeper folders need no row.
    for (const auto& entry : std::filesystem::directory_iterator(listed.empty() ? folder : listed))
        if (entry.is_directory()) subfolders.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the faults in a fixed order for the tests.
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& sub : subfolders)
        if (!named.contains(sub)) faults.push_back(name + "/README.md has no table row for `" + sub + "/`");
    return faults;
}

}  // namespace zelk::layout
