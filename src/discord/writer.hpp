// The Discord writer thread: it connects to the local Discord client, introduces the game and
// sends the newest activity whenever it changes, never faster than the send spacing, and looks
// for Discord again no sooner than the reconnect pause after a failed search.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discord/writer_mailbox.hpp"

namespace zelk::discord {

// The id the program is registered with (19 decimal digits).
inline constexpr std::string_view built_in_application_id = "1000000000000000000";
// The option's id with white space trimmed when that leaves text, else the built-in one.
std::string application_id(std::optional<std::string_view> option);

struct WriterSettings {
    std::string application_id;
    std::vector<std::filesystem::path> directories;
    std::chrono::milliseconds reconnect_pause = std::chrono::seconds(15);
    std::chrono::milliseconds send_spacing = std::chrono::seconds(2);
    std::string log_prefix = "discord";
    uid_t user = 0;  // the user Discord's end of the socket must run as
};

// The settings of this process: the option's id, the folders of its environment, this user.
WriterSettings writer_settings(std::optional<std::string_view> option);

// Runs the writer on the mailbox until its stop flag is set.
void run_writer(const WriterSettings& settings, PresenceMailbox& mailbox);

// Once per process: the writer thread "discord" over the process's mailbox. Later calls do
// nothing.
void start(std::optional<std::string_view> option);
// Sets the mailbox's stop flag and waits for the writer to end, a second at most (a send to a
// Discord that does not answer ends only with its socket's time-outs); the socket's end makes
// Discord drop the presence. No writer starts later.
void stop();

}  // namespace zelk::discord
