/*
 * Reads part of an open file into the shared scratch area, by way of a private buffer.
 */
#include "files/open/scratch.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::files::scratch {

Result<ScratchRead> read_scratch(ScratchArea& area, FileId id, std::uint32_t size, std::string_view what) {
    if (size > scratch_limit) {
        logfile::write_program_line(fmt::format("scratch: {}: {} bytes", what, hex(size)));
        return Error::bad_input("a read past the scratch");
    }
    // Reading here first means the write borrow is held only for the copy, not during the host
    // read. After a failed read the count is 0 and the area keeps its old bytes.
    std::vector<std::uint8_t> work(size, 0);
    auto read = read_file(id, work);
    const std::size_t count = read.ok() ? *read : 0;
    {
        auto borrow = area.write();
        std::copy_n(work.begin(), count, borrow.bytes().begin());
    }
    return ScratchRead{read.ok(), static_cast<std::uint32_t>(count)};
}

}  // namespace zelk::files::scratch
