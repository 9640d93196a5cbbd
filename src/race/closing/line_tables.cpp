/*
 * Copies three runs of words from the checkpoint tables into vectors owned by the returned
 * LineTables. All are taken under one borrow, and later changes to the tables do not show in the
 * copy.
 */
#include "race/closing/line_tables.hpp"

#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

namespace cp = session::checkpoints;

// first_word counts 32-bit words, not bytes: word 3 is read at byte 12.
template <typename T, typename Image>
std::vector<T> words(const Image& tables, std::size_t first_word, std::size_t count) {
    std::vector<T> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<T>(tables.u32(4 * (first_word + i)));
    return out;
}

}  // namespace

LineTables read_line_tables(Session& session) {
    auto tables = session::read(session.checkpoint_tables);
    return LineTables(words<std::uint32_t>(tables.image(), cp::a_first_word, line_faces::entries),
                      words<std::int32_t>(tables.image(), cp::e_first_word, line_faces::entries),
                      words<std::int32_t>(tables.image(), cp::c_first_word, cp::c_entries));
}

}  // namespace zelk::race
