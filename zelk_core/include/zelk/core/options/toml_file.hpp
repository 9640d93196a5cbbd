// The options document var/zelk.toml as a file: read at start-up and checked setting by
// setting (a bad setting goes back to its default alone), and stored from the options in force
// through a private temporary file and a rename, keeping the user's own keys that survive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::options::toml_file {

struct OptionsFileError {
    enum Kind : std::uint8_t { NotValid, Newer, Io, OldFileOutOfDate };
    Kind kind = Io;
    std::string text;         // NotValid's reason, Io's text
    std::int64_t version = 0;  // Newer's version

    // The text the logs and the standard error stream show.
    std::string log_text() const;
    // The error a step ends with: BadInput and the message of its kind (an old file out of
    // date is Fatal).
    Error error() const;
};

// The file's bytes; none when it does not exist; Io "{path}: {system text}" when it cannot be read.
Result<std::optional<std::string>, OptionsFileError> read_options_text(const std::string& path);

// Why a store failed: the system's error text, and whether the temporary file had been opened
// (false: it could not be made at all).
struct StoreFailure {
    bool opened = false;
    std::string text;
};
// Writes the text to "{path}.tmp" (made 0600, never through a symbolic link, synced) and renames
// it onto the path.
Result<void, StoreFailure> store_text(const std::string& path, const std::string& text);
// The first half of it: the text written whole to "{path}.tmp" (removed again on failure); gives
// the temporary file's path.
struct PrivateTemporary {
    std::string path;
};
Result<PrivateTemporary, StoreFailure> write_private_temporary(const std::string& path, const std::string& text);

// Stores the model into the document at the path, with the user's keys that the model lacks and
// that read and write back.
Result<void, OptionsFileError> sync_options(const std::string& path, const OptionsModel& model);
// The text sync_options stores, without storing it.
Result<std::string, OptionsFileError> options_document_text(const std::string& path, const OptionsModel& model);

// The corrections every loaded model takes: the sound-mode bits and the audio words.
void correct_loaded(OptionsModel& model);

// What the document gives at start-up, over the game's own model.
struct DocumentLoad {
    enum Outcome : std::uint8_t { Loaded, UseOldFile, NotValid };
    Outcome outcome = UseOldFile;
    OptionsModel model;               // Loaded: corrected
    std::vector<std::string> reset;   // Loaded: the settings put back at their defaults
    std::string reason;               // NotValid: the reason the damaged-file report gives
    bool records = false;             // Loaded: the document held stage records (its `records`
                                      // table's championship or events; else the model's are
                                      // the game's own)
};
// `text` is the file's bytes (none: no file); `path` names it in a reason. A version above 2 is
// the error Newer.
Result<DocumentLoad, OptionsFileError> load_document(const std::optional<std::string>& text, const std::string& path,
                                                     const OptionsModel& game_model);

}  // namespace zelk::options::toml_file
