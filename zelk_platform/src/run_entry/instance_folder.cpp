/*
 * Names the var folder of a numbered instance and, when that folder does not exist yet, creates it
 * and copies the plain files of a given var folder into it. A failure to create the folder is
 * returned as text; a file that cannot be copied is passed over.
 */
#include "zelk/platform/run_entry/instance_folder.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "zelk/base/text/trim.hpp"

namespace zelk::run_entry {
namespace {

namespace fs = std::filesystem;

bool is_copied(const std::string& name) {
    if (!text::is_utf8(name) || name.ends_with(".ini")) return false;
    std::string lower = name;
    // std::tolower takes no negative values but EOF, so the bytes go through unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower != "logfile.txt";
}

}  // namespace

std::string instance_var_folder(std::uint32_t number) { return fmt::format("instances/{}/var", number); }

std::optional<std::string> make_instance_folder(std::uint32_t number, const std::string& var_folder) {
    const fs::path folder = instance_var_folder(number);
    std::error_code error;
    // An existing folder ends the call here, so an instance keeps its own files from run to run.
    if (fs::exists(folder, error)) return std::nullopt;
    fs::create_directories(folder, error);
    if (error) return error.message();
    // The error_code forms do not throw: a var folder that cannot be read ends the loop, and the
    // call still succeeds.
    for (fs::directory_iterator it(var_folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const std::string name = it->path().filename().string();
        if (!is_copied(name)) continue;
        fs::copy_file(it->path(), folder / name, ignored);
    }
    return std::nullopt;
}

}  // namespace zelk::run_entry
