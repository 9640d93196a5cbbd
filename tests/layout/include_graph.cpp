/*
 * Reads the includes between top folders into a graph, and checks that graph for cycles and for
 * edges that go against the floors. read_include_graph builds the edges, which cycles_of and
 * floor_faults then read without touching the disk. floor_faults also needs the floors parsed by
 * read_floors and the folder names from top_folders_of. All of them use "." for files at the root,
 * so the names match across the results.
 */
#include "include_graph.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

namespace zelk::layout {
namespace {

// Gives "low" for "low/deep/part.hpp" and "." for "main.cpp", which has no slash.
std::string folder_of(const std::string& relative) {
    const std::size_t slash = relative.find('/');
    return slash == std::string::npos ? std::string(".") : relative.substr(0, slash);
}

}  // namespace

IncludeGraph read_include_graph(const std::filesystem::path& root) {
    // Only the quoted form counts; an include in angle brackets adds no edge even if the tree has
    // such a file.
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
            // The path is tried from the root, not from the including file's folder, so a header
            // named relative to its neighbour is passed over unless the root has that path too.
            if (!std::filesystem::exists(root / included)) continue;
            Edge edge{folder_of(relative), folder_of(included)};
            // Includes within one folder are dropped, so the graph has no edge from a folder to
            // itself.
            if (edge.from != edge.to) graph[edge].push_back(relative + " -> " + included);
        }
    }
    // Files come in no fixed order. floor_faults quotes the first include of an edge, so sorting
    // keeps its message the same between runs.
    for (auto& [edge, includes] : graph) std::sort(includes.begin(), includes.end());
    return graph;
}

std::vector<std::set<std::string>> cycles_of(const IncludeGraph& graph) {
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [edge, includes] : graph) {
        next[edge.from].push_back(edge.to);
        // Makes an entry for a folder that includes nothing. With every folder present before the
        // walk, the lookups in visit add no keys while the loops run over the map.
        next[edge.to];
    }
    // Tarjan's strongly connected parts.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on_stack;
    std::vector<std::set<std::string>> cycles;
    int counter = 0;
    // index is the order of discovery, and low the smallest index found reachable within the open
    // group. For a -> b -> a, a gets 0 and b gets 1; the edge back lowers b's low to 0, so b stays
    // on the stack until a closes the group.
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
        // Equal values mean that v was the first folder reached in its group, and what lies above
        // it on the stack is the rest of it.
        if (low[v] != index[v]) return;
        std::set<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            on_stack.erase(w);
            part.insert(w);
        } while (w != v);
        // A folder in no cycle comes off the stack as a group of one and is not reported.
        if (part.size() > 1) cycles.push_back(std::move(part));
    };
    for (const auto& [v, targets] : next)
        if (!index.contains(v)) visit(v);
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

std::set<std::string> top_folders_of(const std::filesystem::path& root) {
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
        else if (extension == ".cpp" || extension == ".hpp") folders.insert(".");
    }
    return folders;
}

Floors read_floors(std::istream& doc) {
    // Takes a name in backticks with no slash inside, an optional slash at its end, and a second
    // cell made only of digits. A header or separator row fails on one of these.
    static const std::regex floor_row(R"re(^\|\s*`([^`/]+)(/?)`\s*\|\s*([0-9]+)\s*\|)re");
    Floors floors;
    std::string line;
    std::smatch match;
    while (std::getline(doc, line)) {
        if (!std::regex_search(line, match, floor_row)) continue;
        const bool folder = match[2].length() > 0;
        // A name without its slash is a file, and only main.cpp stands for a folder, the root's
        // ".".
        if (!folder && match[1].str() != "main.cpp") continue;
        // If a folder has two rows, the later one wins.
        floors[folder ? match[1].str() : std::string(".")] = std::stoi(match[3].str());
    }
    return floors;
}

std::vector<std::string> floor_faults(const IncludeGraph& graph, const Floors& floors,
                                      const std::set<std::string>& folders) {
    std::vector<std::string> faults;
    // These faults come before those of the edges, in the set's sorted order.
    for (const std::string& folder : folders)
        if (!floors.contains(folder)) faults.push_back(folder + " has no floor");
    for (const auto& [edge, includes] : graph) {
        const auto from = floors.find(edge.from), to = floors.find(edge.to);
        // An edge with an unknown floor at either end cannot be judged and is skipped. Floor 3
        // including floor 2 is a fault, since 2 < 3; 2 including 3, or 3 including 3, is not.
        if (from == floors.end() || to == floors.end() || to->second >= from->second) continue;
        faults.push_back(edge.from + " (floor " + std::to_string(from->second) + ") includes " + edge.to +
                         " (floor " + std::to_string(to->second) + "): " + includes.front());
    }
    return faults;
}

}  // namespace zelk::layout
