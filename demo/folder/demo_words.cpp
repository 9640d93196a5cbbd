// The demo folder's language. Its words are the project's own choice, in one table (`worded_texts`)
// and a few generated families (cameras, stages, nationalities, drivers, cars): a word is as long
// as the place its screen draws it in allows. Another screen's new text gets a row of its own in
// `worded_texts` and, when the program draws it, an entry in `drawn_texts` below.
#include "zelk/demo/demo_words.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <stdexcept>
#include <string_view>

#include "menu_state/lists_store.hpp"
#include "menu_state/menu_looks.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/static_menus.hpp"
#include "race/credits/credits_script.hpp"
#include "screens/savegame_details/savegame_details.hpp"
#include "records/stages_store.hpp"
#include "zelk/core/install/model.hpp"
#include "zelk/core/strings/lexicon.hpp"
#include "zelk/demo/demo_keyboard.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {
namespace {

// The worded texts, by id.
struct DemoText {
    std::uint32_t id;
    std::string_view text;
};
constexpr DemoText worded_texts[] = {
    // The stage card's labels and the units after its values: short enough that a label ends
    // before the value beside it starts and a value with its unit stays on the card (a unit's
    // leading space is written "\s", as a message's own leading blanks are skipped).
    {837, "Surface"}, {838, "Tarmac"}, {839, "Gravel"},  {840, "Snow"},    {841, "Mud"},
    {845, "Start"},   {846, "Finish"}, {847, "Length"},  {850, "Wind"},    {852, "Weather"},
    {853, "Temp."},   {854, "Course"},  {856, "Night"},   {857, "Turns"},   {1391, "\\smi"},
    {1392, "\\skm"},  {1395, "\\smph"}, {1396, "\\skm/h"}, {1397, "\\sC"},   {1398, "\\sF"},
    // The network screens' titles (host, join, the settings screen and the lobby while a session is
    // open), the lobby's buttons (car, course, ready, chat), its table's result heads and the mark
    // of a player without a result yet.
    {331, "Host"}, {332, "Join"}, {354, "Settings"}, {346, "Lobby"},
    {347, "Car"}, {348, "Course"}, {349, "Ready"}, {350, "Chat"},
    {351, "Last"}, {352, "Total"}, {353, "-"},
    // The service area: its title ("Player 1 service"), the time lines over it (the service time and
    // what is left of it, then the time over and its penalty), the heads of its repairs and its
    // set-up, the repair rows' captions (the left column's seven, then the right's), the gear
    // ratios' ends and the six tyres, the sliders' captions with their two ends, the four bars'
    // captions and the inspection's bar with its ends.
    {400, "Player"}, {1158, "service"},
    {1165, "Service"}, {1166, "Left"}, {1168, "Overtime"}, {1169, "Penalty"},
    {1160, "Repairs"}, {1159, "Set-up"},
    {1170, "Engine"}, {1171, "Gearbox"}, {1172, "Clutch"}, {1173, "Radiator"}, {1174, "Exhaust"},
    {1175, "Turbo"}, {1176, "Ratios"},
    {1177, "Bodywork"}, {1178, "Lights"}, {1179, "Wheels"}, {1180, "Springs"}, {1181, "Dampers"},
    {1182, "Screen"}, {1183, "Tyre set"},
    {1184, "Short"}, {1185, "Long"},
    {1200, "Soft"}, {1201, "Medium"}, {1202, "Hard"}, {1203, "Wet"}, {1204, "Gravel"}, {1205, "Snow"},
    {1186, "Lock"}, {1187, "Slow"}, {1188, "Quick"}, {1189, "Balance"}, {1190, "Front"}, {1191, "Rear"},
    {1192, "Height"}, {1193, "Low"}, {1194, "High"}, {1195, "Damping"}, {1196, "Soft"}, {1197, "Stiff"},
    {1161, "Slot"}, {1162, "Slot"}, {1163, "Next"}, {1164, "Done"},
    {1167, "Check-up"}, {1198, "Poor"}, {1199, "Good"},
    // The inspection panel: its heading, then the inspected items (three checks, then ten parts).
    {1316, "Inspection"}, {1317, "Safety"}, {1318, "Noise"}, {1319, "Weight"}, {1320, "Lights"},
    {1321, "Tyres"}, {1322, "Brakes"}, {1323, "Belts"}, {1324, "Horn"}, {1325, "Wipers"}, {1326, "Mirrors"},
    {1327, "Exhaust"}, {1328, "Fuel tank"}, {1329, "Roll cage"},
    // A button's name on the key rows: the word the button's number follows.
    {960, "Button"},
    // The slot pages: the default names of empty slots (the base the slot's two digits follow: a
    // saved game's, a set-up's, a replay's), the saved game's details' column heads, the word for
    // no game or no value (the service area's note of a part the player's class leaves alone too)
    // and the mark in place of a number.
    {1248, "Game #"}, {1249, "Set-up #"}, {1250, "Replay #"},
    {1253, "Driver"}, {1254, "Points"}, {1255, "Times"}, {1400, "None"}, {1402, "-"},
    // The replay viewer's strip: its time's and length's labels and the marks of the two views'
    // camera bars.
    {420, "Time"}, {421, "Length"}, {1376, "1"}, {1377, "2"},
    // The stage screens' stage line's label in both its forms ("Stage 2/6: ...": the section
    // headings', the choices' and the results pages'), the results' column heads (place, driver,
    // time) and a time not set.
    {1153, "Stage"}, {1154, "Stage"}, {1156, "Pos"}, {1157, "Driver"}, {1151, "Time"}, {1274, "No time"},
    // The stage list's other column heads (the stage's name, its length) and its heading rows'
    // texts, one a service area of the section (the built-in tables hold three).
    {1150, "Name"}, {1152, "Length"}, {1144, "Service 1"}, {1145, "Service 2"}, {1146, "Service 3"},
    // The car figures screen's page titles, which its page item shows: the car, its engine, its
    // chassis, its sizes.
    {610, "Page: car"}, {611, "Page: engine"}, {612, "Page: chassis"}, {613, "Page: sizes"},
    // The car figures pages' labels (the engine's, the chassis', the sizes'; each ends in a blank,
    // as its value starts where the label ends), the units after their values (in the player's
    // units: power, revs, lengths, torque, weight) and the words the built-in cars' figures name
    // (their engines, drives, bodies, brakes and axles).
    {591, "Engine\\s"}, {592, "Type\\s"}, {593, "Power\\s"}, {594, "Torque\\s"}, {595, "Bore\\s"},
    {596, "Stroke\\s"}, {597, "Gears\\s"}, {598, "Drive\\s"}, {599, "Body\\s"}, {600, "Brakes\\s"},
    {601, "Track\\s"}, {602, "Tyres\\s"}, {603, "Length\\s"}, {604, "Width\\s"}, {605, "Height\\s"},
    {606, "Base\\s"}, {607, "Nose\\s"}, {608, "Tail\\s"}, {609, "Weight\\s"}, {614, "\\scc"}, {625, "Front\\s"}, {626, "Rear\\s"},
    {1367, "\\sbhp"}, {1368, "\\skW"}, {1369, "\\srpm"}, {1370, "\\smm"}, {1372, "\\slb ft"},
    {1373, "\\skgm"}, {1374, "\\skg"}, {1375, "\\slb"},
    {1054, "Turbo"}, {1055, "Natural"}, {1056, "4WD"}, {1057, "FWD"}, {1058, "Hatch"}, {1059, "Discs"},
    {1060, "Struts"}, {1061, "Links"},
    // The stage choices: the two stage sets (the first the simulation's) and the record holders'
    // labels (the time record's, then the speed record's), and text 0, which the labels end with:
    // a blank.
    {832, "Standard"}, {833, "Arcade"}, {843, "Record"}, {844, "Speed"}, {0, "\\s"},
    // The gearboxes, which the car screens' gearing item shows.
    {543, "Manual"}, {544, "Paddles"}, {545, "Auto"},
    // The texts the built-in stage tables name: the rallies' titles, the stage cards' one-line
    // texts (one a rally) and long texts (one a stage number).
    {1048, "Alpine"}, {1049, "Pinewood"}, {1050, "Coastal"}, {1051, "Dunes"}, {1052, "Icefield"}, {1053, "Moorland"},
    {1036, "Mountain"}, {1037, "Forest"}, {1038, "Seaside"}, {1039, "Desert"}, {1040, "Frozen"}, {1041, "Heath"},
    {1042, "Fast"}, {1043, "Twisty"}, {1044, "Narrow"}, {1045, "Jumps"}, {1046, "Hairpins"}, {1047, "Open road"},
    // The switches' two values: the sound page's race music, the graphics page's switches, the
    // advanced sound page's surround and background sound, a controller page without a device.
    {1389, "Off"}, {1390, "On"},
    // The sound page: the ends of each volume bar, left and right of it.
    {1351, "Min"}, {1352, "Max"},
    // The advanced sound page: the four sound qualities and the two channel modes.
    {1355, "Low"}, {1356, "Medium"}, {1357, "High"}, {1358, "Highest"}, {1364, "Stereo"}, {1365, "Mono"},
    // The graphics page: its rows' names (display card, screen mode, buffering, mipmaps, lens flare,
    // reflections, car shadows, textures, headlights) and its apply button, then the values: the
    // display card, the buffering, the car shadows and the texture detail (0 to 2 from 915); the
    // headlights' two values start at 916, the texture's middle one.
    {896, "Display"}, {897, "Screen mode"}, {899, "Buffering"}, {900, "Mipmaps"}, {901, "Lens flare"},
    {906, "Reflections"}, {907, "Car shadows"}, {908, "Textures"}, {909, "Headlights"}, {910, "Apply"},
    {911, "Primary"}, {912, "Secondary"}, {913, "Double"}, {914, "Triple"}, {918, "Simple"}, {919, "Full"},
    {915, "Low"}, {916, "Normal"}, {917, "High"},
    // The race display page: each display switch off or on, and the metric units off or on.
    {1387, "Off"}, {1388, "On"}, {883, "Off"}, {884, "On"},
    // A player's details: the camera views the view rows show (886 to 892: driver, bonnet, bumper,
    // the three chase views, dashboard) and the co-driver's two voices.
    {886, "Driver"}, {887, "Bonnet"}, {888, "Bumper"}, {889, "Chase"}, {890, "Mid chase"},
    {891, "Far chase"}, {892, "Dashboard"}, {394, "Voice 1"}, {395, "Voice 2"},
    // The best-times pages: the stage sets, the rally or time-trial tables, the top speed's label,
    // the mark before a gap to the leader, and the best scores' heading of all classes.
    {411, "Standard"}, {412, "Arcade"}, {413, "Rally"}, {414, "Time trial"}, {418, "Top speed"},
    {1401, "+"}, {866, "Overall"},
    // The best scores pages' titles of one class (862 + the class).
    {862, "Class A"}, {863, "Class B"}, {864, "Class C"}, {865, "Class D"},
    // A stage's result panel: the driver's, the time's and the top speed's labels.
    {518, "Driver"}, {519, "Time"}, {520, "Top speed"},
    // The arcade's results and a two-player duel's: the player line's caption (the duel's two
    // column heads), the rows' labels as both pages fill the rows: the place (with the position
    // points), the arcade's time (the duel's row: the time bonus, the player's time under the
    // stage's target time, no stage time), the top speed, the stage's score, the total before the
    // stage and the total after it; the two lines' labels (each names its player: the winner's
    // line comes first, so with player 2 the faster "Player 2" heads the panel), and the level's
    // end, lost or won.
    {531, "Driver"}, {532, "Rival"}, {526, "Place"}, {527, "Time"}, {535, "Under target"}, {528, "Score"},
    {529, "Total before"}, {530, "Total"}, {533, "Player 1"}, {534, "Player 2"}, {508, "Level lost"}, {509, "Level won"},
    // The rally results' headings (one class's, all classes'; the section's end picks the second
    // of each pair) and the championship standings' total column head.
    {1258, "Class"}, {1261, "Class"}, {1259, "Overall"}, {1262, "Overall"}, {1273, "Total"},
    // The results pages' first item: on, or (its switch set) the last of the event.
    {313, "Continue"}, {312, "Finish"},
    // The question screens' prompt.
    {1335, "Are you sure?"},
    // The network settings screen: its rows' labels (the connection, the session's name, the most
    // players, the host's address), an empty field and the leave button.
    {355, "Connection"}, {356, "Session"}, {357, "Most players"}, {358, "Host address"},
    {366, "None"}, {367, "Back"},
    // The network screens' lists' captions (connections, sessions, none found), the wait notices
    // (connecting, hosting, joining, leaving) and the lobby's two messages.
    {334, "Connections"}, {336, "Sessions"}, {338, "No sessions found"},
    {335, "Connecting..."}, {337, "Hosting..."}, {339, "Joining..."}, {343, "Leaving..."},
    {340, "No connection"}, {341, "The session is gone"},
    // An edited field's cursor (the names, the lobby's fields, the key rows, the installer's folder,
    // the replay name field).
    {4, "_"},
    // The installer: its title; the language page; the main page (install, play the copy installed
    // here, uninstall, quit); the destination and space pages with their notes (note 1 shows 170
    // and 172, note 2 shows 173 and 171); the offered folder (159 and 160 joined: "~/games/zelk",
    // its "~" escaped as the lexicon reads "~" as a symbol's start); the copy page; the failure and
    // stopped-copy messages (179 ends both); the uninstall question and its page.
    {148, "Installer"}, {155, "Choose a language"}, {153, "Quit"},
    {149, "Rally"}, {150, "Install"}, {151, "Play the installed game"}, {152, "Uninstall"},
    {154, "Install"}, {158, "Install into this folder:"}, {170, "That folder cannot be used."},
    {172, "Type another folder."}, {173, "There is not enough free space."}, {171, "Free some space or type another folder."},
    {174, "Install anyway"}, {191, "Cancel"},
    {159, "\\~/games/"}, {160, "zelk"},
    {175, "Installing"}, {176, "Any key stops the copy"},
    {177, "The copy failed."}, {179, "The game is not installed."},
    {182, "Uninstall"}, {183, "Remove the game from this folder?"}, {184, "Yes, remove it all"},
    {185, "Yes, but keep my saved data"}, {186, "Uninstalling..."},
    // The screen-size page's title; the race's quit question, without and with the third answer.
    {192, "Screen size"}, {193, "Race paused. Leave the race? (y/n)"},
    {194, "Race paused. Leave the race? (y/n/r)"},
    // The race's tyre change screen: its banner, the hub's two lines, the fit button and the two
    // counts' captions (each a number after it).
    {297, "Tyre change"}, {298, "Choose"}, {299, "your tyres"}, {300, "Fit"}, {301, "Wanted:\\s"},
    {302, "Sets left:\\s"},
    // A player page's title ("Player 1 details": the player, then the number's tail), the four
    // players' captions and a locked arcade level's message box.
    {401, "Player 1"}, {402, "Player 2"}, {403, "Player 3"}, {404, "Player 4"}, {368, "details"},
    {369, "Player 1"}, {370, "Player 2"}, {371, "Player 3"}, {372, "Player 4"},
    {510, "This level is locked"},
    // The results of two to four players: the column heads (place, driver, stage points, total,
    // time), a retired driver and a player without a time in the arcade.
    {536, "Pos"}, {537, "Driver"}, {538, "Points"}, {539, "Total"}, {540, "Time"},
    {1275, "Retired"}, {1299, "No time"},
    // The slideshow's title, the set-up pages' titles and the page turns under their columns, the
    // best-times caption's two choices and the imperial unit of the car figures' lengths.
    {829, "Slideshow"}, {1244, "Save set-up"}, {1245, "Load set-up"}, {1251, "< Page"}, {1252, "Page >"},
    {1276, "Best times"}, {1277, "Top speeds"}, {1371, "\\sin"},
    // The saved-game pages' details heading: the saved event's kind before its section's title
    // ("Championship - Alpine 2/6"), an ordinary championship's and an A8 championship's.
    {473, "Championship"}, {474, "A8 championship"},
};
static_assert(records::built_in_texts::first_line_text == 1036 && records::built_in_texts::first_long_text == 1042 &&
              records::built_in_texts::first_rally_title == 1048);
// The replay viewer's camera names (texts 422 to 469, one a camera), "View 1" on.
constexpr std::uint32_t first_camera_name = 422, last_camera_name = 469;
// The 36 stages' names (texts 1000 to 1035, six a section): the section's word, then the stage's.
constexpr std::uint32_t first_stage_name = 1000;
constexpr std::string_view stage_name_firsts[] = {"Alp", "Pine", "Cove", "Dune", "Ice", "Moor"};
constexpr std::string_view stage_name_lasts[] = {"Loop", "Dash", "Dust", "Run", "Bend", "Mile"};

// The 40 nationalities of the player pages (texts 1405 to 1444), in the order of their numbers.
constexpr std::uint32_t first_nationality = 1405;
constexpr std::string_view nationalities[] = {
    "Argentina", "Australia", "Austria",  "Belgium",     "Brazil",   "Canada",   "Chile",       "China",
    "Croatia",   "Czechia",   "Denmark",  "Estonia",     "Finland",  "France",   "Germany",     "Greece",
    "Hungary",   "Iceland",   "India",    "Ireland",     "Italy",    "Japan",    "Kenya",       "Latvia",
    "Lithuania", "Mexico",    "Monaco",   "Netherlands", "New Zealand", "Norway", "Poland",    "Portugal",
    "Romania",   "Slovakia",  "Slovenia", "Spain",       "Sweden",   "Switzerland", "United Kingdom", "United States",
};
static_assert(std::size(nationalities) == 40);

// The 180 computer drivers' names (texts 1445 to 1624): an initial and a surname, made up for the
// demo, each initial taken with every surname in turn.
constexpr std::string_view driver_initials[] = {"A.", "J.", "M.", "T.", "E.", "K."};
constexpr std::string_view driver_surnames[] = {
    "Aldane", "Berrow", "Corvin", "Dahlen", "Ekwall", "Farrin", "Galey",  "Harlow", "Iversy", "Jolan",
    "Kestle", "Lorant", "Marsk",  "Norvik", "Orwen",  "Pellin", "Quarne", "Rendle", "Sallow", "Tamsey",
    "Ulvers", "Vantor", "Wexley", "Yardo",  "Zeller", "Brisk",  "Copley", "Dunmar", "Elvey",  "Fenwyn",
};
static_assert(std::size(driver_initials) * std::size(driver_surnames) == driver_name_count);

std::string computer_driver_name(std::uint32_t k) {
    const std::uint32_t driver = k - first_driver_name;
    if (k < first_driver_name || driver >= driver_name_count) return "";
    return fmt::format("{} {}", driver_initials[driver / std::size(driver_surnames)],
                       driver_surnames[driver % std::size(driver_surnames)]);
}

// The 34 cars' names (texts 546 to 579, car n's at 546 + n, as the built-in car descriptions name
// them): a make and a model, made up for the demo.
constexpr std::uint32_t first_car_name = 546, car_names = 34;
constexpr std::string_view car_makes[] = {"Arva", "Bexa", "Cora", "Delo", "Fera", "Galo"};
constexpr std::string_view car_models[] = {"S", "GT", "RS", "X", "R", "T"};
static_assert(std::size(car_makes) * std::size(car_models) >= car_names);

std::string car_name(std::uint32_t k) {
    const std::uint32_t car = k - first_car_name;
    if (k < first_car_name || car >= car_names) return "";
    return fmt::format("{} {}", car_makes[car / std::size(car_models)], car_models[car % std::size(car_models)]);
}

// The cars' long descriptions (texts 1062 to 1095, car n's at 1062 + n, as the built-in car
// descriptions name them), the car figures' first page: the car's name beside the turning car,
// then under the car (after a line of one blank, as a line of none is not kept) a line on its
// make and one on its model, each short enough to end inside the page (its lines end with "\n").
constexpr std::uint32_t first_car_description = 1062;
constexpr std::string_view car_make_lines[] = {
    "A light hatch from a small works in the hills.", "A roomy saloon, steady on fast gravel.",
    "A short coupe that turns in sharply.",          "A tall estate, soft over the bumps.",
    "A low sports car, at its best on tarmac.",      "A boxy all-rounder, at home in the mud.",
};
constexpr std::string_view car_model_lines[] = {
    "The plain model: a kind first car.",     "Grand touring trim, a little heavier.",
    "Lighter, with a sharper engine.",        "Raised and tough for rough stages.",
    "Stripped for racing, every horse kept.", "The turbo: slow to wake, then quick.",
};
static_assert(std::size(car_make_lines) == std::size(car_makes) && std::size(car_model_lines) == std::size(car_models));

std::string car_description(std::uint32_t k) {
    const std::uint32_t car = k - first_car_description;
    if (k < first_car_description || car >= car_names) return "";
    return fmt::format("{}\\n\\s\\n{}\\n{}", car_name(first_car_name + car), car_make_lines[car / std::size(car_models)],
                       car_model_lines[car % std::size(car_models)]);
}

// The credits (their script's rows name texts 1625 on): the project's own made-up makers. Each
// row's words follow its style: the title, the sections' headings, the roles and the names (the
// eighth style closes a section).
constexpr std::string_view credits_headings[] = {"Programming", "Design", "Art", "Sound", "Testing", "Production", "Thanks"};
constexpr std::string_view credits_roles[] = {"Lead", "Code", "Tools", "Tracks", "Cars", "Music", "Voices", "Support"};
constexpr std::string_view credits_first_names[] = {"Ada", "Bram", "Cleo", "Dirk", "Elin", "Finn", "Greta", "Hugo", "Iris", "Joel"};

std::string credits_row_words(std::uint32_t k) {
    static const std::map<std::uint32_t, std::uint32_t> styles = [] {
        std::map<std::uint32_t, std::uint32_t> found;
        const auto laid = race::credits::lay_out(race::credits::script(), 800, 0, [](std::uint32_t) { return 20; });
        if (laid)
            for (const race::credits::Row& row : laid->rows) found.emplace(row.text, row.style);
        return found;
    }();
    const auto style = styles.find(k);
    if (k < first_driver_name + driver_name_count || style == styles.end()) return "";
    const std::uint32_t n = k - (first_driver_name + driver_name_count);
    switch (style->second) {
        case 1:
            return "The makers of zelk";
        case 2:
            return std::string(credits_headings[n % std::size(credits_headings)]);
        case 3:
            return std::string(credits_roles[n % std::size(credits_roles)]);
        case 8:
            return "The zelk team";
        default:
            return fmt::format("{} {}", credits_first_names[n % std::size(credits_first_names)],
                               driver_surnames[(n / std::size(credits_first_names)) % std::size(driver_surnames)]);
    }
}

std::string stage_name(std::uint32_t k) {
    const std::uint32_t stage = k - first_stage_name;
    if (k < first_stage_name || stage >= 36) return "";
    return fmt::format("{} {}", stage_name_firsts[stage / 6], stage_name_lasts[stage % 6]);
}

}  // namespace

// The demo language: numbered texts, but the question's answers, whose first letters are the
// keys that answer it ("y", "n" and "r"; a capital initial would answer to no key), the four
// default player names (texts 396 to 399, chosen for the demo), the worded texts, the camera,
// stage, nationality, key, computer drivers' and cars' names.

namespace {

// The results' places (texts 1278 to 1298, one a place): "1st" to "21st".
constexpr std::uint32_t first_place_text = 1278, place_texts = 21;

std::string place_name(std::uint32_t k) {
    const std::uint32_t place = k - first_place_text + 1;
    if (k < first_place_text || place > place_texts) return "";
    const std::uint32_t last = place % 10;
    const char* tail = (place / 10 == 1 || last == 0 || last > 3) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
    return fmt::format("{}{}", place, tail);
}

// The race's notices, which the name plates write over the view: the race rules' (texts 199 to
// 206: time up, finished, a split's bonus, the count-down's start, the false start with the ten
// seconds it costs, off the course) and the damage notices' (207 to 267): the engine's heat and
// the brakes', then each part's stages (a part's first text for its first two stages, then its
// next two), the lights, the wheels, the tyres and the gears. At most 360 pixels in the plates'
// typeface: the plate's three bands.
// Text 202 stands over every race's first three seconds, as each car's notice starts, and again
// when a false start puts the car back to count down once more: both are a count-down's start.
constexpr DemoText rule_notices[] = {{199, "Time up"},       {200, "Finished"},    {201, "Split bonus"},
                                     {202, "Get ready"},     {204, "False start +10 s"}, {206, "Off course"},
                                     {207, "Engine hot"},    {208, "Engine overheating"}, {209, "Brakes hot"}};
constexpr std::uint32_t first_part_notice = 210;
constexpr std::string_view damaged_parts[] = {"Engine",  "Exhaust",  "Turbo",     "Radiator", "Clutch",   "Differential",
                                              "Gearbox", "Bodywork", "Electrics", "Steering", "Brakes",   "Suspension"};
constexpr std::string_view part_stages[] = {"damaged", "badly damaged", "broken"};
constexpr std::uint32_t first_lamp_notice = 246;
constexpr std::string_view lamp_notices[] = {"Lights damaged",  "Lights broken",    "Left headlight out",
                                             "Right headlight out", "Left tail light out", "Right tail light out",
                                             "Spot lights out", "Brake lights out", "Front left wheel broken",
                                             "Front right wheel broken", "Rear left wheel broken",
                                             "Rear right wheel broken", "Tyres worn",   "Tyres worn out"};
constexpr std::uint32_t first_gear_notice = 260;
constexpr std::string_view lost_gears[] = {"Reverse", "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh"};

// The race's hot keys' notices (275 to 296), shown over both views: the volume's and the music's
// steps, each display option's two states (the option bit's text when cleared, then when set: the
// map, the mirror, the signs, the gauge, the panel's extras, the time block, the gear, the stage
// bar) and the two views' layouts after F2 (beside each other, one over the other).
constexpr std::uint32_t first_hot_key_notice = 275;
constexpr std::string_view hot_key_notices[] = {
    "Volume down", "Volume up", "Music down",     "Music up",      "Map off",        "Map on",
    "Mirror off",  "Mirror on", "Signs off",      "Signs on",      "Gauge off",      "Gauge on",
    "Extras off",  "Extras on", "Time block off", "Time block on", "Gear off",       "Gear on",
    "Stage bar off", "Stage bar on", "Views side by side", "Views one over the other"};

std::string race_notice(std::uint32_t k) {
    for (const DemoText& notice : rule_notices)
        if (notice.id == k) return std::string(notice.text);
    if (k >= first_hot_key_notice && k - first_hot_key_notice < std::size(hot_key_notices))
        return std::string(hot_key_notices[k - first_hot_key_notice]);
    if (k >= first_part_notice && k < first_lamp_notice) {
        const std::uint32_t n = k - first_part_notice;
        return fmt::format("{} {}", damaged_parts[n / 3], part_stages[n % 3]);
    }
    if (k >= first_lamp_notice && k < first_gear_notice) return std::string(lamp_notices[k - first_lamp_notice]);
    if (k >= first_gear_notice && k - first_gear_notice < std::size(lost_gears))
        return fmt::format("{} gear lost", lost_gears[k - first_gear_notice]);
    return "";
}

}  // namespace

std::string demo_language_message(std::uint32_t k) {
    std::string text = k == 195 ? "yes" : k == 196 ? "no" : k == 197 ? "restart" : "";
    if (k >= 396 && k <= 399) text = demo_player_names[k - 396];
    for (const DemoText& worded : worded_texts)
        if (worded.id == k) text = worded.text;
    if (k >= first_camera_name && k <= last_camera_name) text = fmt::format("View {}", k - first_camera_name + 1);
    if (k >= first_nationality && k - first_nationality < std::size(nationalities))
        text = nationalities[k - first_nationality];
    if (k >= first_key_name && k < first_key_name + key_name_count) text = demo_key_name(k - first_key_name);
    if (const std::string name = stage_name(k); !name.empty()) text = name;
    if (const std::string name = computer_driver_name(k); !name.empty()) text = name;
    if (const std::string name = car_name(k); !name.empty()) text = name;
    if (const std::string description = car_description(k); !description.empty()) text = description;
    if (const std::string place = place_name(k); !place.empty()) text = place;
    if (const std::string notice = race_notice(k); !notice.empty()) text = notice;
    if (text.empty())
        if (const std::string row = credits_row_words(k); !row.empty()) text = row;
    return text.empty() ? numbered_message(k) : text;
}


std::string demo_message_shown(std::uint32_t k) {
    std::string text = demo_language_message(k);
    for (std::size_t at = text.find("\\s"); at != std::string::npos; at = text.find("\\s", at + 1))
        text.replace(at, 2, " ");
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}


namespace {

// A run of texts one place draws: `count` ids from `first` (a row, a column, a family of values).
struct DrawnRun {
    std::uint32_t first;
    std::uint32_t count;
    std::string_view where;
};

// The lexicon texts the screens draw, by the code that draws them (its constants are named in the
// comments where the program keeps them to one file). Added texts (from 0x2000) and made texts
// (with 0x1000) are the program's own words and not listed; the installer's pages are read from
// their page model below; the built-in stage tables' and cars' texts are checked against those
// tables by their own tests, and their families (stage names, card texts, rally titles, car names
// and figures) are listed here too.
constexpr DrawnRun drawn_runs[] = {
    // Text 0 ends the record holders' labels and every text that has a blank after it.
    {0, 1, "the labels' trailing blank"},
    // The cursor after a field being edited (the names, the lobby's fields, the key rows, the
    // installer's destination, the replay name field).
    {4, 1, "an edited field's cursor"},
    // The installer's pages outside their page model: the title, the offered folder (two texts
    // joined), the copy page's two lines, the two messages and the uninstall page's line.
    {148, 1, "the installer's title"},
    {159, 2, "the installer's offered folder"},
    {175, 2, "the installer's copy page"},
    {177, 1, "the installer's failure message"},
    {179, 1, "the installer's stopped-copy message"},
    {186, 1, "the uninstall page"},
    // The screen-size question's title, the race's quit question and its three answers.
    {192, 1, "the screen-size title"},
    {193, 2, "the race's quit question"},
    {195, 3, "the questions' answers"},
    // The race's notices on the view strips (the rules' and the damage notices').
    {199, 4, "the race rules' notices"},
    {204, 1, "the false start's notice"},
    {206, 62, "the off-course and the damage notices"},
    {275, 22, "the race's hot keys' notices (volume, display options, the views' layout)"},
    // The tyre change screen of the race.
    {297, 6, "the tyre change screen"},
    {312, 2, "the results pages' first item"},
    // The network screens: titles, wait notices, the lists' captions, the lobby's buttons and
    // table heads, the settings screen's rows, an empty field and the leave button.
    {331, 2, "the network screens' titles (host, join)"},
    {334, 1, "the connections list's caption"},
    {335, 1, "the wait notice: connecting"},
    {336, 1, "the sessions list's caption"},
    {337, 1, "the wait notice: hosting"},
    {338, 1, "the sessions list without sessions"},
    {339, 1, "the wait notice: joining"},
    {340, 2, "the lobby's messages"},
    {343, 1, "the wait notice: leaving"},
    {346, 1, "the lobby's title"},
    {347, 4, "the lobby's buttons (car, course, ready, chat)"},
    {351, 3, "the lobby's table heads and a missing result"},
    {354, 5, "the network settings screen"},
    {366, 2, "the network settings: an empty field, the leave button"},
    // A player's page: the title (player n and its number's tail), the captions, the player names,
    // the panel's co-driver voices and the camera views.
    {368, 1, "a player page's title: the number's tail"},
    {369, 4, "the players' captions"},
    {394, 2, "a player's panel: the co-driver's voice"},
    {396, 4, "the default player names"},
    {400, 1, "the service area's title: player"},
    {401, 4, "a player page's title"},
    {411, 4, "the best-times pages: the sets and tables"},
    {418, 1, "the best-times pages: the top speed"},
    // The replay viewer's strip labels and camera names.
    {420, 2, "the replay viewer's strip"},
    {422, 48, "the replay viewer's cameras"},
    {508, 2, "the arcade's level end"},
    {510, 1, "a player page's message box"},
    {518, 3, "a stage's result panel"},
    {526, 10, "the arcade's and the duel's results"},
    // The results of two to four players: position, driver, time, points, speed.
    {536, 5, "the players' results: the column heads"},
    {543, 3, "the gearboxes (the car screens' gearing)"},
    {546, 34, "the cars' names"},
    {591, 19, "the car figures' labels"},
    {614, 1, "the car figures: the engine's unit"},
    {625, 2, "the car figures: the axles"},
    {829, 1, "the slideshow's title"},
    {832, 2, "the stage sets"},
    {837, 5, "the stage card: the surfaces"},
    {843, 5, "the stage card: records, start, finish, length"},
    {850, 1, "the stage card: wind"},
    {852, 3, "the stage card: weather, temperature, stage"},
    {856, 2, "the stage card: night, turns"},
    {862, 5, "the best scores pages' titles: a class's, all classes'"},
    {883, 2, "the race display page: the metric units"},
    {886, 7, "a player's camera views"},
    {960, 1, "the key rows: a button's name"},
    {896, 2, "the graphics page: display card, screen mode"},
    {899, 3, "the graphics page: buffering, mipmaps, lens flare"},
    {906, 14, "the graphics page: its rows and values"},
    {1000, 36, "the stages' names"},
    {1036, 6, "the stage cards' one-line texts"},
    {1042, 6, "the stage cards' long texts"},
    {1048, 6, "the rallies' titles"},
    {1054, 8, "the built-in cars' figures"},
    {1062, 34, "the cars' long descriptions"},
    // The stage lists, the results tables and the championship standings.
    {1144, 3, "the stage list's service rows"},
    {1150, 5, "the stage list's and the results' column heads, the stage line"},
    {1156, 2, "the results' column heads: position, driver"},
    {1158, 48, "the service area"},
    {1316, 14, "the service area's inspection panel"},
    {1244, 2, "the set-up pages' titles"},
    {1248, 5, "the slot pages: default names and buttons"},
    {1253, 3, "the saved game's details: column heads"},
    {1258, 2, "the rally results' headings"},
    {1261, 2, "the rally results' headings at a section's end"},
    {1273, 3, "the standings' total, no time, retired"},
    {1276, 2, "the best times' and the gearing's captions"},
    {1278, 22, "the results' places"},
    {1335, 1, "the question screens' prompt"},
    {1351, 2, "the sound page: the volume bars' ends"},
    {1355, 4, "the advanced sound page: the qualities"},
    {1364, 2, "the advanced sound page: the channel modes"},
    {1367, 11, "the units after figures"},
    {1387, 6, "the switches' values and units"},
    {1395, 4, "the units of speed and temperature"},
    {1400, 3, "no value, a gap's mark, no number"},
    {1405, 40, "the nationalities"},
    {1445, 180, "the computer drivers' names"},
};

void add_drawn_run(std::map<std::uint32_t, std::string>& found, std::uint32_t first, std::uint32_t count,
                   std::string_view where) {
    for (std::uint32_t id = first; id < first + count; ++id) found.emplace(id, std::string(where));
}

// The installer's page model: each page's title and the texts of its items (the language choices
// are made texts, the edit field has none).
void add_installer_pages(std::map<std::uint32_t, std::string>& found) {
    for (const int number : {2, 3, 5, 7, 8}) {
        const auto page = install::model::page(number);
        if (!page) continue;
        const std::string where = fmt::format("the installer's page {}", number);
        if (page->title_id < 0x1000) found.emplace(page->title_id, where);
        for (const auto& item : page->items)
            if (item.kind != install::model::ItemKind::Edit && item.text_id < 0x1000) found.emplace(item.text_id, where);
    }
}

// The menus' own data: each menu's title and its items' texts, and the word lists of text ids the
// paged screens, the section headings and the best scores pages take their titles from.
void add_menu_texts(std::map<std::uint32_t, std::string>& found) {
    auto lexicon_id = [](std::uint32_t id) { return id != 0 && id < 0x1000; };
    for (std::uint8_t m = 0; m < menu::menu_count; ++m) {
        if (const std::uint32_t title = menu::menu_title_text(m); lexicon_id(title))
            found.emplace(title, fmt::format("menu {}'s title", m));
        const std::uint16_t items = menu::menu_item_starts[m + 1u] - menu::menu_item_starts[m];
        for (std::uint16_t n = 0; n < items; ++n)
            if (const std::uint32_t text = menu::item_from_definition(m, n).text; lexicon_id(text))
                found.emplace(text, fmt::format("menu {}'s item {}", m, n + 1));
    }
    const menu::WordLists lists = menu::ListsStore::initial_word_lists();
    for (const auto& [list, where] : {std::pair{menu::list_id::page_titles, "a paged screen's title"},
                                      std::pair{menu::list_id::section_titles, "a section's title"},
                                      std::pair{menu::list_id::best_scores_titles, "a best scores page's title"}})
        for (const std::uint32_t id : lists[list])
            if (lexicon_id(id)) found.emplace(id, where);
}

// The texts a screen builds a line of (its ids pushed into a text it draws whole, rather than
// printed one by one), from the tables the screen keeps them in.
void add_built_line_texts(std::map<std::uint32_t, std::string>& found) {
    for (const std::uint32_t id : screens::draw_savegame_details::heading_kind_texts)
        found.emplace(id, "the saved game's details: the heading's event kind");
}

// The key rows' key names (the keyboard's name table names a key's text by its code).
void add_key_names(std::map<std::uint32_t, std::string>& found) {
    for (std::uint32_t code = 0; code < key_name_count; ++code)
        if (!demo_key_name(code).empty()) found.emplace(first_key_name + code, std::string(key_names_drawn));
}

// The credits' rows, as their script lays them out.
void add_credits_texts(std::map<std::uint32_t, std::string>& found) {
    const auto laid = race::credits::lay_out(race::credits::script(), 800, 0, [](std::uint32_t) { return 20; });
    if (!laid) throw std::logic_error("the credits' script does not lay out: " + laid.error().text);
    for (const race::credits::Row& row : laid->rows)
        if (row.text != 0 && row.text < 0x1000) found.emplace(row.text, fmt::format("the credits, a row of style {}", row.style));
}

// The language's source compiled as the game compiles it, in the language owner's image heap (KB).
constexpr std::uint32_t demo_lexicon_heap_kb = 1024;

}  // namespace

const std::vector<DrawnText>& drawn_texts() {
    static const std::vector<DrawnText> texts = [] {
        std::map<std::uint32_t, std::string> found;
        for (const DrawnRun& run : drawn_runs) add_drawn_run(found, run.first, run.count, run.where);
        add_installer_pages(found);
        add_menu_texts(found);
        add_credits_texts(found);
        add_built_line_texts(found);
        // Last, so that a screen that reads one of their ids too is the place the list names.
        add_key_names(found);
        std::vector<DrawnText> list;
        for (auto& [id, where] : found) list.push_back({id, std::move(where)});
        return list;
    }();
    return texts;
}

std::string numbered_drawn_texts(MessageOf message) {
    std::string lines;
    for (const DrawnText& text : drawn_texts())
        if (message(text.id) == numbered_message(text.id)) lines += fmt::format("text {} ({})\n", text.id, text.where);
    return lines;
}

std::string checked_lexicon_source(MessageOf message) {
    std::string source = lexicon_source(language_messages, message);
    const auto compiled = lexicon::compile_source(
        std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size()), demo_lexicon_heap_kb);
    if (!compiled) throw std::logic_error("the demo language does not compile: " + compiled.error().text);
    if (compiled->stats.messages != lexicon::message_count)
        throw std::logic_error(fmt::format("the demo language holds {} texts", compiled->stats.messages));
    if (const std::string numbered = numbered_drawn_texts(message); !numbered.empty())
        throw std::logic_error("the demo language leaves texts the program draws numbered:\n" + numbered);
    return source;
}

}  // namespace zelk::test
