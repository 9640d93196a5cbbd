// The include graph between the folders of the executable's code: each edge is a file of one
// folder including a header of another (only headers that exist under the code's root count;
// library and system headers do not). A folder is the first part of a file's path below the
// root; files at the root itself belong to the folder ".".
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelk::layout {

struct Edge {
    std::string from, to;
    auto operator<=>(const Edge&) const = default;
};

// Each edge with the includes that make it ("gfx/owner.hpp -> files/open/scratch.hpp").
using IncludeGraph = std::map<Edge, std::vector<std::string>>;

// Reads every .cpp and .hpp file below the root.
IncludeGraph read_include_graph(const std::filesystem::path& root);

// The groups of folders that reach each other through their edges (strongly connected parts of
// more than one folder), each sorted, in sorted order.
std::vector<std::set<std::string>> cycles_of(const IncludeGraph& graph);

}  // namespace zelk::layout
