// The best-times file var\hst.dat: a 16-byte head ("Q7HS", 0, u16 4, u16 5, the packed local time
// of writing), then the images of tables 1, 2, 3, 4, 7 and 8. It does not record the stage count,
// so it reads back only while the stage records give the count it was written with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "files/open/open_files.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

inline constexpr std::string_view best_times_path = "var\\hst.dat";
inline constexpr std::size_t best_times_head_size = 16;

// The head of a file written at the packed local time.
Image<best_times_head_size> best_times_head(std::uint32_t stamp);

enum class BestTimesWrite { Written, NothingToWrite, NotOpened, NotWrittenWhole };

// One write call of a range; the count it wrote (a short count is not whole).
using WriteOnce = std::function<Result<std::size_t>(files::FileId, std::span<const std::uint8_t>)>;

// Nothing to write unless the store is live. The file goes to "var\hst.dat.tmp" and is renamed over
// the old file only when all seven writes were whole; otherwise the old file stays and
// "saves: the best times file was not written whole" is logged.
Result<BestTimesWrite> write_best_times_file(BestTimesStore& store, const WriteOnce& write = files::write_file);

// Creates the tables and reads the file into them; a good file makes the store filled. No file:
// nothing read. A damaged one ("the file could not be read", "the file is cut short", "the file
// does not begin as a file of its kind does") is logged "saves: hst.dat is damaged: {text}", told
// once a run as a notice, and the tables are left as created, not filled: no table is loaded
// before all six were read whole. Other errors (the tables', an open refused) end it.
Status read_best_times_file(BestTimesStore& store, const StageRecords& records);

}  // namespace zelk::saves
