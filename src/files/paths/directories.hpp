// The installation directories: the install mode, the folder the game data came from and the
// current language's folder, one block for the whole process. Filled from the installation
// record and the language list; read by game path resolution.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::plain_buffer {
// The range check of the 512-byte folder area.
inline Status check_512(std::size_t offset, std::size_t length, std::string_view what) {
    return check_range(512, offset, length, what);
}
}  // namespace zelk::plain_buffer

namespace zelk::install {

inline constexpr std::size_t folder_room = 256;
inline constexpr std::size_t data_folder_at = 0;        // record key "cdrom"
inline constexpr std::size_t language_folder_at = 256;  // record key "language"

struct InstallDirectories {
    std::uint32_t mode = 0;                   // 0 to 3; 0 until the record is read
    std::array<std::uint8_t, 512> folders{};  // two NUL-ended texts of 256 bytes each
};

// A copy of the process's block, taken under its lock.
InstallDirectories directories();
void set_install_mode(std::uint32_t mode);
// Writes bytes into the folder area at an offset, checked against its 512 bytes first
// (refused with the what "an installer path"; nothing is written then).
Status write_folder_bytes(std::size_t offset, std::string_view bytes);
// Copies a folder text with its NUL into folder 0 (data) or 1 (language); a text that does not
// fit its 256 bytes with the NUL is "a directory text past its room".
Status set_folder(std::size_t index, std::string_view text);
// Clears the data folder's first byte (the main loop does this before the installer road).
void clear_data_folder();
// Puts the block back to its first state (mode 0, both folders empty).
void reset_directories();

}  // namespace zelk::install
