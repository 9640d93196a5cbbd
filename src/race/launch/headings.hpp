// The heading lines of the race's start and end in the game log: each heading raises the log's
// indent by 3 and the next one lowers it again first.
#pragma once

#include <string_view>

#include "logfile/game_log.hpp"

namespace zelk::race {

class Headings {
  public:
    void heading(std::string_view text) {
        close();
        logfile::write_line(text, true, 1);
        logfile::set_log_indent(logfile::log_indent() + 3);
        open_ = true;
    }
    void close() {
        if (open_) logfile::set_log_indent(logfile::log_indent() - 3);
        open_ = false;
    }

  private:
    bool open_ = false;
};

inline void log_line(std::string_view text) {
    logfile::write_line(text, true, 1);
}

// Runs an operation that may be empty.
template <typename Fn, typename... Args>
auto run_op(const Fn& op, Args&&... args) -> decltype(op(std::forward<Args>(args)...)) {
    if (!op) return {};
    return op(std::forward<Args>(args)...);
}

}  // namespace zelk::race
