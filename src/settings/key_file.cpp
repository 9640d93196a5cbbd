/*
 * Changes keys in the settings text while keeping the rest of it as set_key_in_text leaves it. The
 * file is read up to its first NUL, the changes are made on a copy in memory, and the result is
 * staged and then committed. A failed read ends the change before anything is staged, and failures
 * go to the program log because the caller gets no status.
 */
#include "settings/key_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "files/open/open_files.hpp"
#include "files/open/staged_files.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "zelk/core/options/advanced.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::settings {

namespace {

constexpr std::size_t key_file_buffer = 65536;

bool key_file_absent(std::string_view game_path) {
    const std::string host = files::host_path(shell::instance_path(game_path).value_or(std::string(game_path)));
    std::error_code error;
    // The link itself is examined, so a link whose target is gone still counts as present. Other
    // failures, such as a folder that may not be read, do not give not_found either, and the file
    // is then not taken for an empty one.
    const auto status = std::filesystem::symlink_status(host, error);
    return status.type() == std::filesystem::file_type::not_found;
}

}  // namespace

Result<std::string> read_settings_for_change(std::string_view game_path) {
    std::vector<std::uint8_t> buffer(key_file_buffer);
    const files::LoadResult loaded = ZELK_TRY(files::load_into(game_path, buffer));
    if (!loaded.opened) {
        if (key_file_absent(game_path)) return std::string();
        return Error::bad_input("the file could not be opened");
    }
    if (!loaded.ok) return Error::bad_input("the file could not be read");
    // The settings' buffer keeps a NUL after the text: a file that fills it is not taken whole.
    if (loaded.count >= key_file_buffer) return Error::bad_input("past the end of a buffer");
    // The search stops at the bytes loaded, so a text without a NUL is taken to its end.
    const auto end = std::find(buffer.begin(), buffer.begin() + loaded.count, std::uint8_t{0});
    return std::string(buffer.begin(), end);
}

void put_keys_in_settings_file(std::span<const KeyChange> keys, std::string_view trace, std::string_view game_path) {
    if (keys.empty()) return;
    auto text = read_settings_for_change(game_path);
    if (!text) {
        logfile::write_program_line(fmt::format("{}: var\\tov.cfg could not be read: {}", trace, text.error().text));
        return;
    }
    std::string changed = std::move(text).value();
    // Each change works on the result of the one before, so they all reach the file in one write.
    for (const auto& [key, value] : keys) changed = set_key_in_text(changed, key, value);
    files::StagedFiles staged;
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size());
    Status written = ok();
    if (auto put = staged.stage(game_path, bytes); !put) {
        written = put.error();
    } else if (*put != files::Staged::Written) {
        written = Error::bad_input("the file could not be written whole");
    } else {
        written = staged.commit();
    }
    if (!written.ok())
        logfile::write_program_line(fmt::format("{}: var\\tov.cfg could not be written: {}", trace, written.error().text));
}

}  // namespace zelk::settings
