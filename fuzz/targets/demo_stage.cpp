// Any bytes as one file of the smallest complete game folder's stage and car, the others whole:
// the first two bytes pick the file among those a race's start reads (the front end's font
// sheets, the course, the stage's preferences, info, kind and error files, lights and mud data,
// the stage map, the objects, the textures and the race's font pictures), the rest are its
// bytes. The race is then readied over fresh owners as a race start readies it (the fonts built,
// the level loaded, car 0 started on the course): readied or refused, never a fault.
#include <cstdint>
#include <span>
#include <vector>

#include "../support/demo_files.hpp"
#include "../support/work_folder.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "zelk/test/folder_race.hpp"
#include "zelk/test/game_folder.hpp"

namespace {

struct DemoStage {
    zelk::fuzz::WorkFolder work;
    zelk::test::DemoFolder demo = zelk::test::demo_folder();
    std::vector<const zelk::test::FolderFile*> read = zelk::fuzz::race_start_files(demo);

    DemoStage() { zelk::test::write_folder(work.path(), demo); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DemoStage stage;
    if (size < 2) return 0;
    const zelk::test::FolderFile& file = *stage.read[(data[0] | data[1] << 8) % stage.read.size()];
    stage.work.write(file.path, std::span<const std::uint8_t>(data + 2, size - 2));
    zelk::install::reset_directories();
    zelk::error_dialog::forget_notices();
    {
        zelk::race::OwnedLevel level;  // outlives the owners, as a race's level does
        zelk::Owners owners = zelk::owners::construct_owners();
        zelk::draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        (void)zelk::test::ready_folder_race(owners, level, stage.demo);
        zelk::test::tidy_folder_race(owners);
    }
    stage.work.write(file.path, file.bytes);
    return 0;
}
