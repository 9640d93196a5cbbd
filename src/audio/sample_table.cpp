// The sample records and the names store, built once from their run tables.
#include "audio/sample_table.hpp"

#include <map>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk::audio {
namespace {

// The names of one folder: the prefix, then stems each given ".wav".
struct NameRun {
    // Goes in front of the stem as it stands, so it must end with its own backslash.
    std::string_view folder;
    std::vector<std::string_view> stems;
};

// The order here is a layout rule. It sets the keys of both speech fields in the names store, and
// record_files turns stem i into records 237 + 2i (male) and 238 + 2i (female). Inserting or
// moving a stem therefore shifts the later keys and records together. With 95 stems the pairs fill
// records 237..426 exactly, as the speech run in record_runs expects.
const std::vector<std::string_view>& speech_stems() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string_view> stems = {
        "count\\1", "count\\2", "count\\3", "count\\4", "count\\5", "count\\go", "distance\\030", "distance\\050",
        "distance\\070", "distance\\100", "distance\\150", "distance\\200", "distance\\250", "distance\\300",
        "distance\\400", "distance\\into", "suffix\\dontcut", "suffix\\narrows", "suffix\\opens", "suffix\\tightens",
        "general\\bank", "general\\bridge", "general\\caution", "general\\chicane", "general\\crest",
        "general\\ditch", "general\\finish", "general\\gate", "general\\haybales", "general\\ice", "general\\jump",
        "general\\junction", "general\\logs", "general\\loosegra", "general\\over", "general\\past",
        "general\\roaddips", "general\\rocks", "general\\roughsur", "general\\slipsur", "general\\through",
        "general\\tostop", "general\\under", "general\\water", "instruct\\left1", "instruct\\left2",
        "instruct\\left3", "instruct\\left4", "instruct\\left5", "instruct\\leftsq", "instruct\\lefthp",
        "instruct\\leftthp", "instruct\\right1", "instruct\\right2", "instruct\\right3", "instruct\\right4",
        "instruct\\right5", "instruct\\rightsq", "instruct\\righthp", "instruct\\rightthp", "instruct\\long",
        "instruct\\straight", "comment\\careful", "comment\\dobetter", "comment\\dropbehi", "comment\\gottomov",
        "comment\\listen", "comment\\medrive", "comment\\ohno", "comment\\startit", "comment\\steady",
        "comment\\thatclos", "comment\\turnarou", "comment\\wherego", "comment\\wrongway", "comment\\doinggre",
        "comment\\doingwel", "comment\\fantast", "comment\\greatdri", "comment\\makintim", "comment\\stoppub",
        "comment\\badtime", "comment\\nexttime", "comment\\notgood", "comment\\overnow", "comment\\blowaway",
        "comment\\champagn", "comment\\goodtime", "comment\\topspot", "comment\\trophies", "comment\\usfirst",
        "comment\\wedidwel", "comment\\werenum1", "comment\\wevewon", "comment\\wonchamp"};
    return stems;
}

// Lists the full names of one field of the names store, where the argument is the place in
// name_fields. The order returned is the order in which store() lays the names down, so a name
// added in the middle moves the keys of those after it in the same field.
std::vector<std::string> field_names(std::size_t field) {
    std::vector<std::string> names;
    // Joins folder, stem and ".wav" with nothing between them. The names must come out letter for
    // letter as record_files spells them, because the two are matched as whole strings.
    auto add = [&](std::string_view folder, const std::vector<std::string_view>& stems) {
        for (std::string_view stem : stems) names.push_back(std::string(folder) + std::string(stem) + ".wav");
    };
    switch (field) {
        case 0: {
            const NameRun runs[] = {
                {"misc\\", {"move", "select", "deselect", "error", "revving", "videoset", "checkpt", "checktt",
                            "checkot", "fwboom", "whoosh"}},
                {"car\\", {"gearchng", "geargrnd", "ignition", "switch", "wiper", "bang", "pops", "turbo1", "turbo2",
                           "turbo3"}},
                {"engine\\", {"acccitr", "accford", "acchond", "acchyun", "accmits", "accniss", "accnmic", "accp106",
                              "accp306", "accprot", "accrena", "accseat", "accskod", "accsuba", "acctoyo", "accvaux",
                              "accvolk", "engcitr", "engford", "enghond", "enghyun", "engmits", "engniss", "engnmic",
                              "engp106", "engp306", "engprot", "engrena", "engseat", "engskod", "engsuba", "engtoyo",
                              "engvaux", "engvolk", "trans", "othercar"}},
                {"ambient\\", {"bell", "birds", "camera", "chainsaw", "chicken", "cow", "crow", "crowd", "cuckoo",
                               "dogs", "fanfare", "mill", "seagulls", "seashore", "sheep", "stream", "truck",
                               "whistle"}},
                {"weather\\", {"thunder", "wind", "rain"}},
                {"impacts\\", {"impact1", "impact2", "impact3", "impact4", "impact5", "impact6", "impact7", "impact8",
                               "impact9", "impacta", "impactb", "impactd", "scgravel", "scother", "sctarmac",
                               "shatter", "blowout"}},
                {"surfaces\\", {"gravelsk", "graveli", "gravelo", "mudsk", "mudi", "mudo", "riversk", "riveri",
                                "rivero", "snowsk", "snowi", "snowo", "tarmacsk", "tarmaci", "tarmaco", "wetmacsk",
                                "wetmaci", "wetmaco", "catgrid"}},
            };
            // The folders in the runs are relative to this prefix. The first name is
            // "files\d\snd\misc\move.wav", 25 characters and an end byte, so it takes key 12 and
            // the next name key 38.
            for (const NameRun& run : runs) add(std::string("files\\d\\snd\\") + std::string(run.folder), run.stems);
            break;
        }
        case 1:
            add("files\\%speech\\m\\", speech_stems());
            break;
        // The folder is as long as the male one and the stems are the same, so a female name's key
        // is its male twin's plus 3322: "count\1" has 3514 and 6836.
        case 2:
            add("files\\%speech\\f\\", speech_stems());
            break;
        case 3:
            // 32 characters plus the end byte fill this field's 33 bytes exactly.
            names.push_back(";3files\\%speech\\rally\\rally0.wav");
            break;
        // Place 4, the rally and car speech. No record uses the names of this field or of the one
        // before, so they are reached by key alone and not through the sample table.
        default: {
            std::vector<std::string> rally;
            for (int k = 1; k <= 6; ++k) rally.push_back("st" + std::to_string(k));
            for (int k = 1; k <= 6; ++k) rally.push_back("rally" + std::to_string(k));
            // The plain names stage01 to stage36 all come before stage01t to stage36t; the tail is
            // the outer loop.
            for (const char* tail : {"", "t"}) {
                for (int k = 1; k <= 36; ++k) rally.push_back((k < 10 ? "stage0" : "stage") + std::to_string(k) + tail);
            }
            for (const std::string& stem : rally) names.push_back(";3files\\%speech\\rally\\" + stem + ".wav");
            for (const char* car : {"megane", "astra", "cordoba", "coupe", "impreza", "106", "lancer", "golf",
                                    "almera", "wira", "saxo", "civic", "micra", "206", "rs2000", "octavia", "ibiza",
                                    "felicia", "compact", "escort", "puma", "evo4"}) {
                for (const char* n : {"1", "2"}) names.push_back(std::string(";3files\\%speech\\cars\\") + car + n + ".wav");
            }
            // These two have no ";3" in front, so they cannot join the car list above.
            for (const char* n : {"1", "2"}) names.push_back(std::string("files\\%speech\\cars\\clio") + n + ".wav");
            break;
        }
    }
    return names;
}

struct Store {
    // Starts as zeros, and only the characters of the names are copied in. The untouched zeros are
    // what ends a name and what fills the rest of a field.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(names_store_size, 0);
    std::map<std::string, std::uint32_t> keys;  // the key of each name
};

// Builds the store once, on first use, and shares it from then on. It must not call
// sample_records_table, whose own building calls this.
const Store& store() {
    static const Store built = [] {
        Store made;
        for (std::size_t field = 0; field < name_fields.size(); ++field) {
            auto [key, size] = name_fields[field];
            // A key is an index into the bytes plus 12, so key 12 is byte 0. No name can have key
            // 0, which leaves 0 free to mean that a key is not filled in.
            std::size_t at = key - first_name_key;
            const std::size_t end = at + size;
            for (const std::string& name : field_names(field)) {
                // The 1 is the end byte: a name may end flush with its field but may not lose its
                // zero or run into the next field, whose first key is fixed in name_fields.
                if (at + name.size() + 1 > end) panic("the sound names outgrow their field");
                // If a name came twice, emplace would keep the key of the first.
                made.keys.emplace(name, static_cast<std::uint32_t>(at + first_name_key));
                std::copy(name.begin(), name.end(), made.bytes.begin() + static_cast<std::ptrdiff_t>(at));
                // Steps over the name and one zero left from the fill.
                at += name.size() + 1;
            }
        }
        return made;
    }();
    return built;
}

// The file of each record, in record order: runs of (stem, records in a row) in a folder.
std::vector<std::string> record_files() {
    // The place in this list is the record number, so the runs below must stay in step with
    // record_runs and with the formula for records 0..135.
    std::vector<std::string> files;
    // A count above 1 gives the same file to neighbouring records, which then differ only in their
    // fields or sample number. The pair {"gravelo", 4} becomes records 142..145.
    auto run = [&](std::string_view folder, std::initializer_list<std::pair<std::string_view, int>> stems) {
        for (auto [stem, count] : stems) {
            for (int k = 0; k < count; ++k) files.push_back("files\\d\\snd\\" + std::string(folder) + std::string(stem) + ".wav");
        }
    };
    run("engine\\", {{"engrena", 2}, {"accrena", 2}, {"engvaux", 2}, {"accvaux", 2}, {"engseat", 2}, {"accseat", 2},
                     {"enghyun", 2}, {"acchyun", 2}, {"engsuba", 2}, {"accsuba", 2}, {"engp106", 2}, {"accp106", 2},
                     {"engtoyo", 2}, {"acctoyo", 2}, {"engmits", 2}, {"accmits", 2}, {"engvolk", 2}, {"accvolk", 2},
                     {"engniss", 2}, {"accniss", 2}, {"engprot", 2}, {"accprot", 2}, {"engtoyo", 2}, {"acctoyo", 2},
                     {"enghond", 2}, {"acchond", 2}, {"engnmic", 2}, {"accnmic", 2}, {"engp306", 2}, {"accp306", 2},
                     {"engford", 2}, {"accford", 2}, {"engskod", 2}, {"accskod", 2}, {"engseat", 2}, {"accseat", 2},
                     {"engskod", 2}, {"accskod", 2}, {"engprot", 2}, {"accprot", 2}, {"engford", 2}, {"accford", 2},
                     {"engford", 2}, {"accford", 2}, {"engmits", 2}, {"accmits", 2}, {"othercar", 2}, {"accvolk", 2},
                     {"enghond", 2}, {"acchond", 2}, {"engp306", 2}, {"accp306", 2}});
    // Records 104 and 105. This file, like the cow (112, 113) and the sheep (116, 117) below, sits
    // among the engine loops and gets the same formula fields as they do.
    run("ambient\\", {{"mill", 2}});
    run("engine\\", {{"acchyun", 2}, {"engp306", 2}, {"accp306", 2}});
    run("ambient\\", {{"cow", 2}});
    run("engine\\", {{"accmits", 2}});
    run("ambient\\", {{"sheep", 2}});
    run("engine\\", {{"accvaux", 2}, {"engseat", 2}, {"accseat", 2}, {"enghyun", 2}, {"acchyun", 2}, {"engnmic", 2},
                     {"accnmic", 2}, {"engtoyo", 2}, {"acctoyo", 2}, {"trans", 2}, {"othercar", 2}});
    // Starts at record 140. A surface takes ten records (2, 4 and 4), so gravel has 140..149, mud
    // 150..159 and so on, and catgrid ends the run at 209.
    run("surfaces\\", {{"graveli", 2}, {"gravelo", 4}, {"gravelsk", 4}, {"mudi", 2}, {"mudo", 4}, {"mudsk", 4},
                       {"snowi", 2}, {"snowo", 4}, {"snowsk", 4}, {"tarmaci", 2}, {"tarmaco", 4}, {"tarmacsk", 4},
                       {"riveri", 2}, {"rivero", 4}, {"riversk", 4}, {"wetmaci", 2}, {"wetmaco", 4}, {"wetmacsk", 4},
                       {"catgrid", 10}});
    run("car\\", {{"ignition", 1}, {"gearchng", 1}, {"geargrnd", 1}, {"switch", 1}, {"wiper", 1}});
    run("impacts\\", {{"impact1", 1}, {"impact2", 1}, {"impact3", 1}, {"impact4", 1}, {"impact5", 1}, {"impact6", 1},
                      {"impact7", 1}, {"impact8", 1}, {"impact9", 1}, {"impacta", 1}, {"impactb", 1}, {"impactd", 1},
                      {"blowout", 1}, {"shatter", 1}, {"scgravel", 1}, {"sctarmac", 1}, {"scother", 1}});
    // The car folder comes in two runs because the impacts, records 215..231, lie between them.
    // These are 232..236.
    run("car\\", {{"bang", 1}, {"pops", 1}, {"turbo1", 1}, {"turbo2", 1}, {"turbo3", 1}});
    // The two voices alternate, so a stem's female record directly follows its male one:
    // "count\go", stem 5, is 247 and 248.
    for (std::string_view stem : speech_stems()) {
        files.push_back("files\\%speech\\m\\" + std::string(stem) + ".wav");
        files.push_back("files\\%speech\\f\\" + std::string(stem) + ".wav");
    }
    run("misc\\", {{"checkpt", 1}, {"checktt", 1}, {"checkot", 1}, {"whoosh", 1}, {"fwboom", 1}});
    run("ambient\\", {{"bell", 1}, {"birds", 1}, {"camera", 1}, {"chainsaw", 1}, {"chicken", 1}, {"cow", 1},
                      {"crow", 1}, {"crowd", 2}, {"cuckoo", 1}, {"dogs", 1}, {"fanfare", 2}, {"mill", 1},
                      {"seagulls", 1}, {"seashore", 1}, {"sheep", 1}, {"stream", 1}, {"truck", 1}, {"whistle", 1}});
    run("weather\\", {{"thunder", 1}, {"rain", 1}, {"wind", 1}});
    run("misc\\", {{"move", 1}, {"select", 1}, {"deselect", 1}, {"error", 1}, {"revving", 1}, {"videoset", 1}});
    return files;
}

constexpr std::int32_t own = -112;

// The records past the engines: first record, last record and the fields that differ.
struct RecordRun {
    // Both ends are included; a run for one record repeats its number, as in {210, 210}.
    int first, last;
    std::int32_t kind;
    std::uint32_t rate_class;
    std::int32_t priority;
    std::uint32_t voices, amplification;
    float loudness;
    std::uint32_t volume;
    std::int32_t rate;
    std::uint32_t group;
};

constexpr std::int32_t O = 0, L = 1, S = 2, R = 3;  // Overlapping, Looping, Single, Restarting

// Together the runs must cover 136..460. Nothing checks this: a record left out would keep the
// SampleRecord defaults and sound 0, and where two runs overlapped the later one would win. A run
// is split wherever one field changes, even within one file: catgrid has amplification 85 for 200
// and 201 but 64 for 202..209.
constexpr RecordRun record_runs[] = {
    {136, 137, L, 1, 7, 1, 64, 1.0f, 64, 44100, 3},   {138, 139, L, 2, 6, 1, 64, 6.0f, 64, 44100, 3},
    {140, 141, L, 0, 0, 1, 192, 2.0f, 64, own, 1},    {142, 145, L, 0, 0, 1, 96, 2.0f, 64, own, 1},
    {146, 149, L, 0, 0, 1, 32, 2.0f, 64, own, 1},     {150, 151, L, 0, 0, 1, 96, 2.0f, 64, own, 1},
    {152, 155, L, 0, 0, 1, 64, 2.0f, 64, own, 1},     {156, 159, L, 0, 0, 1, 42, 2.0f, 64, own, 1},
    {160, 161, L, 0, 0, 1, 85, 2.0f, 64, own, 1},     {162, 165, L, 0, 0, 1, 192, 2.0f, 64, own, 1},
    {166, 169, L, 0, 0, 1, 42, 2.0f, 64, own, 1},     {170, 175, L, 0, 0, 1, 128, 2.0f, 64, own, 1},
    {176, 179, L, 0, 0, 1, 96, 2.0f, 64, own, 1},     {180, 181, L, 0, 0, 1, 128, 2.0f, 64, own, 1},
    {182, 189, L, 0, 0, 1, 64, 2.0f, 64, own, 1},     {190, 191, L, 0, 0, 1, 128, 2.0f, 64, own, 1},
    {192, 199, L, 0, 0, 1, 64, 2.0f, 64, own, 1},     {200, 201, L, 0, 0, 1, 85, 2.0f, 64, 80000, 1},
    {202, 209, L, 0, 0, 1, 64, 2.0f, 64, 80000, 1},   {210, 210, O, 0, 2, 1, 64, 1.0f, 64, own, 1},
    {211, 211, O, 0, 0, 1, 64, 1.0f, 32, own, 1},     {212, 212, R, 0, 1, 1, 64, 1.0f, 64, own, 1},
    {213, 213, R, 0, -1, 1, 64, 1.0f, 64, own, 1},    {214, 214, O, 0, -1, 1, 64, 1.0f, 64, own, 1},
    {215, 226, R, 0, 4, 1, 32, 5.0f, 64, own, 1},     {227, 227, R, 0, 4, 1, 192, 5.0f, 64, own, 1},
    {228, 228, R, 0, 4, 1, 32, 5.0f, 64, own, 1},     {229, 231, L, 0, 4, 1, 32, 5.0f, 64, own, 1},
    {232, 232, O, 0, 5, 1, 192, 3.0f, 64, own, 1},    {233, 233, R, 0, 5, 1, 128, 3.0f, 64, own, 1},
    {234, 236, O, 0, 5, 1, 64, 1.0f, 64, own, 1},     {237, 426, O, 3, 8, 1, 128, 1.0f, 64, own, 2},
    {427, 429, R, 0, 9, 1, 64, 1.0f, 64, own, 1},     {430, 431, O, 0, 1, 4, 192, 3.0f, 64, own, 1},
    {432, 432, L, 0, -8, 1, 64, 3.0f, 64, 16000, 1},  {433, 433, S, 0, -8, 1, 64, 2.0f, 32, own, 1},
    {434, 434, S, 0, -8, 1, 64, 1.0f, 64, own, 1},    {435, 435, S, 0, -4, 1, 64, 3.0f, 64, own, 1},
    {436, 436, S, 0, -8, 1, 64, 1.0f, 64, own, 1},    {437, 437, S, 0, -5, 1, 64, 1.0f, 64, own, 1},
    {438, 438, S, 0, -8, 1, 64, 2.0f, 32, own, 1},    {439, 440, L, 0, -4, 1, 64, 2.0f, 64, own, 1},
    {441, 441, S, 0, -8, 1, 64, 2.0f, 32, own, 1},    {442, 442, S, 0, -7, 1, 64, 1.0f, 64, own, 1},
    {443, 444, L, 0, -4, 1, 64, 2.0f, 64, own, 1},    {445, 445, L, 0, -5, 1, 64, 2.0f, 64, own, 1},
    {446, 446, S, 0, -8, 1, 64, 2.0f, 64, own, 1},    {447, 447, L, 0, -8, 1, 64, 3.0f, 64, own, 1},
    {448, 448, S, 0, -7, 1, 64, 1.0f, 64, own, 1},    {449, 449, L, 0, -8, 1, 64, 2.0f, 64, own, 1},
    {450, 450, L, 0, -5, 1, 64, 2.0f, 64, own, 1},    {451, 451, S, 0, -1, 1, 64, 3.0f, 64, own, 1},
    {452, 452, O, 0, 3, 1, 64, 1.0f, 64, 11025, 1},   {453, 453, L, 0, 2, 1, 64, 1.0f, 64, own, 1},
    {454, 454, L, 0, -6, 1, 64, 1.0f, 64, 22050, 1},  {455, 458, R, 0, 0, 1, 32, 1.0f, 64, own, 0},
    {459, 459, R, 0, 0, 1, 64, 1.0f, 32, 44100, 3},   {460, 460, R, 0, 0, 1, 32, 1.0f, 64, 44100, 0},
};

}  // namespace

// Maps the 1,275 samples onto the 461 records; the number must be below 1,275, since it is not
// checked here.
std::size_t record_of_sample(std::size_t sample) {
    if (sample < record_count) return sample;
    // Samples 461..1084 are three more rounds of records 0..207, 624 in all. Sample 669 gives (669
    // - 461) % 208 = 0, the start of the second round.
    if (sample <= 1084) return (sample - record_count) % 208;
    // Samples 1085..1274 are a second set of the speech records: 1085 gives 237 and 1274 gives
    // 426.
    return sample - 848;
}

// Builds the table once: first the fields, then the name keys, found by looking up each record's
// file in the names store. Here the sound field holds the record number; sample_row replaces it.
const std::array<SampleRecord, record_count>& sample_records_table() {
    static const std::array<SampleRecord, record_count> table = [] {
        std::array<SampleRecord, record_count> records{};
        for (int r = 0; r < 136; ++r) {
            // The values go by position, so they must follow the member order of SampleRecord.
            // Loudness alternates by pairs: records 0 and 1 get 3.0, 2 and 3 get 6.0. That gives
            // the "acc" files 6.0 and the others below 136 3.0.
            records[r] = {L, r, 1, 0, 0, 17, 1, 64, (r / 2) % 2 == 0 ? 3.0f : 6.0f, 64, 0, 44100, 3};
        }
        for (const RecordRun& run : record_runs) {
            for (int r = run.first; r <= run.last; ++r) {
                // The zeros stand for the first voice, the name key and the pan, which a run does
                // not carry. The name key is filled in below.
                records[r] = {run.kind,   r,           run.rate_class, 0,          0,        run.priority, run.voices,
                              run.amplification, run.loudness, run.volume, 0, run.rate, run.group};
            }
        }
        const std::vector<std::string> files = record_files();
        // Checked before the loop, which reads one file per record by index.
        if (files.size() != record_count) panic("the sound records and their files differ in number");
        for (std::size_t r = 0; r < record_count; ++r) {
            // Records that share a file get the same key. Record 455, "move", finds key 12; record
            // 237 finds 3514.
            auto key = store().keys.find(files[r]);
            if (key == store().keys.end()) panic("a sound record's file is not in the names store: " + files[r]);
            records[r].name_key = key->second;
        }
        return records;
    }();
    return table;
}

// Returns a copy, so the changes below leave the shared table as it was.
SampleRecord sample_row(std::size_t sample) {
    SampleRecord row = sample_records_table()[record_of_sample(sample)];
    // Matters from sample 461 on, where the record number and the sample number part: sample 461
    // is made from record 0 but must carry 461.
    row.sound = static_cast<std::int32_t>(sample);
    row.name_key = 0;
    return row;
}

const std::vector<std::uint8_t>& names_store_bytes() {
    return store().bytes;
}

// Reads from the bytes passed in, and the returned view points into them, so they must outlive it
// and not be resized meanwhile. A key need not be the start of a name: key 20 gives
// "snd\misc\move.wav", and a key on an end byte gives an empty name, not an error.
Result<std::string_view> sample_name(const std::vector<std::uint8_t>& bytes, std::uint32_t key) {
    for (auto [first, size] : name_fields) {
        // The fields adjoin without gaps (12 + 3502 = 3514), so a key from 12 to 14659 belongs to
        // exactly one of them.
        if (key < first || key >= first + size) continue;
        const std::size_t start = key - first_name_key;
        const std::size_t end = first - first_name_key + size;
        // The search stops at the end of the key's own field, so a name never runs on into the
        // next one. The size test covers bytes shorter than the full store; a key past their end
        // then falls through to the error below.
        for (std::size_t at = start; at < end && at < bytes.size(); ++at) {
            if (bytes[at] == 0) return std::string_view(reinterpret_cast<const char*>(bytes.data() + start), at - start);
        }
        return Error::bad_input("a sample name with no end in its field");
    }
    return Error::bad_input("a sample record's name key off the names");
}

}  // namespace zelk::audio
