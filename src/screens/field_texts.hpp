// Names read out of fixed windows of a record: the bytes before the window's first zero byte, or
// none when the window holds no zero byte (the caller says which record lost its end).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelk::screens {

// Bytes 28..63 of a best-scores entry.
std::optional<std::string> field_text_36(std::span<const std::uint8_t> entry);
// Bytes 36..83 of a best-scores entry of the other kind.
std::optional<std::string> field_text_48(std::span<const std::uint8_t> entry);
// Bytes 0..31 and then 52..119 of a record, as one 100-byte window: a championship standings
// entry's name, its own words between them passed over.
std::optional<std::string> field_text_100(std::span<const std::uint8_t> record);
// Bytes 12..135 of a record.
// Used by: nothing (the window family's member for "a record reached through a pointer"; no
// drawing step names that record).
std::optional<std::string> field_text_124(std::span<const std::uint8_t> record);

}  // namespace zelk::screens
