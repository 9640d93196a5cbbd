// A set of files replaced together: each is first written whole beside its target (".tmp"), and
// only when all are written are they renamed over their targets, in the order they were staged.
// Temporary files that were not renamed are removed when the set goes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/open/open_files.hpp"
#include "zelk/base/error.hpp"

namespace zelk::files {

// One write call on a staged file, given the target's game path; the count it wrote (a short
// count is not whole). Tests put failures in its place.
using StagedWrite = std::function<Result<std::size_t>(std::string_view game_path, FileId, std::span<const std::uint8_t>)>;

enum class Staged : std::uint8_t { Written, NotWhole };

class StagedFiles {
  public:
    explicit StagedFiles(StagedWrite write = {});
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // A game file: its bytes to the temporary file through the files layer. The open's own error
    // when it cannot be opened; NotWhole when a write or the close did not complete.
    Result<Staged> stage(std::string_view game_path, std::span<const std::uint8_t> bytes);
    // A file of the player's own at a host path, written private (0600); the system's text when
    // it cannot be written.
    Status stage_private(const std::string& host_path, const std::string& text);

    // Renames every staged file over its target in order; the first failure stops it (the files
    // renamed before stay so).
    Status commit();
    // Whether a rename has been done: from then on the old files cannot all be had back.
    bool any_renamed() const { return renamed_ != 0; }

  private:
    struct Entry {
        std::string temporary;
        std::string target;
        bool host = false;  // host paths rather than game paths
    };
    void drop(const Entry& entry);

    StagedWrite write_;
    std::vector<Entry> entries_;
    std::size_t renamed_ = 0;
};

}  // namespace zelk::files
