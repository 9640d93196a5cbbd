// The options files at start-up and when the game saves: var/zelk.toml loaded over the game's
// own options (or var\tov.dat in its place), damaged files and reset settings told to the
// player, and the options stored back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::options::toml_file {

struct OptionsPaths {
    std::string document;  // var/zelk.toml
    std::string old_file;  // var\tov.dat
};
// The host paths of the two files, after the instance mapping.
OptionsPaths options_paths();

struct OldOptionsSwitches {
    bool load = false;  // --load-old-options
    bool save = false;  // --save-old-options
};
OldOptionsSwitches old_options_switches();

// Options read from a file, and whether they brought the stage records: the old file always does,
// a document only when it holds its `records` table (without one its model keeps the game's own).
struct StoredOptions {
    OptionsModel model;
    bool records = true;
};
// The options to put into the game's option variables (none: keep them), or the error that ends
// the step ("options: {text}" has gone to the standard error stream).
Result<std::optional<StoredOptions>> load_options(Owners& owners);

}  // namespace zelk::options::toml_file

namespace zelk::options {
// var\tov.dat read whole and checked; a refused file is reported as damaged and gives none, as
// does a file that is not there. A failure of the file layer is returned as it is.
Result<std::optional<OptionsModel>> read_options_file(Owners& owners, const OptionsModel& start);
// The first step of the game-data load: the options loaded, put into the game's option variables
// and the kept and shown car lists rebuilt from the car numbers they carry. Options that brought
// no stage records leave the records-loaded byte clear, so that the main menu's opening gives the
// game's own tables their default holders.
Status load_options_part(Owners& owners);
}  // namespace zelk::options

namespace zelk::saves {
// Stores the options in force into var/zelk.toml, and with --save-old-options into var\tov.dat.
Status write_old_options_file(Owners& owners);
// The save when a settings page is left: nothing once the saved data is wiped or while the
// best-times store is not live; a failure is logged.
void save_on_leaving_page(Owners& owners);
}  // namespace zelk::saves
