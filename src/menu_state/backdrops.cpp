/*
 * Maps loop ids to backdrop paths and guards each path's buffer. build_backdrops walks the rows
 * once, adding a record or, for a sharing row, reusing the index of an earlier one; backdrop_of
 * then turns a loop id into its record. Reads and writes of a record go through its borrow flag
 * and stay inside a buffer that keeps its first size.
 */
#include "menu_state/backdrops.hpp"

#include <array>
#include <cstring>

#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::menu {

namespace {

// The picture file of each loop that draws a backdrop, by loop id; a loop that shares another's
// record names that loop instead.
struct BackdropRow {
    std::uint8_t loop;
    std::string_view file;
    std::uint8_t shares = 255;  // the loop whose record this one uses; 255: a record of its own
};
// A sharing row must come after the row it names, because the index is copied when the walk
// reaches it. Repeating a file name does not share: loops 0 and 85 both start with visual.png but
// have separate records, while loop 84 uses loop 0's.
constexpr BackdropRow backdrop_rows[] = {
    {0, "visual.png"},     {1, "audio.png"},      {2, "bascores.png"},  {3, "btimes.png"},
    {4, "results1.png"},   {5, "roptions.png"},   {7, "results1.png"},  {8, "roptions.png"},
    {9, "roptions.png"},   {10, "Selarc.png"},    {11, "audio.png"},    {12, "bascores.png"},
    {13, "bascores.png"},  {14, "btimes.png"},    {16, "cspecs.png"},   {17, "roptions.png"},
    {18, "sral.png"},      {19, "roptions.png"},  {20, "roptions.png"}, {21, "champoc.png"},
    {22, "roptions.png"},  {23, "champoc.png"},   {24, "results1.png"}, {25, "results1.png"},
    {26, "cspecs.png"},    {27, "opts.png"},      {28, "info.png"},     {29, "service.png"},
    {30, "mainscr.png"},   {31, "loadsv.png"},    {33, "loadsv.png"},   {35, "nral.png"},
    {36, "sral.png"},      {38, "opts.png"},      {39, "results1.png"}, {40, "results1.png"},
    {41, "control.png"},   {42, "control.png"},   {43, "pdet1.png"},    {44, "control.png"},
    {45, "control.png"},   {46, "pdet1.png"},     {47, "control.png"},  {48, "control.png"},
    {49, "pdet1.png"},     {50, "control.png"},   {51, "control.png"},  {52, "pdet1.png"},
    {53, "", 41},          {54, "", 41},          {55, "pdetc.png"},    {56, "ukmap.png"},
    {57, "defkeys.png"},   {58, "defkeys.png"},   {59, "defkeys.png"},  {60, "defkeys.png"},
    {61, "loadsv.png"},    {62, "loadsv.png"},    {64, "results1.png"}, {65, "cspecs.png"},
    {67, "arcade1.png"},   {68, "results1.png"},  {69, "roptions.png"}, {70, "results1.png"},
    {71, "results1.png"},  {73, "results1.png"},  {74, "sral.png"},     {75, "btimes.png"},
    {76, "results1.png"},  {77, "arcade1.png"},   {80, "bascores.png"}, {81, "btimes.png"},
    {84, "", 0},           {85, "visual.png"},
};

}  // namespace

// The extra zero byte is the path's NUL, so the capacity is one more than the path's length.
BackdropRecord::BackdropRecord(std::string_view path) : bytes_(path.size() + 1, 0) {
    std::memcpy(bytes_.data(), path.data(), path.size());
}

Result<std::string> BackdropRecord::read_text() {
    session::borrow_for_reading(flag_);
    session::ReadHold hold(flag_);
    return plain_buffer::text_before_nul(bytes_.data(), bytes_.size());
}

// Only the given bytes are replaced and no NUL is added: "ab" written over the start of
// "audio.png" leaves "abdio.png". A shorter path must therefore bring its own NUL.
Status BackdropRecord::write_at(std::size_t offset, std::string_view bytes) {
    ZELK_TRY(plain_buffer::check_range(bytes_.size(), offset, bytes.size(), "a backdrop picture's path"));
    session::borrow_for_writing(flag_);
    session::WriteHold hold(flag_);
    std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
    return ok();
}

Result<std::string> BackdropRecord::read(std::string_view) const {
    return const_cast<BackdropRecord*>(this)->read_text();
}

Status BackdropRecord::write(std::size_t offset, std::string_view bytes, std::string_view) {
    return write_at(offset, bytes);
}

Backdrops build_backdrops() {
    Backdrops backdrops;
    // The slots cover loop ids 0 to 87; the indexing below is unchecked, so a row with a higher id
    // needs a larger table.
    backdrops.of_loop.assign(88, std::nullopt);
    backdrops.records.reserve(std::size(backdrop_rows));
    for (const BackdropRow& row : backdrop_rows) {
        if (row.shares != 255) {
            backdrops.of_loop[row.loop] = backdrops.of_loop[row.shares];
            continue;
        }
        // Taken before the record is added, the size is the new record's index: loop 6 has no row,
        // so loop 7 gets index 6.
        backdrops.of_loop[row.loop] = static_cast<std::uint8_t>(backdrops.records.size());
        backdrops.records.emplace_back(std::string(screens_folder) + std::string(row.file));
    }
    return backdrops;
}

BackdropRecord* backdrop_of(Backdrops& backdrops, std::uint8_t loop) {
    if (loop >= backdrops.of_loop.size() || !backdrops.of_loop[loop]) return nullptr;
    // The pointer leads into the records vector, so adding records later could leave it dangling.
    return &backdrops.records[*backdrops.of_loop[loop]];
}

}  // namespace zelk::menu
