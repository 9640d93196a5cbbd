// A variation of a written demo folder that a test sets up before it starts the game there.
#pragma once

#include <filesystem>
#include <string_view>

namespace zelk::test {

// Sets one dotted key of a folder's options (var/zelk.toml) to a TOML value: the key's line is
// replaced where the file has one, or added at its end; the file is written whole. (A key given
// twice makes the game refuse the whole file as damaged and go on with its defaults.)
void set_folder_option(const std::filesystem::path& folder, std::string_view key, std::string_view value);

}  // namespace zelk::test
