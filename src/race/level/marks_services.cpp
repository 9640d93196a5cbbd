/*
 * Gives the spline code its two services: an angle search that converts plain arrays and the
 * search record to the scene's form, and a file read that must fill its whole buffer. The reader
 * loops over short reads and closes the file on every path after a successful open.
 */
#include "race/level/marks_services.hpp"

#include "scene/drawing/vertex_light.hpp"
#include "files/open/open_files.hpp"
#include "zelk/base/math/extended.hpp"

namespace zelk::race {

effects::SplineServices marks_spline_services() {
    effects::SplineServices services;
    services.angle = [](const std::array<float, 3>& a, const std::array<float, 3>& b, marks::AngleSearchRecord& record) {
        scene::AngleSearch search{record.status, record.start, record.step, record.factor};
        float u[3] = {a[0], a[1], a[2]};
        float v[3] = {b[0], b[1], b[2]};
        x87::X87Extended angle{};
        scene::vector3(angle, u, v, search);
        // Only the status goes back into the caller's record; start, step and factor are handed in
        // and not copied out.
        record.status = search.status;
        return x87::f80_to_f32(angle);
    };
    services.read_file = read_into;
    return services;
}

Result<std::size_t> read_into(std::string_view game_path, std::span<std::uint8_t> buffer) {
    const files::OpenOutcome opened = files::open_for_game(game_path, files::open_read);
    if (!opened.opened()) return opened.error;
    std::size_t filled = 0;
    Status read = ok();
    while (filled < buffer.size()) {
        const Result<std::size_t> got = files::read_for_game(opened.id, buffer.subspan(filled));
        if (!got) {
            read = got.error();
            break;
        }
        if (*got == 0) {
            read = Error::recoverable(std::string(buffer_not_filled));
            break;
        }
        filled += *got;
    }
    // The close comes before either result is checked, so a failed read does not leave the file
    // open; the read's error wins over the close's.
    const Status closed = files::close_for_game(opened.id);
    ZELK_TRY(read);
    ZELK_TRY(closed);
    return filled;
}

}  // namespace zelk::race
