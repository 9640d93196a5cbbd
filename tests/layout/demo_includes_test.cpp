/*
 * Checks banned_includes twice: first on a small made-up tree where each expected fault is known,
 * then on the real tree with the project's own rules. The first test shows that the scan finds
 * what it should, which gives an empty result in the second its meaning. Both go through the same
 * IncludeBan type, so a new rule is only a new row.
 */
#include "demo_includes.hpp"

#include <gtest/gtest.h>

#include "zelk/test/temp_dir.hpp"

namespace zelk::layout {
namespace {

TEST(DemoIncludes, CatchAPrefixAndAHeaderOfTheTreeButNotALocalOneOrAComment) {
    test::TempDir dir;
    dir.write("src/race/lap.hpp", "#pragma once\n");
    dir.write("demo/src/painter.hpp", "#pragma once\n");
    // Neither of these may be reported: src/painter.hpp does not exist, so the local header is not
    // one of the src tree, and the gtest line is a comment.
    dir.write("demo/src/sky.cpp", "#include \"painter.hpp\"\n#include <vector>\n// #include <gtest/gtest.h>\n");
    // Gives one fault for each kind of ban; the second line also checks that odd spacing around
    // the # still matches.
    dir.write("demo/src/road.cpp", "#include \"race/lap.hpp\"\n  #  include <gtest/gtest.h>\n");
    // Holds a banned include but has the wrong extension, so it must not appear in any result.
    dir.write("demo/src/notes.txt", "#include <gtest/gtest.h>\n");
    // Only the first include matches the zelk/demo/ prefix; sharing zelk/ is not enough.
    dir.write("core/a.cpp", "#include \"zelk/demo/game_folder.hpp\"\n#include \"zelk/base/error.hpp\"\n");
    struct Case {
        const char* name;
        IncludeBan ban;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases = {
        {"a test library's header", {"demo", {"gtest/", "zelk/test/"}, ""}, {"demo/src/road.cpp -> gtest/gtest.h"}},
        {"a header of the program's tree", {"demo/src", {}, "src"}, {"demo/src/road.cpp -> race/lap.hpp"}},
        {"the demo's headers from a library", {"core", {"zelk/demo/"}, ""}, {"core/a.cpp -> zelk/demo/game_folder.hpp"}},
        {"a folder not there", {"gone", {"x/"}, ""}, {"gone is not there"}},
    };
    for (const Case& c : cases) EXPECT_EQ(banned_includes(dir.path(), c.ban), c.faults) << c.name;
}

// The project's rules, as docs/architecture.md's table of the libraries gives them.
TEST(DemoIncludes, TheDemoFolderStandsOverTheProductAndBesideTheTests) {
    struct Rule {
        IncludeBan ban;
        const char* why;
    };
    const std::vector<Rule> rules = {
        {{"zelk_base", {"zelk/demo/"}, ""}, "a library of the product includes nothing of the demo folder"},
        {{"zelk_core", {"zelk/demo/"}, ""}, "a library of the product includes nothing of the demo folder"},
        {{"zelk_platform", {"zelk/demo/"}, ""}, "a library of the product includes nothing of the demo folder"},
        {{"src", {"zelk/demo/"}, ""}, "the program includes nothing of the demo folder"},
        {{"demo", {"zelk/test/", "gtest/", "gmock/"}, ""}, "the demo folder's writer links no test library"},
        {{"demo/include", {}, "src"}, "zelk_demo (pictures, file formats) stands below the program"},
        {{"demo/src", {}, "src"}, "zelk_demo (pictures, file formats) stands below the program"},
    };
    // ADD_FAILURE does not stop the test, so one run lists the faults of all the rules.
    for (const Rule& rule : rules)
        for (const std::string& fault : banned_includes(ZELK_TREE_ROOT, rule.ban)) ADD_FAILURE() << fault << ": " << rule.why;
}

}  // namespace
}  // namespace zelk::layout
