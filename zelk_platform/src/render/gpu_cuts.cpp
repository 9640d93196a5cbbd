/*
 * Turns a comma-separated list of cut names into a bit mask, keeps the mask in one process-wide
 * atomic word and words it for the log. read_gpu_cuts takes the value from the dev checks, has it
 * parsed, stores the mask and hands back the log text. The parser and the text both walk
 * cut_table, so a row added there reaches both.
 */
#include "zelk/platform/render/gpu_cuts.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "zelk/base/text/trim.hpp"
#include "zelk/platform/render/dev_checks.hpp"

namespace zelk::render {
namespace {
std::atomic<std::uint32_t> cuts_word{0};
}  // namespace

std::atomic<std::uint32_t>& gpu_cuts() { return cuts_word; }

std::string cuts_text(std::uint32_t cuts) {
    std::string text = "GpuCuts {";
    const char* separator = " ";
    for (const auto& entry : cut_table) {
        text += fmt::format("{}{}: {}", separator, entry.name, cut_on(cuts, entry.cut));
        separator = ", ";
    }
    return text + " }";
}

ParsedCuts parse_gpu_cuts(std::string_view value) {
    std::uint32_t cuts = 0;
    std::vector<std::string_view> unknown;
    while (true) {
        std::size_t comma = value.find(',');
        // Without a comma, substr takes the rest of the value, so the last piece needs no case of
        // its own. In "a,,b" the middle piece is empty and is skipped.
        std::string_view piece = text::trim(value.substr(0, comma));
        if (!piece.empty()) {
            bool known = false;
            for (const auto& entry : cut_table) {
                if (entry.name == piece) {
                    // An entry whose cut has the value 3 sets bit 3, which is 8 in the mask;
                    // naming it twice changes nothing more.
                    cuts |= 1u << static_cast<unsigned>(entry.cut);
                    known = true;
                }
            }
            if (!known) unknown.push_back(piece);
        }
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    std::string text = "render: ZELK_GPU_CUT: cuts on: " + cuts_text(cuts);
    if (!unknown.empty()) text += fmt::format(" (not cuts: {})", fmt::join(unknown, ", "));
    return {cuts, std::move(text)};
}

std::optional<std::string> read_gpu_cuts() {
    const auto& value = dev::read_dev_checks().gpu_cut;
    // With no value given, the stored mask stays as it was and there is nothing to log.
    if (!value) return std::nullopt;
    ParsedCuts parsed = parse_gpu_cuts(*value);
    cuts_word.store(parsed.cuts);
    return std::move(parsed.log_text);
}

}  // namespace zelk::render
