// Notices: things the player should know that do not stop the game. Any thread may raise one;
// only the game thread shows it, in the stop dialog. A notice that cannot be shown now waits in
// the queue until the front end shows what waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::error_dialog {

// A plain text (UTF-8), or an added-text id with the value for its "{}"; either may be followed
// by a second added text with its own value (what was done about it).
struct Notice {
    std::string text;
    std::optional<std::uint16_t> id;
    std::string value;
    std::optional<std::uint16_t> then_id;
    std::string then_value;

    static Notice plain(std::string text) { return {std::move(text), std::nullopt, {}, {}, {}}; }
    static Notice by_id(std::uint16_t id, std::string value) { return {{}, id, std::move(value), {}, {}}; }
    Notice then(std::uint16_t second, std::string second_value) && {
        then_id = second;
        then_value = std::move(second_value);
        return std::move(*this);
    }
    friend bool operator==(const Notice&, const Notice&) = default;
};

// Shows the notice now if this thread can, else queues it. Logs "notice: {text}".
void show_notice(std::string_view text);
// Appends to the queue. Any thread.
void queue_notice(Notice notice);
// True only the first time the key is given in this run (the keys of the once-a-run notices).
bool first_time_of(std::string_view key);
// Raises the notice by id only the first time the key is seen in this run; it is queued, not
// shown at once.
void notice_once(std::string_view key, std::uint16_t id, std::string_view value);
void notice_once(std::string_view key, Notice notice);
// On the game thread: shows what waits, in the order raised.
void show_queued_notices();

// The notice's text: the plain text, or the id's text with the value in place of "{}"; then the
// second text, after a space.
std::string notice_text(const Notice& notice);
// What waits now (for the front end's checks and tests).
std::vector<Notice> waiting_notices();
// Empties the queue and forgets the keys seen (a test's fresh start).
void forget_notices();

}  // namespace zelk::error_dialog
