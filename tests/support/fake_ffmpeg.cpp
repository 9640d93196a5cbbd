/*
 * Puts a shell script named ffmpeg into a temporary folder and makes that folder the whole PATH,
 * so code under test runs the script instead of a real encoder. The script appends its arguments
 * to a file there, then picks its behaviour by the first pattern they match and by which flag
 * files exist. Tests set those files before a call and read the recorded calls after it.
 */
#include "zelk/test/fake_ffmpeg.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace zelk::test {

namespace {

// The last argument is the file a writing call makes.
constexpr std::string_view fake_ffmpeg_script = R"(#!/bin/sh
PATH=/usr/bin:/bin
dir=$(dirname "$0")
# One write a call: calls running at once (an encode and a check) never interleave their lines.
record=$(for word in "$@"; do printf '%s\n' "$word"; done; printf '%s' '--end--')
printf '%s\n' "$record" >> "$dir/calls"
for last in "$@"; do :; done
case " $* " in
  *" -encoders "*)
    [ -f "$dir/list_fails" ] && exit 1
    [ -f "$dir/start_fails" ] && rm -f "$0"
    cat "$dir/listing"; exit 0;;
  *" lavfi "*)
    [ -f "$dir/test_hangs" ] && exec sleep 1000
    [ -f "$dir/test_fails" ] && { printf 'no device here\nsecond line\n' >&2; exit 1; }
    exit 0;;
  *" -map "*)
    [ -f "$dir/join_fails" ] && exit 1
    : > "$last"; exit 0;;
  *" -i - "*)
    [ -f "$dir/main_stalls" ] && { printf 'part' > "$last"; exec sleep 1000; }
    cat > /dev/null
    [ -f "$dir/main_fails" ] && { printf 'part' > "$last"; printf '\n  \nthe frames are wrong\n' >&2; exit 1; }
    : > "$last"; exit 0;;
  *" null "*)
    [ -f "$dir/damaged" ] && { printf 'corrupt frame\n' >&2; exit 1; }
    [ -f "$dir/check_errors" ] && { cat "$dir/check_errors" >&2; exit 0; }
    [ -f "$dir/check_fails_quietly" ] && exit 3
    exit 0;;
esac
exit 0
)";

}  // namespace

FakeFfmpeg::FakeFfmpeg(std::string_view listing) {
    const auto script = dir_.write("ffmpeg", fake_ffmpeg_script);
    ::chmod(script.c_str(), 0755);
    dir_.write("listing", listing);
    // Alone on the PATH, so that no other ffmpeg is ever found.
    path_.set("PATH", dir_.path().string());
}

// The script only tests that the file exists, so its content does not matter. With start_fails,
// the listing call deletes the script itself, and later calls find no program to start.
void FakeFfmpeg::turn_on(std::string_view behaviour) const { dir_.write(behaviour, "on"); }

// The checking call prints this text to its error output and still exits with 0, unless damaged is
// on, which is tested first.
void FakeFfmpeg::check_writes(std::string_view errors) const { dir_.write("check_errors", errors); }

std::vector<std::vector<std::string>> FakeFfmpeg::calls() const {
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(dir_.path() / "calls");
    std::vector<std::string> call;
    for (std::string line; std::getline(in, line);) {
        // Each argument has its own line and the marker ends a call: "-i", "-", "--end--" become
        // one call of two words. Without a recorded call the file is missing and the result is
        // empty.
        if (line == "--end--") {
            calls.push_back(std::move(call));
            call.clear();
        } else {
            call.push_back(line);
        }
    }
    return calls;
}

std::vector<std::vector<std::string>> FakeFfmpeg::calls_with(std::string_view word) const {
    std::vector<std::vector<std::string>> found;
    for (auto& call : calls()) {
        // Compares whole arguments: "-map" does not find a call that only has "-map_metadata".
        if (std::find(call.begin(), call.end(), word) != call.end()) found.push_back(call);
    }
    return found;
}

// Nothing is written into the folder here, so a search of the PATH finds no ffmpeg.
NoFfmpeg::NoFfmpeg() : path_("PATH", dir_.path().string()) {}

}  // namespace zelk::test
