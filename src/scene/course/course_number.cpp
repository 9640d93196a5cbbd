/*
 * Surveys which tracks have a course file by writing each track's digits into the shared path
 * texts and trying to read from the files they name. The texts are changed in place, so after a
 * full survey they name track 99 and set_course_number must run again before another track is
 * loaded.
 */
#include "scene/course/course_number.hpp"

#include <algorithm>
#include <array>

#include "files/open/open_files.hpp"
#include "owners/owners.hpp"
#include "scene/course/course_paths.hpp"
#include "scene/file_numbers_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::scene::file_numbers_store {

namespace {

// Whether the file opens, gives 4 bytes and closes.
Result<bool> gives_four_bytes(const std::string& path) {
    const files::OpenOutcome opened = files::open_for_game(path, files::open_read);
    // A refused path is an error that ends the survey; a file that merely does not open counts as
    // absent.
    if (opened.refused) return opened.error;
    if (!opened.opened()) return false;
    std::array<std::uint8_t, 4> head{};
    auto read = files::read_for_game(opened.id, head);
    // The close comes before the read is judged, so the file is closed even when the read failed.
    const bool closed = files::close_for_game(opened.id).ok();
    return read.ok() && *read == 4 && closed;
}

}  // namespace

Status count_course_files(Session& session, SceneOwner& scene) {
    for (std::uint32_t track = 0; track < track_count; ++track) {
        // The digits must be in place before the two paths below are taken from the texts.
        race::set_course_number(track, session, scene);
        race::course_paths::reset_data_digits(session);
        // Cleared first, so a track whose files give nothing, or whose path is refused, reads as
        // 0.
        session.course_presence.write()->at(track) = 0;
        const std::string level_path = race::course_paths::level_path_text(session);
        const std::string packed = race::course_paths::text_in_room(session, race::course_paths::packed_course, 32);
        for (const std::string& path : {level_path, packed}) {
            if (!ZELK_TRY(gives_four_bytes(path))) continue;
            session.course_presence.write()->at(track) = 1;
            // One file is enough: when the level path answers, the packed file is not opened.
            break;
        }
    }
    return ok();
}

}  // namespace zelk::scene::file_numbers_store

namespace zelk::race {

void set_course_number(std::uint32_t track, Session& session, SceneOwner& scene) {
    const std::uint8_t n = static_cast<std::uint8_t>(track);
    // Track 7 gives '0','7' and 42 gives '4','2'. The low byte must be 0..99; above that the first
    // character is no longer a digit.
    const std::uint8_t digits[2] = {static_cast<std::uint8_t>('0' + n / 10), static_cast<std::uint8_t>('0' + n % 10)};
    auto paths = course_paths::texts(session);
    for (std::size_t at : course_paths::track_digits) std::copy(digits, digits + 2, paths.begin() + at);
    for (std::size_t at : scene::file_numbers_store::track_digits)
        std::copy(digits, digits + 2, scene.path_texts.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace zelk::race
