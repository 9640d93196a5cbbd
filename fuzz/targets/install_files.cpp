// Any bytes as the installation's three small texts: the status (var\install.cfg), the
// installation record (var\tov.zog) and the language list (lang.cfg), each read as at start-up.
// Refused or read, never a fault.
#include <cstdint>
#include <span>

#include "../support/work_folder.hpp"
#include "files/open/scratch.hpp"
#include "files/paths/directories.hpp"
#include "install/pages/vars.hpp"
#include "install/steps/config_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::install;
    static const zelk::fuzz::WorkFolder folder;
    static zelk::files::scratch::ScratchArea scratch;
    const std::span<const std::uint8_t> bytes(data, size);
    folder.write("var/install.cfg", bytes);
    folder.write("var/tov.zog", bytes);
    folder.write("lang.cfg", bytes);
    reset_directories();
    InstallVars vars;
    config_files::read_status(vars);
    (void)config_files::load_record(scratch);
    (void)config_files::load_languages(vars, scratch);
    for (std::size_t n = 1; n <= 9; ++n) (void)select_language(vars, n);
    return 0;
}
