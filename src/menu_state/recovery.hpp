// The way back to the main menu: a Recoverable failure anywhere below a caught main-menu run (a
// menu action, a nested loop, a race started from the menus) is reported here and unwinds with
// its text to the nearest catch, which is the main menu screen's pick or the front end; with no
// catch running (`menu_depth` 0) the program ends.
#pragma once

#include <exception>
#include <optional>
#include <string>

namespace zelk::menu {

// The one unwinding the catches take. It is no std::exception, so that nothing but a catch of
// its own type stops it.
class Recovery {
  public:
    explicit Recovery(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// Traces "recover: back to the main menu: {text}"; then unwinds with the text when a catch runs,
// else ends the program with "an error with nowhere to go back to: {text}" as its message and
// its title.
[[noreturn]] void report_recovery(const std::string& text);

// The text of a caught unwinding when it is a recovery; none for any other (the catch lets it
// go on).
std::optional<std::string> panic_text(const std::exception_ptr& payload);

// Holds `menu_depth` one higher for its life: a catching run.
class CatchingRun {
  public:
    CatchingRun();
    ~CatchingRun();
    CatchingRun(const CatchingRun&) = delete;
    CatchingRun& operator=(const CatchingRun&) = delete;
    // Lowers the depth now (once).
    void leave();

  private:
    bool open_ = true;
};

}  // namespace zelk::menu
