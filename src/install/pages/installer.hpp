// The installer: a short run of pages (language, install, folder, space, uninstall question)
// answered with the keyboard, and the two working pages that install and uninstall.
#pragma once

#include <cstdint>
#include <string>

#include "install/pages/page_sink.hpp"
#include "install/pages/vars.hpp"
#include "install/steps/steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::install {

// The window, clock and keys the pages run with.
class InstallerHost : public StepHost, public PageSink {
  public:
    virtual void follow_window() = 0;
    virtual bool lock_screen() = 0;
    // Washes the picture onto the window (the screen is locked).
    virtual Status wash() = 0;
    // Unlocks the screen and shows the frame.
    virtual void show_frame() = 0;
    virtual std::uint32_t tick() = 0;
    // The last key code, cleared by taking it (0: none).
    virtual std::uint8_t take_key() = 0;
    virtual std::string take_typed_text() = 0;
    virtual void sleep_ms(unsigned ms) = 0;
    // Loads the language again after the language page chose one.
    virtual Status compile_language() = 0;
    // Keypad 0 that the page did not use: a screenshot of the screen when screenshots are on.
    virtual void take_screenshot() {}
};

inline constexpr int uninstall_page = 0;
inline constexpr int first_page = 2;

// Runs the pages from the start page until one ends the installer.
Status installer(InstallVars& vars, InstallerHost& host, int start_page, const StepSeams& seams = {});

}  // namespace zelk::install
