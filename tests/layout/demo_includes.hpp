// What the demo folder's code may include and who may include it. The folder is made by demo/
// over the product's code: no library of the product and not the program include its headers
// (the tests and its own writer's program do), it includes nothing of the tests, and its pictures
// and file formats (zelk_demo: demo/include, demo/src) nothing of the program (src/), which only
// the folder's writer (demo/folder) stands on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelk::layout {

// Includes the files of one folder may not make: a path that starts with one of `prefixes`, or a
// header of the folder `from_tree` (below the root, where its files include each other by the
// path below it: an include that names a file there).
struct IncludeBan {
    std::string folder;  // below the root; every .cpp and .hpp file below it is read
    std::vector<std::string> prefixes;
    std::string from_tree;  // empty: none
};

// Each banned include of the folder's files, as "demo/src/a.cpp -> gtest/gtest.h", in file order.
std::vector<std::string> banned_includes(const std::filesystem::path& root, const IncludeBan& ban);

}  // namespace zelk::layout
