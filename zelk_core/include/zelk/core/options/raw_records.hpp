// The game's raw records in the options document: a record of fixed size becomes one table of
// named keys, every byte of it under exactly one key. One layout table per record kind says
// which key holds which bytes; reading, writing (raw_records_document.hpp) and the conversions
// to and from the model's blocks (here) all walk that table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/options/read_error.hpp"

namespace zelk::options::document {

enum class Cell : std::uint8_t { U8, U16, U32, I32, F32, Name };

inline constexpr std::size_t name_field_size = 32;
inline constexpr std::size_t outside_record = ~std::size_t{0};

struct RawKey {
    std::string_view key;
    Cell cell;
    std::size_t offset;      // in the record; outside_record for a name kept beside it
    std::size_t count = 0;   // 0 for one value, else the array's fixed length
    std::size_t stride = 0;  // bytes from one element to the next; 0 for the cell's size
    bool required = true;    // false: absent reads 0, and 0 is not written
    TooLong too_long = TooLong::FewerElements;
};

struct RawLayout {
    std::string_view type_name;  // "StageRecordView", as the texts name it
    std::span<const RawKey> keys;
    std::size_t size;  // the record's bytes
};

// A record as the document shows it: its bytes, and its names as texts (one a name key, in key
// order), which go into their fields only when the view is put into the model.
template <std::size_t N>
struct RawView {
    Image<N> bytes;
    std::vector<std::string> names;
    friend bool operator==(const RawView&, const RawView&) = default;
};

std::size_t name_count(const RawLayout& layout);

// The view of a raw record: its bytes with the name fields cleared and the names decoded from
// Windows-1252 up to their first zero byte.
void raw_view_from_bytes(const RawLayout& layout, std::span<const std::uint8_t> record, std::span<std::uint8_t> bytes,
                         std::vector<std::string>& names);

// The record's bytes with its names encoded into their fields; a name longer than its field is
// refused with "{key} is {n} characters, its room 32". Names outside the record are left alone.
Result<void, std::string> raw_names_into(const RawLayout& layout, const std::vector<std::string>& names,
                                         std::span<std::uint8_t> record);

// A text encoded into a field of `room` bytes, padded with zero bytes.
Result<std::vector<std::uint8_t>, std::string> text_to_field(std::string_view text, std::size_t room,
                                                             std::string_view key);
// A field's text: the bytes before its first zero byte, decoded from Windows-1252.
std::string field_text(std::span<const std::uint8_t> field);

template <std::size_t N>
RawView<N> raw_view_of(const RawLayout& layout, std::span<const std::uint8_t> record) {
    RawView<N> view;
    view.names.resize(name_count(layout));
    raw_view_from_bytes(layout, record, view.bytes.all_mut(), view.names);
    return view;
}

}  // namespace zelk::options::document
