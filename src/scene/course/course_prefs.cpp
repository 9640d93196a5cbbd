/*
 * Loads a track's preferences over the values the scene already holds. read_course_prefs packs the
 * record into a contiguous image, lays two files over it, applies the fixes for single tracks and
 * the precipitation switch, and stores the image back. The work is done on a copy, so a failure on
 * the way leaves the scene's record unchanged. The path texts must already carry the track's
 * digits, and the track in the settings must be the same one.
 */
#include "scene/course/course_prefs.hpp"

#include <algorithm>
#include <vector>

#include "scene/course/course_paths.hpp"
#include "scene/read_whole_file.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::prefs {
namespace {

struct StagePatch {
    std::array<std::uint32_t, 3> tracks;
    std::uint32_t kind;
    std::uint32_t replacement;
};
// No track stands in two rows, so at most one patch applies; track 34, for example, turns kind
// 12162 into 12240.
constexpr StagePatch stage_patches[] = {
    {{32, 34, 36}, 12162, 12240},
    {{52, 54, 56}, 12177, 12256},
    {{61, 63, 65}, 12146, 12242},
    {{62, 64, 66}, 12145, 12241},
};
// Tracks 54 and 62 also have a texture patch above, and patch_stage applies both changes to them.
constexpr std::uint32_t bright_car_lights[] = {21, 54, 62};
constexpr std::size_t precipitation_switch = 5056;  // a byte of the blocks store

// Replaces the first of texture kinds 0..254 equal to the patch's kind; the new kind's picture
// list entry (its number / 16) goes into the first free entry of the second list unless the
// list already holds the new kind.
void swap_texture_kind(PrefsImage& image, const StagePatch& patch) {
    // 255 means not found, as the places searched are 0..254.
    std::size_t found = 255;
    for (std::size_t k = 0; k < 255 && found == 255; ++k)
        if (image.u32(texture_kinds + 4 * k) == patch.kind) found = k;
    // A course without the patch's kind keeps both its kinds and its picture list.
    if (found == 255) return;
    bool listed = false;
    for (std::size_t e = 0; e < 64; ++e) listed = listed || image.u32(picture_lists_b + 4 * e) == patch.replacement;
    if (!listed) {
        for (std::size_t e = 0; e < 64; ++e) {
            if (image.u32(picture_lists_b + 4 * e) != 0) continue;
            image.set_u32(picture_lists_b + 4 * e, patch.replacement >> 4);
            break;
        }
    }
    image.set_u32(texture_kinds + 4 * found, patch.replacement);
}

// Reads the preferences file whole and lays the bytes read over the start of the image.
Status lay_file(PrefsImage& image, const std::string& name) {
    std::vector<std::uint8_t> buffer(record_size, 0);
    const std::size_t read = ZELK_TRY(scene::read_whole_file(name, buffer));
    // Only the bytes read are laid down: a file of 100 bytes changes bytes 0..99, and the rest
    // keeps its earlier values.
    image.put_bytes(0, std::span<const std::uint8_t>(buffer).first(read));
    return ok();
}

}  // namespace

Result<PrefsImage> image_of(ImageCRef<record_size> record) {
    // The fields must add up to the record's size, or the packed image would be left with a gap or
    // overrun.
    if (table_bytes() != record_size) return Error::bad_input(std::string(wrong_size));
    PrefsImage image;
    std::size_t at = 0;
    // Fields are packed in table order without gaps: after a first field of 3 words the second
    // starts at image byte 12, wherever it stands in the record.
    for (const PrefsField& field : field_table) {
        image.put_bytes(at, record.bytes(field.at, field.words * 4));
        at += field.words * 4;
    }
    return image;
}

// The inverse of image_of. It must walk the same table in the same order, or values would land in
// other fields.
void store_image(ImageRef<record_size> record, const PrefsImage& image) {
    std::size_t at = 0;
    for (const PrefsField& field : field_table) {
        record.put_bytes(field.at, image.bytes(at, field.words * 4));
        at += field.words * 4;
    }
}

void patch_stage(PrefsImage& image, std::uint32_t track) {
    for (const StagePatch& patch : stage_patches)
        if (std::find(patch.tracks.begin(), patch.tracks.end(), track) != patch.tracks.end())
            swap_texture_kind(image, patch);
    if (std::find(std::begin(bright_car_lights), std::end(bright_car_lights), track) != std::end(bright_car_lights))
        for (std::size_t k = 0; k < 3; ++k) image.set_u32(car_light_table + 4 * k, 255);
}

Status read_course_prefs(Session& session) {
    PrefsImage image = ZELK_TRY(image_of(session::read(session.scene_vars).image()));
    // Both names are taken before either file is read, so a text without an end stops the load
    // early.
    const std::string first =
        ZELK_TRY(course_paths::ended_text(session, course_paths::local_data, course_paths::local_data_room));
    const std::string second = ZELK_TRY(course_paths::ended_text(session, course_paths::source_local_data,
                                                                 course_paths::source_local_data_room));
    ZELK_TRY(lay_file(image, first));
    // Laid second, so where the two files overlap this one's values win.
    ZELK_TRY(lay_file(image, second));
    const std::uint32_t track = owner_shared::settings::read(session)->u32(settings_cell::track);
    // Runs after both files, whose bytes would otherwise cover the patched values.
    patch_stage(image, track);
    // Any value but 0 clears both words of the range, whatever the files put there.
    if (session::read(session.blocks_store)->u32(precipitation_switch) != 0) {
        image.set_u32(precipitation_range, 0);
        image.set_u32(precipitation_range + 4, 0);
    }
    auto record = session::write(session.scene_vars);
    store_image(record.image(), image);
    return ok();
}

}  // namespace zelk::race::prefs
