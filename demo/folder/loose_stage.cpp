#include "zelk/demo/loose_stage.hpp"

#include <algorithm>
#include <cstring>

#include "physics/course_prefs_record.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {
namespace {

constexpr std::size_t quads = 15;  // the straight's sixteen line points, open at its end

// The stretch's texture info record: the one after the road's and the stretches' before it, so
// that it draws another sixteenth of the course texture (a record's number over 16 names its
// picture).
std::size_t info_record(std::size_t stretch) {
    const InfoRecordPlace road = road_info_place();
    return road.at / road.size + 1 + stretch;
}

}  // namespace

double loose_stretch_start_x(std::size_t stretch) {
    return sprint_first_metre + static_cast<double>(loose_stretches.at(stretch).first_quad) * sprint_step_metres;
}

std::size_t loose_stretch_at(double x) {
    std::size_t at = 0;
    for (std::size_t s = 1; s < loose_stretches.size(); ++s)
        if (x >= loose_stretch_start_x(s)) at = s;
    return at;
}

std::vector<std::uint8_t> loose_course() {
    std::array<std::uint8_t, quads> textures{};
    for (std::size_t k = 0; k < quads; ++k)
        textures[k] = loose_stretches[loose_stretch_at(sprint_first_metre + (static_cast<double>(k) + 0.5) * sprint_step_metres)]
                          .face_texture;
    return sprint_course(textures);
}

std::vector<std::uint8_t> loose_preferences(std::vector<std::uint8_t> preferences) {
    for (std::size_t s = 0; s < loose_stretches.size(); ++s) {
        const auto record = static_cast<std::uint32_t>(info_record(s));
        std::memcpy(preferences.data() + race::prefs::texture_kinds + 4 * std::size_t{loose_stretches[s].face_texture},
                    &record, 4);
    }
    return preferences;
}

std::vector<std::uint8_t> with_loose_infos(std::vector<std::uint8_t> infos) {
    const InfoRecordPlace road = road_info_place();
    const std::vector<std::uint8_t> road_record(infos.begin() + static_cast<std::ptrdiff_t>(road.at),
                                                infos.begin() + static_cast<std::ptrdiff_t>(road.at + road.size));
    infos.resize(std::max(infos.size(), road.size * (info_record(loose_stretches.size() - 1) + 1)), 0);
    for (std::size_t s = 0; s < loose_stretches.size(); ++s) {
        const LooseStretch& stretch = loose_stretches[s];
        // The road's own record (its corners over the whole texture), on the stretch's ground.
        const auto at = static_cast<std::ptrdiff_t>(road.size * info_record(s));
        std::copy(road_record.begin(), road_record.end(), infos.begin() + at);
        std::fill_n(infos.begin() + at + road_ground_kinds_at, 4, stretch.ground_kind);
        std::fill_n(infos.begin() + at + road_dust_words_at, 4, stretch.dust_word);
        std::fill_n(infos.begin() + at + road_grit_words_at, 4, stretch.grit_word);
    }
    return infos;
}

}  // namespace zelk::test
