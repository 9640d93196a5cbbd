// A virtual X display of the test's own: Xvfb started on a display number it picks and stopped
// when the test ends, so the OpenGL tests run with Mesa's software GL on a machine without a
// display.
#pragma once

#include <sys/types.h>

#include <string>

namespace zelk::test {

class VirtualDisplay {
  public:
    // Starts Xvfb on a free display number of its choosing, its screen `screen` ("WxHxD"), its
    // keyboard without auto-repeat; why() tells what went wrong.
    explicit VirtualDisplay(const std::string& screen = "640x480x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& name() const { return name_; }  // ":N"
    const std::string& why() const { return why_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
};

}  // namespace zelk::test
