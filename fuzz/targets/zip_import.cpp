// Any bytes as a picked zip, unpacked as the game-data import does: entries that would leave the
// unpack folder are skipped, so after the unpacking nothing but the zip and that folder stands in
// the work folder. The unpacked tree is removed after each input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "../support/work_folder.hpp"
#include "install/import/import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const zelk::fuzz::WorkFolder folder;
    const fs::path zip = folder.path() / "picked.zip", out = folder.path() / "unpacked";
    folder.write("picked.zip", std::span<const std::uint8_t>(data, size));
    fs::create_directories(out);
    zelk::files::ImportProgress progress;
    (void)zelk::files::unpack_zip(zip.string(), out.string(), progress);
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path() != zip && entry.path() != out) std::abort();
    fs::remove_all(out);
    return 0;
}
