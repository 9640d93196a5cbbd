// The first-run windows of a folder without game data: the picker, which asks for the game's
// folder or a zip of it, and the unpacking window shown while an import takes long.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/files/import_progress.hpp"

namespace zelk::run_entry {

struct PickOutcome {
    enum class Kind { Picked, Quit, NoWindow };
    Kind kind = Kind::Quit;
    std::string path;          // when picked
    std::string last_message;  // the message under the buttons when the picker closed
};

// Shows the picker (960 by 540, resizable, at least 320 by 240) with the message under its
// buttons until a folder or file is picked (a dialog, or one dropped on the window) or the user
// quits (the window closed, or Escape). A button is pressed with the mouse, or reached with Tab
// (Shift+Tab back) and pressed with Return or Space. `say` is told when the picker first takes
// keys and each press of a button.
PickOutcome run_picker(std::string message, const std::function<void(std::string_view)>& say = {});

// The game-data import: the path to import and the progress to fill; gives the game folder's
// path, or why the path holds no usable game data.
using ImportFunction = std::function<Result<std::string>(const std::string& path, files::ImportProgress& progress)>;

// Runs the import on a thread of its own. When it takes more than 200 ms, the unpacking window
// shows its progress until it ends. A panic in the import is raised again here.
Result<std::string> run_import(const std::string& path, const ImportFunction& import);

// The text under the unpacking window's bar: "{done} of {total} MB ({percent}%)", or "{done} MB"
// while the total is not known.
std::string progress_text(std::uint64_t done, std::uint64_t total);

}  // namespace zelk::run_entry
