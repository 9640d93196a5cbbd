// The save-code page, its question and the apply on a screen opened as the menus open it, with
// owners of their own in a temporary game folder, no camera, and keys given as a script of the
// game's key codes, one a frame: after the script, no key (or the quit flag, from a set frame on).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../shell/window/opened_screen.hpp"
#include "files/paths/directories.hpp"
#include "input/store.hpp"
#include "owners/access.hpp"
#include "save_code/apply_code.hpp"
#include "save_code/page_text.hpp"
#include "save_code/save_code_page.hpp"
#include "fatal/local_time.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/fake_cameras.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::save_code {

// The game's key codes the scripts give.
namespace key {
inline constexpr std::uint8_t escape = 1, enter = 28, keypad_enter = 96, up = 102, page_up = 103, left = 104,
                              right = 105, down = 107, page_down = 108, other = 200;
}  // namespace key

using Files = std::map<std::string, std::vector<std::uint8_t>>;

class PageRun : public shell::test_support::LoopScreenTest {
  protected:
    test::TempDir dir;
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
    test::FakeCameraSystem cameras;
    std::deque<std::uint8_t> script;
    int frames = 0;       // frames shown
    int quit_after = -1;  // the quit flag from this many frames on
    bool unlockable = false;

    void SetUp() override {
        LoopScreenTest::SetUp();
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        install::reset_directories();
        for (const char* folder : {"var", "savedata/savegame", "savedata/carsetup"})
            std::filesystem::create_directories(dir.path() / folder);
        handles.store = input.get();
        pacing::inputs().frame_limit = gfx::frame_limit_off;
        camera::set_camera_system(&cameras);
        os::set_local_clock([] { return std::optional(os::LocalTime{2026, 12, 14, 21, 37, 5}); });
    }
    void TearDown() override {
        os::set_local_clock({});
        camera::set_camera_system(nullptr);
        std::filesystem::current_path(before_);
        install::reset_directories();
        LoopScreenTest::TearDown();
    }
    static constexpr std::uint32_t stamp = 2026u << 20 | 12u << 16 | 14u << 11 | 21u << 6 | 37u;

    ScanPorts ports() {
        ScanPorts ports = scan_ports(handles);
        const auto show = ports.show_frame;
        ports.show_frame = [this, show] {
            ++frames;
            return show();
        };
        const auto quit = ports.quit;
        ports.quit = [this, quit] { return quit() || (quit_after >= 0 && frames >= quit_after); };
        const auto lock = ports.lock_screen;
        ports.lock_screen = [this, lock] { return !unlockable && lock(); };
        ports.take_key = [this]() -> std::uint8_t {
            if (script.empty()) return 0;
            const std::uint8_t key = script.front();
            script.pop_front();
            return key;
        };
        ports.clear_keys = [] {};
        return ports;
    }
    QuestionContext question() { return {ports(), handles.gfx, nullptr, false}; }
    ApplyContext apply_context(files::StagedWrite write = {}) { return {owners.get(), question(), std::move(write)}; }

    // Every file under the folder, by its path there.
    Files files() const {
        Files all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file())
                all[std::filesystem::relative(entry.path(), dir.path()).string()] =
                    dir.read(std::filesystem::relative(entry.path(), dir.path()).string());
        return all;
    }

  private:
    std::filesystem::path before_;
};

}  // namespace zelk::save_code
