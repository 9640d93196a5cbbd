// Test hooks for the memory layer: installs, once per test program, host hooks that keep every
// report line and turn a refusal into a zelk::Panic with the text "{what} refused: {why}".
#pragma once

#include <string>
#include <vector>

namespace zelk::test {

class ReportCatcher {
public:
    ReportCatcher();   // installs the hooks if needed and forgets earlier lines
    ~ReportCatcher();
    std::vector<std::string> lines() const;
    std::string last() const;  // the last line, or "" when none came
    void clear();
};

}  // namespace zelk::test
