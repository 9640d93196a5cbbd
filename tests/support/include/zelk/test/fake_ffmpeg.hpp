// A stand-in `ffmpeg` for the video tests: a small script in a folder of its own, which is the
// whole PATH while it lives, so that no other ffmpeg is ever found. It records every call's
// arguments, prints a chosen encoder list, and for each kind of call does what the test switched
// on: a test encode that fails or hangs, a join that fails, a check that reports damage, an
// encoder that will not list at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

class FakeFfmpeg {
  public:
    // The encoder list it prints for "-encoders", one name a line.
    explicit FakeFfmpeg(std::string_view listing);

    // Switches, each a file the script looks for: "test_fails", "test_hangs", "join_fails",
    // "damaged", "list_fails", "main_fails", "start_fails" (the script removes itself once it
    // has listed its encoders, so that the encode cannot start), "check_fails_quietly",
    // "main_stalls" (the encode writes a part of its file, then takes no more frames until it
    // is killed).
    void turn_on(std::string_view behaviour) const;
    // The picture check writes these bytes as its error output and ends successfully
    // ("check_fails_quietly" instead ends it with 3 and no output).
    void check_writes(std::string_view errors) const;
    // Every call's arguments, in order.
    std::vector<std::vector<std::string>> calls() const;
    // The calls whose arguments hold the word.
    std::vector<std::vector<std::string>> calls_with(std::string_view word) const;
    const std::filesystem::path& folder() const { return dir_.path(); }

  private:
    TempDir dir_;
    ScopedEnv path_;
};

// A PATH that holds no ffmpeg for the life of the object.
class NoFfmpeg {
  public:
    NoFfmpeg();

  private:
    TempDir dir_;
    ScopedEnv path_;
};

}  // namespace zelk::test
