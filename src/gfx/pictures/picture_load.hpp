// The shared shapes of picture loading: where a picture's path text lives (a path source), the
// outcome codes of a PCX load and the result of a picture load.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

// Where a path text lives: read up to its zero byte, written at an offset.
class PathSource {
public:
    virtual ~PathSource() = default;
    virtual Result<std::string> read(std::string_view label) const = 0;
    virtual Status write(std::size_t offset, std::string_view bytes, std::string_view label) = 0;
};

// A text kept in the session's byte buffers: a fixed buffer with its terminating zero.
class BufferPathSource final : public PathSource {
public:
    explicit BufferPathSource(std::size_t capacity) : bytes_(capacity, 0) {}
    BufferPathSource(std::string_view text, std::size_t capacity);
    Result<std::string> read(std::string_view label) const override;
    Status write(std::size_t offset, std::string_view bytes, std::string_view label) override;

private:
    std::vector<std::uint8_t> bytes_;
};

// One of the program's own fixed texts (24, 19, 25 or 26 bytes): readable, never written.
template <std::size_t N>
class OwnTextSource final : public PathSource {
public:
    explicit OwnTextSource(std::string_view text);
    Result<std::string> read(std::string_view label) const override;
    Status write(std::size_t, std::string_view, std::string_view) override;

private:
    std::array<std::uint8_t, N> bytes_{};
};

using OwnText24 = OwnTextSource<24>;
using OwnText19 = OwnTextSource<19>;
using OwnText26 = OwnTextSource<26>;
inline OwnText24 own_text_24(std::string_view text) { return OwnText24(text); }
inline OwnText19 own_text_19(std::string_view text) { return OwnText19(text); }
inline OwnText26 own_text_26(std::string_view text) { return OwnText26(text); }
Status refuse_own_text_write();

// How a PCX load ended when it did not end in a refusal text.
enum class PcxOutcome : std::uint8_t {
    NotOpened = 0,  // missing, or the open failed: quiet
    NoHeader = 1,
    BadPlanes = 2,
    NoPalette = 3,
    NotClosed = 4,
    Done = 5,
};

// The reason text of the codes 1 to 4 ("" for the others).
std::string_view pcx_reason(PcxOutcome outcome);

enum class LoadResult : std::uint8_t { Loaded, NotLoaded };

}  // namespace zelk::gfx
