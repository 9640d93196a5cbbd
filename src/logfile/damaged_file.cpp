/*
 * Logs first and then builds the error, so the details are on record whatever the caller does with
 * it.
 */
#include "logfile/damaged_file.hpp"

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::files {
Error report_damaged_file(std::string_view name, std::string_view why) {
    logfile::write_program_line(fmt::format("files: {} is damaged: {}", name, why));
    return Error::recoverable(std::string(damaged_file_notice));
}
}  // namespace zelk::files
