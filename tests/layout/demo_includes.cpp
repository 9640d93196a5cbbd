/*
 * Scans one folder's code files line by line and collects the includes that start with a banned
 * prefix or name a file under the ban's from_tree.
 */
#include "demo_includes.hpp"

#include <algorithm>
#include <fstream>
#include <regex>

namespace zelk::layout {

std::vector<std::string> banned_includes(const std::filesystem::path& root, const IncludeBan& ban) {
    // The anchor at the line's start keeps an include behind // from matching; spaces around the #
    // are allowed.
    static const std::regex include_line(R"re(^\s*#\s*include\s+["<]([^">]+)[">])re");
    std::vector<std::string> faults;
    const std::filesystem::path folder = root / ban.folder;
    // The directory iterator would throw on a missing folder; this way it shows as a fault.
    if (!std::filesystem::is_directory(folder)) return {ban.folder + " is not there"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) continue;
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, match, include_line)) continue;
            const std::string included = match[1].str();
            const bool by_prefix = std::any_of(ban.prefixes.begin(), ban.prefixes.end(), [&](const std::string& prefix) {
                return included.starts_with(prefix);
            });
            // Without the empty check the path would become root / included, and headers found
            // from the root itself would count.
            const bool from_tree =
                !ban.from_tree.empty() && std::filesystem::is_regular_file(root / ban.from_tree / included);
            if (by_prefix || from_tree) faults.push_back(relative + " -> " + included);
        }
    }
    // The iterator's order is unspecified, so sorting makes the result repeatable.
    std::sort(faults.begin(), faults.end());
    return faults;
}

}  // namespace zelk::layout
