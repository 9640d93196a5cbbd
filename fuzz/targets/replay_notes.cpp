// Any bytes as the notes of a full-form replay, read into a notes source: read or refused, never a
// fault; what is read is written again and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "zelk/core/race/replay_v2/notes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace v2 = zelk::race::replay_v2;
    const std::optional<v2::NotesSource> notes = v2::read_chunks(std::span(data, size));
    if (!notes) return 0;
    // Names keep at most 32 bytes and stop at their first NUL, so a rewrite reads back as it was.
    const std::optional<v2::NotesSource> again = v2::read_chunks(v2::write_replay_notes(*notes));
    if (!again || !(*again == *notes)) std::abort();
    return 0;
}
