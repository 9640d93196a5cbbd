// Test hooks for the memory layer: installs, once per test program, host hooks that keep every
// report line and turn a refusal into a zelk::Panic with the text "{what} refused: {why}".
#pragma once

#include <cstdint>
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

// Keeps every block the sound layer hands to the host's sound hook (the same hooks as above).
class SoundListener {
public:
    SoundListener();  // installs the hooks if needed and forgets earlier samples
    std::vector<std::int16_t> samples() const;
    void clear();
};

}  // namespace zelk::test
