// The file search in the Windows manner: find-first lists a folder once against a wildcard
// pattern of a game path ("savedata\snapshot\???.png"), sorted; find-next hands out one file
// at a time (folders are passed over) through the find record; find-close drops the list. One
// search at a time per process, behind one lock.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::search {

inline constexpr std::uint32_t attribute_read_only = 0x01;
inline constexpr std::uint32_t attribute_folder = 0x10;
inline constexpr std::uint32_t attribute_file = 0x20;
inline constexpr std::size_t find_name_size = 260;

struct FoundEntry {
    std::string name;  // Windows-1252
    std::uint32_t attributes = attribute_file;
    friend bool operator==(const FoundEntry&, const FoundEntry&) = default;
};

// The Windows find data record; only the attributes and the name are ever filled.
struct FindRecord {
    std::uint32_t attributes = 0;
    std::array<std::uint8_t, 24> times{};
    std::uint32_t size_high = 0, size_low = 0, reserved0 = 0, reserved1 = 0;
    std::array<std::uint8_t, find_name_size> name{};
    std::array<std::uint8_t, 14> short_name{};
};

// The matching entries, sorted; none when the folder cannot be read or nothing matches.
std::optional<std::vector<FoundEntry>> list_matches(std::string_view pattern);

bool find_first(std::string_view pattern);
bool find_next();
std::string found_name();
void find_close();
// A copy of the find record (for the callers that read more than the name).
FindRecord find_record();

}  // namespace zelk::search
