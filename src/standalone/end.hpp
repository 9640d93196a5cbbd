// The program's ends: the orderly end with its log line and end dialog, the early end before
// logs and dialogs exist, and the exit every end goes through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::standalone {

// Logs "standalone: ending: {log text}"; when the code is not 0, writes "zelk: {dialog text}" to
// standard error and shows the dialog text in the end dialog; exits with the code.
[[noreturn]] void end(std::string_view log_text, std::string_view dialog_text, int code);
// end() with one text for both.
[[noreturn]] void end_with_text(std::string_view text, int code);
// Logs "standalone: ending: {text}" and exits with the code without any dialog.
[[noreturn]] void end_silently(std::string_view text, int code);

// Shows the end dialog (title "Oskevar has stopped", one choice Quit) when this thread has a
// window, no quit is under way and dialogs are not switched off; a run with no window a player
// sees (none yet, or a replay rendered to video) and a dialog that cannot be drawn fall back to
// the system's warning message box with the same title and text.
void show_end_dialog(std::string_view utf8_text);

// The last step of every orderly end: finishes a replay video being rendered, deletes the saved
// data again when the player deleted it during the run, and ends the process (code 0 becomes
// 4 when the video finisher says so).
[[noreturn]] void exit_with_code(int code);
// The same from the crash handler: nothing that takes a lock of the standard streams.
[[noreturn]] void exit_after_fault(int code);

// Before the logs and dialogs exist: the text and a line end to standard output (a warning
// message box when that cannot be written), and exit code 3.
[[noreturn]] void end_early(std::string_view text);

// Makes the game's data folder the working folder; "." needs nothing. Gives none, or
// "{path} cannot be entered: {error}".
std::optional<std::string> enter_data_folder(const std::string& path);

// The seams of the exit: the replay video finisher (the run entry installs video::finish_video;
// gives its flag) and the deletion of all saved data; both may stay unset.
void set_video_finisher(bool (*finisher)());
void set_saved_data_deleter(void (*deleter)());
// The seam that keeps the developer window's settings at a clean end (not after a fault).
void set_settings_saver(void (*saver)());
// Set by the menu when the player deleted all saved data.
void set_saved_data_deleted();
bool saved_data_deleted();

}  // namespace zelk::standalone
