// Test catcher of the program log's lines: while one lives, every line written through
// zelk::program_log is kept here instead of being dropped.
#pragma once

#include <string>
#include <vector>

namespace zelk::test {

class ProgramLines {
  public:
    ProgramLines();   // installs the catching writer and forgets earlier lines
    ~ProgramLines();  // drops lines again
    ProgramLines(const ProgramLines&) = delete;
    ProgramLines& operator=(const ProgramLines&) = delete;
    std::vector<std::string> lines() const;
    std::string last() const;  // the last line, or "" when none came
};

}  // namespace zelk::test
