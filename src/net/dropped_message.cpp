/*
 * Thins out repeated complaints about unusable messages before they reach the program log. Entries
 * are keyed by player and text under one mutex; the log line is composed under that lock but
 * written after it is released, as is the notice. The free functions share a single process-wide
 * instance.
 */
#include "net/dropped_message.hpp"

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net {
namespace {

constexpr std::chrono::seconds quiet_time{10};
constexpr std::size_t pruned_past = 255;
constexpr std::uint16_t bad_peer_notice = 8445;

}  // namespace

DroppedMessageLog::DroppedMessageLog(Clock clock) : clock_(std::move(clock)) {}

void DroppedMessageLog::report(std::optional<std::uint32_t> player, std::string_view text) {
    // Widened before adding one, so index 0xFFFFFFFF shows as 4294967296 instead of wrapping to 0.
    const std::string who = player ? fmt::format("{}", std::uint64_t{*player} + 1) : std::string("?");
    const std::string key = fmt::format("{}:{}", who, text);
    std::optional<std::string> line;
    {
        std::lock_guard hold(lock_);
        const auto now = clock_();
        auto found = entries_.find(key);
        if (found != entries_.end() && now - found->second.logged < quiet_time) {
            // A held-back report leaves the logged time alone, so a steady stream still gets a
            // line every 10 seconds.
            if (found->second.repeats != 0xFFFFFFFFu) ++found->second.repeats;
        } else {
            // Pruning runs only when a new key meets 256 or more entries, and drops just those
            // whose quiet time is over.
            if (found == entries_.end() && entries_.size() > pruned_past) {
                std::erase_if(entries_, [&](const auto& entry) { return now - entry.second.logged >= quiet_time; });
            }
            Entry& entry = entries_[key];
            line = fmt::format("net: a message of player {} cannot be used and is dropped: {}", who, text);
            if (entry.repeats != 0) *line += fmt::format(" ({} more since the last line)", entry.repeats);
            entry = {now, 0};
        }
    }
    if (line) program_log::write_line(*line);
    error_dialog::notice_once(fmt::format("net:{}:{}", who, text), bad_peer_notice, who);
}

void DroppedMessageLog::forget() {
    std::lock_guard hold(lock_);
    entries_.clear();
}

std::size_t DroppedMessageLog::keys() {
    std::lock_guard hold(lock_);
    return entries_.size();
}

namespace {

DroppedMessageLog& process_log() {
    static DroppedMessageLog log([] { return std::chrono::steady_clock::now().time_since_epoch(); });
    return log;
}

}  // namespace

void report_dropped_message(std::optional<std::uint32_t> player, std::string_view text) {
    process_log().report(player, text);
}

void forget_dropped_messages() { process_log().forget(); }

}  // namespace zelk::net
