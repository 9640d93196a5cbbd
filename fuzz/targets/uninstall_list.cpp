// Any bytes as the installed folder's list of what the install put there (var/installed.lst; the
// first byte says whether the saved data is kept), read by the uninstall over a folder that holds
// the game's files and links to a folder beside it. The uninstall removes at most what lies inside
// the installed folder, never anything the links reach; anything else ends the run.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "../support/work_folder.hpp"
#include "files/paths/directories.hpp"
#include "install/pages/vars.hpp"
#include "install/steps/steps.hpp"

namespace {

namespace fs = std::filesystem;

class QuietHost : public zelk::install::StepHost {
  public:
    std::uint64_t monotonic_ms() override { return 0; }
    void take_events() override {}
    bool quit() override { return false; }
    zelk::Status draw_progress(std::uint32_t) override { return zelk::ok(); }
    bool take_any_key() override { return false; }
    zelk::Status draw_copy_page() override { return zelk::ok(); }
    zelk::Status draw_uninstall_page() override { return zelk::ok(); }
    zelk::Status show_messages(const std::vector<zelk::install::MessageLine>&) override { return zelk::ok(); }
    zelk::Status show_closing_page(const std::vector<std::string>&) override { return zelk::ok(); }
    void wait_a_while(std::uint32_t) override {}
    void quit_after_copy() override {}
};

// What must outlive every uninstall: everything in the folder beside the installed one.
constexpr const char* kept_files[] = {"beside/keep", "beside/inner/keep", "beside/var/tov.cfg"};

void lay_out(const zelk::fuzz::WorkFolder& work, std::span<const std::uint8_t> list) {
    std::error_code ignored;
    fs::remove_all(work.path() / "game", ignored);
    const std::uint8_t none[] = {'x'};
    for (const char* path : {"game/zelk", "game/files/a/textinfo", "game/var/tov.cfg", "game/savedata/replay/auto0"})
        work.write(path, none);
    for (const char* path : kept_files) work.write(path, none);
    fs::create_directories(work.path() / "game/files/empty");
    fs::create_directory_symlink(work.path() / "beside", work.path() / "game/beside", ignored);
    fs::create_directory_symlink(work.path() / "beside/inner", work.path() / "game/files/inner", ignored);
    fs::create_symlink(work.path() / "beside/keep", work.path() / "game/var/keep", ignored);
    work.write("game/var/installed.lst", list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::install;
    static const zelk::fuzz::WorkFolder work;
    if (size == 0) return 0;
    lay_out(work, std::span<const std::uint8_t>(data + 1, size - 1));
    std::filesystem::current_path(work.path());
    reset_directories();
    InstallVars vars;
    vars.status = 1;
    vars.keep_saved_data = data[0] & 1;
    vars::set_text(vars.installed_folder, (work.path() / "game").string() + "/");
    QuietHost host;
    (void)uninstall_step(vars, host);
    std::filesystem::current_path(work.path());
    for (const char* path : kept_files)
        if (!fs::exists(work.path() / path)) std::abort();
    return 0;
}
