// What a launch refusal leaves in the program log: the run ends with code 1 in a death test's
// child, and the text it logged is read back in the parent.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "zelk/test/program_log.hpp"

namespace zelk::menu::launch::refusal_text {

// The log's text written by the call, which must end the process with code 1.
template <typename Fn>
std::string refusal_logged(Fn&& call) {
    test::ProgramLog log;
    EXPECT_EXIT(call(), testing::ExitedWithCode(1), "");
    std::string text;
    for (const std::string& line : log.lines()) text += line + "\n";
    return text;
}

// The refusal's text as "menu::launch: What the command line ...:\n{message}\n" and the end line.
inline std::string refusal_lines(const std::string& message) {
    return "menu::launch: What the command line asked for cannot start:\n" + message +
           "\nstandalone: ending: a launch that cannot start\n";
}

}  // namespace zelk::menu::launch::refusal_text
