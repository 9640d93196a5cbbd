// Any bytes as a zip file: the end record searched in its tail, the central directory read, each
// entry's name judged, and each entry's bytes inflated under a small limit.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "install/import/zip_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::files;
    const std::span<const std::uint8_t> file(data, size);
    const std::size_t tail_at = size > zip_tail_size ? size - zip_tail_size : 0;
    const auto end = find_zip_end(file.subspan(tail_at));
    if (!end || end->directory_offset >= size) return 0;
    const auto entries = read_zip_directory(file.subspan(end->directory_offset), end->records);
    if (!entries) return 0;
    for (const ZipEntry& entry : *entries) {
        (void)zip_entry_parts(entry.name);
        if (entry.local_header_offset >= size) continue;
        const auto bytes = file.subspan(entry.local_header_offset);
        RawInflater inflater(1 << 20);
        std::vector<std::uint8_t> out;
        (void)inflater.feed(bytes.first(std::min<std::size_t>(bytes.size(), entry.compressed_size)), true, out);
    }
    return 0;
}
