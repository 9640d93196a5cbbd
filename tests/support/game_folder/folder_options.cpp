/*
 * Changes one option in a demo folder's settings by copying the text line by line, swapping in the
 * new line where the key stands and appending it if the key was never met.
 */
#include "zelk/test/folder_options.hpp"

#include <fmt/format.h>

#include <fstream>
#include <string>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

void set_folder_option(const std::filesystem::path& folder, std::string_view key, std::string_view value) {
    const std::filesystem::path path = folder / "var" / "zelk.toml";
    const std::string text = file_text(path);
    const std::string line = fmt::format("{} = {}", key, value);
    // The " =" ends the key, so setting "a.b" leaves a line "a.bc = 1" alone.
    const std::string head = fmt::format("{} =", key);
    std::string out;
    bool set = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // A last line without a line break is still handled, and gains one.
        if (end == std::string::npos) end = text.size();
        const std::string_view current(text.data() + at, end - at);
        if (current.starts_with(head)) {
            out += line;
            set = true;
        } else {
            out += current;
        }
        out += '\n';
        at = end + 1;
    }
    if (!set) out += line + "\n";
    const std::filesystem::path written = path.string() + ".new";
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the rename puts it in the old file's place.
    std::ofstream(written, std::ios::binary | std::ios::trunc) << out;
    std::filesystem::rename(written, path);
}

}  // namespace zelk::test
