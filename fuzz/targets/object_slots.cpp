// Any bytes as the object file of a course slot (files\a\obj0001.ro3) taken by the level load's
// objects step: the object memory sized, the file read over the object buffer, its faces' texture
// words listed for the slot and its shape read into the objects' points and faces with the room
// checked. Read or refused, never a fault, and nothing is read or written past the buffer.
#include <cstdint>

#include "../support/level_input.hpp"
#include "scene/kind_records.hpp"
#include "scene/list_object_textures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    const fuzz::LevelInput input(folder, "files/a/obj0001.ro3", data, size);
    if (!scene::read_kind_records(*input.session, *input.scene).ok()) return 0;
    input.scene->objects.object_list[1] = 1;
    (void)scene::list_object_textures(*input.session, *input.scene);
    return 0;
}
