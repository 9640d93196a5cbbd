// The screens' backdrop pictures: one record a screen that draws a backdrop, holding the game
// path of its picture in a buffer of exactly the path's length and its NUL. A few screens share a
// record, so a change to it shows on each of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/pictures/picture_load.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::menu {

// A record is the picture source the backdrop steps draw from.
class BackdropRecord final : public gfx::PathSource {
  public:
    explicit BackdropRecord(std::string_view path);
    std::size_t capacity() const { return bytes_.size(); }
    // The bytes before the first NUL ("a text with no end in its buffer" without one).
    Result<std::string> read_text();
    // Checked against the capacity before anything is written; a refused write changes nothing.
    Status write_at(std::size_t offset, std::string_view bytes);
    session::BorrowFlag flag() const { return flag_; }

    Result<std::string> read(std::string_view label) const override;
    Status write(std::size_t offset, std::string_view bytes, std::string_view label) override;

  private:
    std::vector<std::uint8_t> bytes_;
    mutable session::BorrowFlag flag_ = 0;
};

inline constexpr std::string_view screens_folder = "files\\g\\graphics\\screens\\";

struct Backdrops {
    std::vector<BackdropRecord> records;
    // The record of each loop id (none: the loop draws no backdrop of its own).
    std::vector<std::optional<std::uint8_t>> of_loop;
};
Backdrops build_backdrops();

// The backdrop record of a loop, none when it has no backdrop.
BackdropRecord* backdrop_of(Backdrops& backdrops, std::uint8_t loop);

}  // namespace zelk::menu
