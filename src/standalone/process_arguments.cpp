/*
 * Stores the first argument list under a once flag; readers get a view of it, so it must be kept
 * before they ask.
 */
#include "standalone/process_arguments.hpp"

#include <mutex>

namespace zelk::system {
namespace {

std::once_flag arguments_once;
std::vector<std::string> kept_arguments;

}  // namespace

void keep_process_arguments(std::vector<std::string> arguments) {
    std::call_once(arguments_once, [&] { kept_arguments = std::move(arguments); });
}

std::span<const std::string> process_arguments() {
    return kept_arguments;
}

}  // namespace zelk::system
