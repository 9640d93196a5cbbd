// The course preferences (the Session's SceneVars block): 8,300 bytes of settings for drawing
// and dressing a stage, in the same layout as the stage's preferences files. The field table
// names each field, its byte place and its word count; the preferences step lays the files over
// the record's values, applies the built-in stage patches and stores the result field by field.
// The record itself is physics/course_prefs_record.hpp.
#pragma once

#include <string_view>

#include "physics/course_prefs_record.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::prefs {

inline constexpr std::string_view wrong_size = "preferences of the wrong size";

using PrefsImage = Image<record_size>;

// The record's fields laid one after another in table order; "preferences of the wrong size"
// when the table does not come to the record's size.
Result<PrefsImage> image_of(ImageCRef<record_size> record);
// Stores the image into the record field by field.
void store_image(ImageRef<record_size> record, const PrefsImage& image);

// The built-in stage patches for the track: the texture-kind swap and the car light table.
void patch_stage(PrefsImage& image, std::uint32_t track);

// Level-load step 4: lays "files\levels\levelxx\localdat" and then "srclvls\levelxx\localdat"
// (their digits already written) over the record, patches the stage, clears the precipitation
// while the blocks store's word at byte 5056 is set, and stores the result.
Status read_course_prefs(Session& session);

}  // namespace zelk::race::prefs
