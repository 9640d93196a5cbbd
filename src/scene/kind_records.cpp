/*
 * Clears the object point and face tables at the size the race or the front end needs, then lays
 * four info files over the kind records. The records are edited in a copy and written back once,
 * after the last file has been read.
 */
#include "scene/kind_records.hpp"

#include <algorithm>
#include <vector>

#include "owners/owners.hpp"
#include "scene/file_numbers_store.hpp"
#include "scene/memory_totals.hpp"
#include "scene/read_whole_file.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::scene {
namespace {

// Records are 128 bytes each: objects 600 to 799 start at 600 x 128 = 76,800 and take 25,600.
struct InfoFile {
    std::size_t name_at;  // in the file numbers texts
    std::size_t part_at;  // in the kind records
    std::size_t room;
};
// In the order they are read.
constexpr InfoFile info_files[] = {
    {309, 0, 51'200},       // files\a\objsinfo: objects 0..399
    {365, 76'800, 25'600},  // files\g\frnt\frntinfo: 600..799
    {326, 51'200, 25'600},  // files\b\carsinfo: 400..599
    {343, 102'400, 51'200}, // files\s\extr\extrinfo: 800..1199
};
// The kind records must be the last part of the block, because they are read from their start to
// its end.
static_assert(blocks::TextureInfos::size == kind_records_at + kind_records_size);

// Sizes the memory, zero-filled.
Status clear_memory(SharedTable& memory, std::size_t size) {
    return shared_table::replace_all(memory, std::vector<std::uint8_t>(size, 0));
}

}  // namespace

Status read_kind_records(Session& session, const SceneOwner& scene) {
    const bool level = session.level.read()->race_level != 0;
    const std::size_t points = level ? level_points : front_end_points;
    const std::size_t faces = level ? level_faces : front_end_faces;
    // Both sizes are checked before the memory total or either table changes.
    if (points > session.object_points.storage_size() || faces > session.object_faces.storage_size())
        return Error::bad_input(std::string(shared_table::larger_than_room));
    {
        count_memory_in(*session.level.write(), points + faces);
    }
    ZELK_TRY(clear_memory(session.object_points, points));
    ZELK_TRY(clear_memory(session.object_faces, faces));

    std::vector<std::uint8_t> records;
    {
        auto infos = session::read(session.texture_infos);
        const auto bytes = infos->bytes(kind_records_at, blocks::TextureInfos::size - kind_records_at);
        records.assign(bytes.begin(), bytes.end());
    }
    if (records.size() != kind_records_size) return Error::bad_input(std::string(kind_records_wrong_size));
    for (const InfoFile& file : info_files) {
        const std::string name = ZELK_TRY(file_numbers_store::path_text(scene, file.name_at));
        std::vector<std::uint8_t> buffer(file.room, 0);
        const std::size_t read = ZELK_TRY(read_whole_file(name, buffer));
        // Only the bytes read are copied, so a short file leaves the rest of its part as it was.
        std::copy_n(buffer.begin(), read, records.begin() + static_cast<std::ptrdiff_t>(file.part_at));
    }
    // A file that fails to read returns before this, leaving the stored records unchanged although
    // the object tables are already cleared.
    session::write(session.texture_infos)->put_bytes(kind_records_at, records);
    return ok();
}

}  // namespace zelk::scene
