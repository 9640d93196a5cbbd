#include "files/open/replace_file.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "files/open/open_files.hpp"
#include "files/paths/instance_path.hpp"
#include "files/paths/resolve_path.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::files {
namespace {

// A whole-file write as the game makes one, in a child process (the instance number is set once
// a process): the temporary file opened and written through its game path, then put in place.
// The child's exit code: 0 when the rename answered success.
int write_whole_in_child(const std::filesystem::path& folder, std::uint32_t instance, std::string_view target) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(90);
        install::reset_directories();
        if (!install::set_folder(0, folder.string() + "/").ok()) ::_exit(89);
        install::set_install_mode(0);
        shell::set_instance_number(instance);
        const std::string temporary = temporary_of(target);
        const OpenOutcome opened = open_file(temporary, open_write);
        if (opened.id == 0) ::_exit(91);
        const std::string_view text = "whole";
        (void)write_file(opened.id, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        (void)close_file(opened.id);
        ::_exit(put_in_place(temporary, target).ok() ? 0 : 92);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A numbered copy writes its files in its own folder, and renames them there: the target lands
// beside its temporary, and the shared folder's file is left alone.
TEST(ReplaceFile, ANumberedInstancePutsItsFileInPlaceInItsOwnFolder) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "instances/2/savedata/replay");
    std::filesystem::create_directories(dir.path() / "savedata/replay");
    std::ofstream(dir.path() / "savedata/replay/tmpreplay") << "shared";
    ASSERT_EQ(write_whole_in_child(dir.path(), 2, "savedata\\replay\\tmpreplay"), 0);
    std::ifstream kept(dir.path() / "instances/2/savedata/replay/tmpreplay");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "whole");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "instances/2/savedata/replay/tmpreplay.tmp"));
    std::ifstream shared(dir.path() / "savedata/replay/tmpreplay");
    shared >> text;
    EXPECT_EQ(text, "shared");
}

}  // namespace
}  // namespace zelk::files
