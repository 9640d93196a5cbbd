// The modification time of an open file as a DOS date and time, read and set: a copied file keeps
// its source's time this way, rounded down to an even second.
#pragma once

#include <cstdint>

#include "files/open/open_files.hpp"
#include "zelk/base/error.hpp"

namespace zelk::files::io {

// Errors: the not-found error for an id that is not open, the host's error, "invalid timestamp",
// "a time a DOS date cannot hold".
Result<std::uint32_t> file_dos_time(FileId id);

// Sets the access and modification times to the DOS moment taken as UTC. Errors: "a DOS date
// that is not a time", the not-found error, the host's error.
Status set_file_dos_time(FileId id, std::uint32_t dos_time);

}  // namespace zelk::files::io
