/*
 * Tests the graph functions on small inputs, then holds the program's own tree to the same rules.
 * Cycles and floors are tried on graphs built in memory by graph_of, while reading the includes is
 * tried on files in a temporary folder. The tests of the real tree read the source root and the
 * architecture document through paths set by the build. They check that what they read is not
 * empty, because an empty graph or table could hide a wrong path.
 */
#include "include_graph.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "zelk/test/temp_dir.hpp"

namespace zelk::layout {
namespace {

// Gives each edge one made-up include, since floor_faults quotes the first include of an edge and
// needs the list not to be empty. An edge given twice would get two.
IncludeGraph graph_of(std::initializer_list<Edge> edges) {
    IncludeGraph graph;
    for (const Edge& edge : edges) graph[edge].push_back(edge.from + "/a.cpp -> " + edge.to + "/b.hpp");
    return graph;
}

TEST(IncludeCycles, FoundAsTheGroupsThatReachEachOther) {
    using Groups = std::vector<std::set<std::string>>;
    struct Case {
        const char* name;
        IncludeGraph graph;
        Groups cycles;
    };
    // The expected groups are in sorted order, as cycles_of returns them. In the ring of three, d
    // only leads in and e only leads out, so neither joins the group. In the last case b -> c
    // links the two rings one way, and they must stay apart.
    const std::vector<Case> cases = {
        {"a chain", graph_of({{"a", "b"}, {"b", "c"}, {"a", "c"}}), {}},
        {"two folders both ways", graph_of({{"a", "b"}, {"b", "a"}, {"b", "c"}}), {{"a", "b"}}},
        {"a ring of three beside a chain",
         graph_of({{"a", "b"}, {"b", "c"}, {"c", "a"}, {"d", "a"}, {"c", "e"}}),
         {{"a", "b", "c"}}},
        {"two rings apart",
         graph_of({{"a", "b"}, {"b", "a"}, {"c", "d"}, {"d", "c"}, {"b", "c"}}),
         {{"a", "b"}, {"c", "d"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cycles_of(c.graph), c.cycles) << c.name;
}

TEST(IncludeGraph, CountsOnlyHeadersOfTheTreeBetweenFolders) {
    test::TempDir dir;
    const std::filesystem::path root = dir.path();
    dir.write("main.cpp", "#include \"run/go.hpp\"\n#include <vector>\n");
    // The second include is spaced oddly and must still count. The third names a header that is
    // not in this tree, so it gives no edge.
    dir.write("run/go.hpp",
              "#pragma once\n  #  include \"low/deep/part.hpp\"\n#include \"zelk/base/error.hpp\"\n");
    // Adds nothing to the expected graph: the first include stays within run, and the second names
    // a file that does not exist.
    dir.write("run/go.cpp", "#include \"run/go.hpp\"\n#include \"low/missing.hpp\"\n");
    // If this comment were read as an include, an edge from low to run would appear.
    dir.write("low/deep/part.hpp", "#pragma once\n// #include \"run/go.hpp\" is only a comment\n");
    // A text file is not read, whatever it holds.
    dir.write("low/notes.txt", "#include \"run/go.hpp\"\n");

    const IncludeGraph graph = read_include_graph(root);
    const IncludeGraph expected = {
        {{".", "run"}, {"main.cpp -> run/go.hpp"}},
        {{"run", "low"}, {"run/go.hpp -> low/deep/part.hpp"}},
    };
    EXPECT_EQ(graph, expected);
}

TEST(IncludeFloors, CatchAnEdgeUpAndAFolderWithoutAFloor) {
    std::istringstream doc(
        "| folder | floor | owns |\n"
        "| --- | --- | --- |\n"
        "| `main.cpp` | 1 | the entry |\n"
        "| `high/` | 2 | the loops |\n"
        "| `low/` | 3 | the records |\n"
        "| `beside/` | 3 | more records |\n"
        "A line naming `stray/` outside the table gives it no floor.\n");
    const Floors floors = read_floors(doc);
    // The header row, the separator and the sentence about stray must leave no entry, so the whole
    // map is compared.
    EXPECT_EQ(floors, (Floors{{".", 1}, {"high", 2}, {"low", 3}, {"beside", 3}}));

    // low and beside include each other on floor 3. That is a cycle, but floor_faults does not
    // look for cycles and must accept it.
    IncludeGraph graph = graph_of({{".", "high"}, {"high", "low"}, {"low", "beside"}, {"beside", "low"}});
    const std::set<std::string> folders = {".", "high", "low", "beside"};
    EXPECT_TRUE(floor_faults(graph, floors, folders).empty()) << "down a floor and within one floor";

    // Two includes make one edge from floor 3 up to floor 2, and only the first may be quoted in
    // the fault.
    graph[{"low", "high"}] = {"low/a.cpp -> high/b.hpp", "low/c.cpp -> high/d.hpp"};
    std::set<std::string> with_stray = folders;
    with_stray.insert("stray");
    EXPECT_EQ(floor_faults(graph, floors, with_stray),
              (std::vector<std::string>{"stray has no floor",
                                        "low (floor 3) includes high (floor 2): low/a.cpp -> high/b.hpp"}));
}

TEST(IncludeFloors, EveryFolderOfTheProgramKeepsItsFloor) {
    std::ifstream doc(ZELK_ARCHITECTURE_MAP);
    ASSERT_TRUE(doc) << ZELK_ARCHITECTURE_MAP;
    const Floors floors = read_floors(doc);
    // A table whose layout no longer fits the row pattern would give no floors; this stops the
    // test with one clear failure instead of one for each folder.
    ASSERT_FALSE(floors.empty());
    for (const std::string& fault :
         floor_faults(read_include_graph(ZELK_SOURCE_ROOT), floors, top_folders_of(ZELK_SOURCE_ROOT)))
        ADD_FAILURE() << fault << "\n(a lower folder takes a callback, a steps record or an interface; or the "
                                  "folder's floor moves in docs/architecture.md)";
}

// Folder groups whose cycles are known and being untangled by their subsystems' own work; none is
// left, so a new cycle is untangled rather than listed. Each listed group must still be a cycle
// exactly as listed: a group that grows, shrinks or vanishes fails the check, so the list stays
// true and no new cycle hides behind an old one.
const std::vector<std::set<std::string>> known_cycles = {};

// Compares the cycles found with known_cycles both ways: a cycle not listed fails, and so does a
// listed one that is not found. The edges are printed even when the test passes, with the number
// of includes behind each.
TEST(IncludeGraph, TheFoldersOfTheProgramFormNoNewCycle) {
    const IncludeGraph graph = read_include_graph(ZELK_SOURCE_ROOT);
    ASSERT_FALSE(graph.empty());
    std::ostringstream listing;
    for (const auto& [edge, includes] : graph)
        listing << edge.from << " -> " << edge.to << " (" << includes.size() << ")\n";
    std::cout << "include edges between the folders of src/:\n" << listing.str();

    const std::vector<std::set<std::string>> cycles = cycles_of(graph);
    for (const std::set<std::string>& cycle : cycles) {
        // The sets must be equal, so a listed group that gains a folder counts as a new cycle.
        if (std::find(known_cycles.begin(), known_cycles.end(), cycle) != known_cycles.end()) continue;
        std::ostringstream edges;
        for (const auto& [edge, includes] : graph) {
            // Keeps only edges with both ends in the cycle; these are the includes of which some
            // must go to break it.
            if (!cycle.contains(edge.from) || !cycle.contains(edge.to)) continue;
            for (const std::string& include : includes) edges << "  " << include << "\n";
        }
        ADD_FAILURE() << "these folders include each other round a cycle; a lower one should take a "
                         "callback or an interface instead:\n"
                      << edges.str();
    }
    for (const std::set<std::string>& known : known_cycles) {
        // A listed group that grew or shrank is no longer found here, so it fails as well as the
        // changed cycle above.
        const bool still = std::find(cycles.begin(), cycles.end(), known) != cycles.end();
        std::string names;
        for (const std::string& folder : known) names += " " + folder;
        EXPECT_TRUE(still) << "the listed cycle of" << names
                           << " is no longer one as listed: update known_cycles";
    }
}

}  // namespace
}  // namespace zelk::layout
