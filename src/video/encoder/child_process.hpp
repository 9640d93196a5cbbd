// The video code's outside programs (ffmpeg, and the program's own file for a render): started
// from an argument vector, never through a shell, with each standard stream given nothing, a
// pipe or this process's own.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::video {

enum class ChildStream { Nothing, Pipe, Inherit };

struct ChildCommand {
    std::string program;  // looked for on the PATH when it holds no slash
    std::vector<std::string> arguments;
    ChildStream input = ChildStream::Nothing;
    ChildStream output = ChildStream::Nothing;
    ChildStream errors = ChildStream::Nothing;
    // "NAME=value" entries put in place of (or beside) this process's environment; a "NAME"
    // alone takes that name out of the child's.
    std::vector<std::string> environment{};
    // The child and the programs it starts in a process group of their own, which a kill ends
    // whole (a render child and its encoders).
    bool own_group = false;
};

// A started child; the pipe ends are -1 where the stream is not piped.
struct Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
    bool group = false;  // the child leads a process group of its own
};

// Starts the command; the error is the system's reason ("No such file or directory").
Result<Child> start_child(const ChildCommand& command);
// The raw wait status once the child has ended, none while it runs (never blocks).
std::optional<int> child_ended(Child& child);
// Waits for the child; its raw wait status, or the reason the wait failed.
Result<int> wait_for_child(Child& child);
// Signal 9, then the wait.
void kill_child(Child& child);
// Closes a pipe end (-1 does nothing) and sets it to -1.
void close_end(int& end);
// Reads the pipe to its end and closes it, even when a read fails.
std::string read_to_end(int& end);

bool status_succeeded(int status);
// "exit status: 1", "signal: 9".
std::string status_text(int status);
// The first line of the text that is not blank, without its line end.
std::string first_line(std::string_view text);
std::optional<std::string> first_non_blank_line(std::string_view text);

// Runs the command to its end with its output read; the status and the output, or the reason it
// could not start.
struct Finished {
    int status = 0;
    std::string output;
};
Result<Finished> run_child(const ChildCommand& command);

}  // namespace zelk::video
