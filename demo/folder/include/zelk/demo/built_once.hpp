// Bytes a test builds the same way every time (the demo folder, its recorded replay), built once
// for all the processes of one test program instead of once in each: ctest runs every case in a
// process of its own, and each played case built the whole folder and raced its replay again.
// They are kept in a file beside the program, named for what they are and marked with the
// program's own identity (its file's device, inode, size and time) and that of the outside files
// the build reads, so that a rebuilt program or a changed input builds them afresh. Processes
// that start together wait on a lock while one of them builds; a file that is not whole or not
// marked for this program is never read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace zelk::test {

// The bytes `build` gives, from the kept file of `name` when it holds this program's; otherwise
// built, kept and given. Where no file can be kept beside the program they are only built.
std::vector<std::uint8_t> built_once(std::string_view name, std::span<const std::filesystem::path> inputs,
                                     const std::function<std::vector<std::uint8_t>()>& build);

}  // namespace zelk::test
