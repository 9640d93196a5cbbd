#include "include_graph.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

namespace zelk::layout {
namespace {

std::string folder_of(const std::string& relative) {
    const std::size_t slash = relative.find('/');
    return slash == std::string::npos ? std::string(".") : relative.substr(0, slash);
}

}  // namespace

IncludeGraph read_include_graph(const std::filesystem::path& root) {
    static const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
    IncludeGraph graph;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp") continue;
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, match, include_line)) continue;
            const std::string included = match[1].str();
            if (!std::filesystem::exists(root / included)) continue;
            Edge edge{folder_of(relative), folder_of(included)};
            if (edge.from != edge.to) graph[edge].push_back(relative + " -> " + included);
        }
    }
    for (auto& [edge, includes] : graph) std::sort(includes.begin(), includes.end());
    return graph;
}

std::vector<std::set<std::string>> cycles_of(const IncludeGraph& graph) {
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [edge, includes] : graph) {
        next[edge.from].push_back(edge.to);
        next[edge.to];
    }
    // Tarjan's strongly connected parts.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::set<std::string>> cycles;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        on_stack.insert(v);
        for (const std::string& w : next[v]) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (on_stack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::set<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            part.insert(w);
        } while (w != v);
        if (part.size() > 1) cycles.push_back(std::move(part));
    };
    for (const auto& [v, targets] : next)
        if (!index.contains(v)) visit(v);
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

}  // namespace zelk::layout
