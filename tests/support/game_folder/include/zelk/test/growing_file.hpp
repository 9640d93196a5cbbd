// A file read again and again while a program writes it (a running game's log, its output): each
// read takes only the bytes the file gained since the last, so a wait that reads it every few
// milliseconds costs what the program wrote, not the whole file each time. The file only grows
// while one program writes it; a file that became shorter, or whose bytes before the old end are
// no longer those read (a new run in the same folder started it again), is read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelk::test {

class GrowingFile {
  public:
    explicit GrowingFile(std::filesystem::path path) : path_(std::move(path)) {}

    // Reads what the file gained and gives its whole text (empty while it cannot be read). The
    // text stays as it is until the next refresh.
    const std::string& refresh();
    const std::string& text() const { return text_; }
    // How often the text was read whole since the first read because the file was no longer
    // what had been read: a position in the text holds while this stays the same.
    std::size_t restarts() const { return restarts_; }

  private:
    void restart();
    std::filesystem::path path_;
    std::string text_;
    std::size_t restarts_ = 0;
    std::uint64_t device_ = 0, inode_ = 0;  // the file the text was read from
};

// The occurrences of a text in a growing text, counted as count_of counts them in the whole text
// (from the start, each one after the last), only the new part searched at each count.
class GrowingCount {
  public:
    explicit GrowingCount(std::string_view needle) : needle_(needle) {}
    // The count in `file`'s text as its last refresh left it.
    std::size_t in(const GrowingFile& file);

  private:
    std::string needle_;
    std::size_t restarts_ = 0;  // the file's restarts at the last count
    std::size_t count_ = 0;
    std::size_t next_ = 0;     // where the search goes on: past the last occurrence counted
    std::size_t scanned_ = 0;  // the text's length at the last count
};

}  // namespace zelk::test
