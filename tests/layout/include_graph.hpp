// The include graph between the folders of the executable's code: each edge is a file of one
// folder including a header of another (only headers that exist under the code's root count;
// library and system headers do not). A folder is the first part of a file's path below the
// root; files at the root itself belong to the folder ".".
#pragma once

#include <filesystem>
#include <istream>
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

// The top folders of the tree: every folder directly below the root, and "." when the root holds
// code files of its own.
std::set<std::string> top_folders_of(const std::filesystem::path& root);

// Each folder's floor, 1 the top. The floors are the table of docs/architecture.md: every row
// "| `name/` | N | ... |" gives folder name floor N, and the row of `main.cpp` gives the root's
// own files (folder ".") theirs. Other lines are not read.
using Floors = std::map<std::string, int>;
Floors read_floors(std::istream& doc);

// What breaks the floors, one line each: an edge to a higher floor (a smaller number), named with
// its first including line; a folder of the tree with no floor. An edge within one floor is allowed.
std::vector<std::string> floor_faults(const IncludeGraph& graph, const Floors& floors,
                                      const std::set<std::string>& folders);

}  // namespace zelk::layout
