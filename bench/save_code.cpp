// The save-code page's opening on a full set of saves: 100 saved games, 100 set-ups and best lists
// whose every record is a player's, gathered, packed, compressed, cut into parts and its first
// symbol encoded by build_code_qr; reported against a copy (memcpy) of the payload's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <vector>

#include "files/open/scratch.hpp"
#include "files/paths/directories.hpp"
#include "owners/access.hpp"
#include "save_code/code_qr.hpp"
#include "save_code/gather.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/core/saves/code/game_pack.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/files/save_files.hpp"
#include "zelk/test/stage_records.hpp"
#include "zelk/test/temp_dir.hpp"

namespace {

using namespace zelk;

// Every record of the six images player 1's, each with its own time.
std::vector<std::uint8_t> players_best_times() {
    // Builds the file as its head followed by the six images in order. Each image starts zeroed
    // and is filled in strides of its own record size; bytes at the end too few for a whole record
    // stay zero.
    std::vector<std::uint8_t> file = test::best_times_head();
    for (std::size_t n = 0; n < 6; ++n) {
        const test::BestImagePlace place = test::best_image_place(n);
        std::vector<std::uint8_t> image(place.size, 0);
        for (std::size_t at = 0; at + place.record <= place.size; at += place.record) {
            test::put_save_word(image, at + 4, 1);
            // The record size picks the layout: 60-byte records keep the time at 56 and the name
            // at 24, the others at 20 and 32. Adding the offset makes times differ within an
            // image: 60,000, 60,060, 60,120 for 60-byte records.
            test::put_save_word(image, at + (place.record == 60 ? 56 : 20), static_cast<std::uint32_t>(60'000 + at));
            test::put_save_text(image, at + (place.record == 60 ? 24 : 32), "Ada");
        }
        file.insert(file.end(), image.begin(), image.end());
    }
    return file;
}

// Writes the saves into a temporary folder, makes it the working directory, reads the best times
// and then times the build. The folder object is declared first and so goes last, after the old
// working directory is back.
void BM_BuildCodeQrOfAFullSet(benchmark::State& state) {
    const test::TempDir dir;
    for (std::uint8_t slot = 0; slot < 100; ++slot) {
        dir.write(fmt::format("savedata/savegame/svgame{:02}", slot), test::demo_saved_game(slot, "Rally", slot % 6));
        const std::uint32_t values[6] = {slot, 800, 2'048, 3'000, 512, 4'096};
        dir.write(fmt::format("savedata/carsetup/carset{:02}", slot),
                  test::save_file({"CRSU", test::setup_version, "Set-up", test::setup_file_size, 16, 0,
                                   test::set_up_values(values)}));
    }
    dir.write("var/hst.dat", players_best_times());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Follows the change of working directory here and again on the way out, so neither the
    // benchmark nor what runs after it works with directories settled for the other place.
    install::reset_directories();
    {
        // This scope ends the owners first and then the scratch area, both while the temporary
        // folder is still the working directory.
        files::scratch::ScratchArea scratch;
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        owners->system->window_record.screen.width = 800;
        owners->system->window_record.screen.height = 600;
        const test::StageRecordTable table = test::StageRecordTable::counting(36);
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        // The read must succeed and also leave the store marked as filled. A failure takes the
        // other branch instead of returning, because the lines after this scope must still restore
        // the working directory.
        if (!saves::read_best_times_file(store, {table.first_66, table.record_66}).ok() || !store.setup.read()->filled) {
            state.SkipWithError("the best times were not read");
        } else {
            // Gathered and packed once, untimed, only to get the bytes for the copy and their
            // count. The timed call is handed the owners, not this payload, so it has to do its
            // own gathering and packing.
            const Result<saves::code::GatheredSaves> gathered = save_code::gather_save_code(*owners);
            const std::vector<std::uint8_t> payload = saves::code::pack_code_payload(gathered.value());
            std::vector<std::uint8_t> copy(payload.size());
            double building = 0, copying = 0;
            for (auto _ : state) {
                auto start = std::chrono::steady_clock::now();
                // The result is released at the end of the iteration, after both times are taken.
                Result<save_code::SaveCodeQr> qr = save_code::build_code_qr(*owners);
                benchmark::DoNotOptimize(qr);
                building += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                start = std::chrono::steady_clock::now();
                std::memcpy(copy.data(), payload.data(), payload.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
                copying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            state.counters["payload_bytes"] = static_cast<double>(payload.size());
            // The floor keeps the division defined if the clock saw no time pass over the copies.
            // Building for 30 ms against copying for 0.003 ms gives 10,000.
            state.counters["times_a_memcpy"] = building / std::max(copying, 1e-12);
        }
    }
    std::filesystem::current_path(before);
    install::reset_directories();
}
BENCHMARK(BM_BuildCodeQrOfAFullSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
