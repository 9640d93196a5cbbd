// Any bytes as the front end's or the extra objects' kind records file: the first byte picks
// files\g\frnt\frntinfo (objects 600..799) or files\s\extr\extrinfo (800..1199), the rest are its
// bytes. The four info files are read into the material block as every scene load reads them,
// then each record of the picked file is read as a described object's cells and as the kind of
// an object the view places. Read or refused, never a fault, and no read passes the block.
#include <array>
#include <cstdint>
#include <string>

#include "../support/level_input.hpp"
#include "scene/kind_records.hpp"
#include "scene/placement/object_placement.hpp"
#include "zelk/test/scene_tables.hpp"

namespace {

struct InfoFile {
    const char* path;
    std::uint32_t first, count;  // the object numbers its records describe
};
constexpr InfoFile info_files[] = {{"files/g/frnt/frntinfo", 600, 200}, {"files/s/extr/extrinfo", 800, 400}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    static test::SceneTables tables;  // the sine table and the kinds of the object numbers
    if (size < 1) return 0;
    const InfoFile& file = info_files[data[0] % std::size(info_files)];
    const fuzz::LevelInput input(folder, file.path, data + 1, size - 1);
    if (!scene::read_kind_records(*input.session, *input.scene).ok()) return 0;
    const auto material = session::MaterialPlace::live(input.session->texture_infos);
    scene::ViewWork view;
    scene::ObjectWork object;
    scene::LightWork light;
    for (std::uint32_t row = file.first; row < file.first + file.count; ++row) {
        scene::Description description;
        description.grid_row = row;
        (void)scene::described_object_cells(description, scene::described_cell_bytes, material, view);
        scene::reset_view_work(view);
        const std::uint32_t number = row % scene::kind_count;
        tables.kinds[number] = static_cast<std::int32_t>(row);
        object.heading = static_cast<std::int32_t>(row * 97);
        object.tilt = static_cast<std::int32_t>(row * 31);
        const scene::PlacementScene placed{tables.sines(), tables.kinds, material, number, {}};
        (void)scene::place_object(placed, {view, object, light});
    }
    return 0;
}
