/*
 * Moves the settings and save paths of a numbered run into that run's own folder. The number lives
 * in one atomic cell, so it is set and read without a lock, and the first value set stays. A path
 * already moved starts with "instances" and is not moved again.
 */
#include "files/paths/instance_path.hpp"

#include <atomic>

namespace zelk::shell {

namespace {
std::atomic<std::uint64_t> number_cell{0};  // 0: unset; otherwise the number plus 1 << 32
// The mark lies above the 32 bits of the number, so instance 0 is stored as 1 << 32 and differs
// from the unset 0.
constexpr std::uint64_t set_mark = std::uint64_t{1} << 32;

bool same_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

void set_instance_number(std::uint32_t number) {
    std::uint64_t unset = 0;
    // Stores only while the cell is still 0; of two racing calls one wins.
    number_cell.compare_exchange_strong(unset, set_mark | number);
}

std::optional<std::uint32_t> instance_number() {
    const std::uint64_t cell = number_cell.load();
    if (cell == 0) return std::nullopt;
    // The cast drops the mark and leaves the number.
    return static_cast<std::uint32_t>(cell);
}

std::optional<std::string> instance_path_for(std::optional<std::uint32_t> instance,
                                             std::string_view game_path) {
    if (!instance || game_path.empty()) return std::nullopt;
    // The whole first part is compared: for instance 2, "var\a.cfg" becomes
    // "instances\2\var\a.cfg", while "variant\a.cfg" gives none.
    const std::string_view first = game_path.substr(0, game_path.find_first_of("/\\"));
    if (!same_ascii_case(first, "savedata") && !same_ascii_case(first, "var")) return std::nullopt;
    return "instances\\" + std::to_string(*instance) + "\\" + std::string(game_path);
}

std::optional<std::string> instance_path(std::string_view game_path) {
    return instance_path_for(instance_number(), game_path);
}

}  // namespace zelk::shell
