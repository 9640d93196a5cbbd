/*
 * Matches what a launch asked for against lists of choices, and ends the program with a listing
 * when the match fails. A query goes through match_name: a single hit gives its index back to the
 * caller, while several hits or none are turned into text that lists the candidates. Both failures
 * end in refuse_launch, which logs the text and then shuts the program down, so callers need no
 * error path of their own. The English names come from a fixed table that is searched before the
 * loaded language's texts.
 */
#include "menu/launch/launch_choices.hpp"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "menu/launch/launch_form.hpp"
#include "standalone/end.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::launch {
namespace {

// One row of the fixed table. The text is a view of a string literal, so it stays valid for the
// whole run.
struct EnglishText {
    strings::TextId id;
    std::string_view text;
};

// The gearboxes, the cars, the stage sets and the stages' tracks.
constexpr std::array<EnglishText, english_text_count> english_texts{{
    {543, "Manual"}, {544, "Semi-automatic"}, {545, "Automatic"},
    {546, "Cirelle Sazzo (A6)"}, {547, "Fawley Escala RS2000 (A7)"}, {548, "Hoshi Civara (A6)"},
    {549, "Haruto Coupe Evo II (A7)"}, {550, "Mizuhara Lanza Evo V (A8)"}, {551, "Nakura Alvena (A7)"},
    {552, "Nakura Mirra Maxi (A5)"}, {553, "Perrault 106 Maxi (A6)"}, {554, "Perrault 206 WRC (A8)"},
    {555, "Pradon Compact (A6)"}, {556, "Pradon Wirra/Presta (A8)"}, {557, "Ravenne Melisse (A7)"},
    {558, "Sela Iberra Cupro Sport (A7)"}, {559, "Sela Coralia WRC (A8)"}, {560, "Skarva Fidelia (A6)"},
    {561, "Skarva Oktana (A7)"}, {562, "Sorano Impeto WRC (A8)"}, {563, "Vantwell Astrel (A7)"},
    {564, "Kaltwagen Gale GTI Mk IV (A7)"}, {565, "Fawley Escala Maxi (A7)"}, {566, "Fawley Panta (A5)"},
    {567, "Mizuhara Lanza Evo IV (A8)"}, {568, "Fell Rambler (A8)"}, {569, "Tractor (A5)"},
    {570, "QX Turbo (A8)"}, {571, "QX Hothatch (A7)"}, {572, "Corvel's Dicemobile (A7)"},
    {573, "Max Power Car (A8)"}, {574, "Skip (A5)"}, {575, "Turbotater (A8)"},
    {576, "Moo 1.8bse Turbo (A8)"}, {577, "Lambaaghini (A6)"}, {578, "Radio Control Car (A7)"},
    {579, "Welsh Sheep Wagon (A7)"}, {580, "Local Shop (A6)"},
    {832, "Simulation"}, {833, "Arcade"},
    {1000, "Clocaenog Mid"}, {1001, "Penmachno South"}, {1002, "Myherin"}, {1003, "Hafren"},
    {1004, "Dyfi"}, {1005, "Gartheiniog"}, {1006, "Chirdonhead"}, {1007, "Falstone"},
    {1008, "Kershope"}, {1009, "Pundershaw"}, {1010, "Riccarton"}, {1011, "Newcastleton"},
    {1012, "Twiglees"}, {1013, "Yair"}, {1014, "Cardrona"}, {1015, "Black Loch"},
    {1016, "Glentrool"}, {1017, "Ae"}, {1018, "Moon and Star"}, {1019, "Bothwell"},
    {1020, "Whitchester"}, {1021, "Eccles"}, {1022, "Langton"}, {1023, "Fogo"},
    {1024, "Hamilton's Folly"}, {1025, "Tyrone's Ditches"}, {1026, "Feeney"}, {1027, "Parkanaur"},
    {1028, "Lisnamuck"}, {1029, "Tardree"}, {1030, "Port Soderick"}, {1031, "Ballagyr"},
    {1032, "Curraghs"}, {1033, "Tholt-y-Will"}, {1034, "Injerbreck"}, {1035, "Cringle"},
}};

}  // namespace

// The fixed table is searched first, so an id it holds gives the same English words whichever
// language is loaded: 545 gives "Automatic". An id outside the table is looked up in texts, and a
// failure there is returned to the caller.
Result<std::string> english_text(const string_table::TextContext& texts, strings::TextId id) {
    for (const EnglishText& entry : english_texts) {
        if (entry.id == id) return std::string(entry.text);
    }
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts, text, id));
    return text;
}

// Keeps the order of the names, so an index found among the choices is also an index into names.
std::vector<LaunchChoice> choices_from_names(const std::vector<std::string>& names) {
    std::vector<LaunchChoice> choices;
    choices.reserve(names.size());
    for (const std::string& name : names) choices.push_back({{}, name});
    return choices;
}

// The indices are looked up with at(), so one beyond the choices throws instead of reading past
// the end. An empty index list gives an empty string.
std::string choice_lines(const std::vector<LaunchChoice>& choices, const std::vector<std::size_t>& indices) {
    std::string lines;
    for (std::size_t n = 0; n < indices.size(); ++n) {
        const LaunchChoice& choice = choices.at(indices[n]);
        // The line feed goes before each line but the first, so the text has no trailing one.
        if (n > 0) lines += '\n';
        // Names are stored as Windows-1252 and converted here, for display. The matching in
        // resolve_choice works on the stored bytes.
        const std::string name = choice.name ? strings::from_windows_1252(*choice.name) : std::string();
        // With key "2" and name "Arcade" the line is "2 Arcade"; with an empty key it is just
        // "Arcade", without a leading blank.
        lines += choice.key.empty() ? name : fmt::format("{} {}", choice.key, name);
    }
    return lines;
}

// Returns in the one case of a unique match. The two refusals do not return, which is why no
// return statement follows them.
std::size_t resolve_choice(const NameOrNumber& query, std::string_view what, const std::vector<LaunchChoice>& choices) {
    std::vector<std::optional<std::string>> names;
    names.reserve(choices.size());
    // Absent names are copied too. Leaving them out would shift the later entries, and the index
    // from match_name would then point at the wrong choice.
    for (const LaunchChoice& choice : choices) names.push_back(choice.name);
    const NameMatch match = match_name(query, names);
    if (const auto* found = std::get_if<Found>(&match)) return found->index;
    if (const auto* several = std::get_if<Ambiguous>(&match)) {
        // The query is shown in its log form. For the name 206 asked of a "car", the first line
        // reads: car Name("206"): more than one of these:
        refuse_launch(fmt::format("{} {}: more than one of these:\n{}", what, name_or_number_form(query),
                                  choice_lines(choices, several->indices)));
    }
    refuse_none_of(fmt::format("{} {}", what, name_or_number_form(query)), choices);
}

void refuse_none_of(std::string_view message, const std::vector<LaunchChoice>& choices) {
    // Collects the indices of choices that have a name, because choice_lines would print an absent
    // name as an empty one.
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].name) named.push_back(i);
    }
    refuse_launch(fmt::format("{}: none of these:\n{}", message, choice_lines(choices, named)));
}

void refuse_launch(std::string_view message) {
    const std::string text = fmt::format("What the command line asked for cannot start:\n{}", message);
    // The log line has to come before standalone::end, since control does not come back from
    // there.
    logfile::write_program_line(fmt::format("menu::launch: {}", text));
    standalone::end("a launch that cannot start", text, 1);
}

}  // namespace zelk::menu::launch
