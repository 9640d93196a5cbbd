/*
 * Reads the stage's text files into session tables. The three info files are laid out in a local
 * image, patched there and written to the course info table in one piece, so a file that fails to
 * read leaves the table as it was. The error list is read the same way, through a local buffer.
 */
#include "race/level/stage_files.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "owners/owners.hpp"
#include "scene/file_numbers_store.hpp"
#include "scene/read_whole_file.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

struct InfoFile {
    std::size_t name_at;  // in the file numbers texts
    std::size_t image_at;
    std::size_t room;
};
// The order matters: the second file's place, 1,843,200 to 1,875,968, lies inside the first file's
// room, so it must be copied after the first to stay on top. The third starts where the first's
// room ends.
constexpr InfoFile info_files[] = {
    {scene::file_numbers_store::text_info_a, 0, 2'048'000},
    {scene::file_numbers_store::mark_info, 1'843'200, 32'768},
    {scene::file_numbers_store::text_info_b, 2'048'000, 2'048'000},
};
static_assert(2'048'000 + 2'048'000 <= course_info_size);

}  // namespace

namespace stage_files {
// Both changes fall within the first file's room, so this must run after the files are copied in.
// The source and target blocks are neighbours, 2048 bytes apart.
void fix_course_info(std::span<std::uint8_t, course_info_size> image) {
    std::fill_n(image.begin() + 376'097, 3, std::uint8_t{0x0A});
    std::memmove(image.data() + 1'568'768, image.data() + 1'566'720, 2048);
}
}  // namespace stage_files

namespace level_init {
Status read_info_files(Session& session, SceneOwner& scene) {
    SharedTable& info = session.course.info;
    if (info.absent()) return Error::bad_input(std::string(no_course_info));
    std::vector<std::uint8_t> image(course_info_size, 0);
    for (const InfoFile& file : info_files) {
        const std::string name = ZELK_TRY(scene::file_numbers_store::path_text(scene, file.name_at));
        std::vector<std::uint8_t> buffer(file.room, 0);
        const std::size_t read = ZELK_TRY(scene::read_whole_file(name, buffer));
        // Only the bytes actually read are copied, so a short second file leaves the first file's
        // bytes standing behind it.
        std::copy_n(buffer.begin(), read, image.begin() + static_cast<std::ptrdiff_t>(file.image_at));
    }
    stage_files::fix_course_info(std::span<std::uint8_t, course_info_size>(image));
    if (info.byte_length() < course_info_size) return Error::bad_input(std::string(info_too_large));
    auto written = ZELK_TRY(shared_table::write_bytes(info, 0, image));
    if (!written) return Error::bad_input(std::string(info_too_large));
    return ok();
}
}  // namespace level_init

Status read_error_list(Session& session, SceneOwner& scene) {
    const std::string name = ZELK_TRY(scene::file_numbers_store::path_text(scene, scene::file_numbers_store::error_file));
    std::vector<std::uint8_t> buffer(error_list_size, 0);
    const std::size_t read = ZELK_TRY(scene::read_whole_file(name, buffer));
    // Only the bytes read are put into the list; what lies after them keeps its former content.
    session.error_list.write()->put_bytes(0, std::span<const std::uint8_t>(buffer).first(read));
    return ok();
}

}  // namespace zelk::race
