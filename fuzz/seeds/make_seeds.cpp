// Writes the synthetic seed inputs of the fuzz targets into corpus/<target>/seed_<name>, made by
// the same builders the tests use, so the seeds are deterministic bytes of the formats the readers
// take. Run it by hand after changing a builder: fuzz_make_seeds <fuzz/corpus folder>.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/core/options/model.hpp"
#include "zelk/core/race/replay_v2/notes.hpp"
#include "zelk/core/saves/cheats.hpp"
#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/parts.hpp"
#include "zelk/core/options/model_document.hpp"
#include "zelk/core/options/old_options_file.hpp"
#include "zelk/core/toml/text_writer.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/indeo4_films.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/mpeg_video_bits.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/demo/files/object_file.hpp"
#include "zelk/demo/files/packed_map.hpp"
#include "zelk/demo/files/packer.hpp"
#include "zelk/test/png_files.hpp"
#include "zelk/test/replay_files.hpp"
#include "zelk/test/save_codes.hpp"
#include "zelk/demo/files/save_files.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/demo/files/wav_files.hpp"
#include "zelk/test/zip_builder.hpp"
#include "../support/demo_files.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
std::filesystem::path corpus;

void seed(std::string_view target, std::string_view name, const Bytes& bytes) {
    const auto folder = corpus / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / ("seed_" + std::string(name)), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void seed(std::string_view target, std::string_view name, std::string_view text) {
    seed(target, name, Bytes(text.begin(), text.end()));
}

void picture_seeds() {
    using namespace zelk::test;
    seed("png", "grey", png_file(4, 3, 0, Bytes(12, 0x40)));
    seed("png", "rgba", png_file(2, 2, 6, Bytes(16, 0x81), {}, false));
    Bytes palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i);
    seed("png", "indexed", png_file(3, 3, 3, Bytes(9, 2), palette));
    seed("pcx_planes", "two_by_two",
         pcx_24bit(2, 2, {{Bytes{1, 2}, Bytes{3, 4}, Bytes{5, 6}}, {Bytes{7, 8}, Bytes{9, 10}, Bytes{11, 12}}}));
}

void text_seeds() {
    using namespace zelk::test;
    seed("lexicon", "ten_messages", lexicon_source(10));
    seed("lexicon", "repeated_words", lexicon_source(40, [](std::uint32_t k) {
             return std::string(k % 2 ? "the same words again" : "the same words") + (k % 3 ? "" : " {}");
         }));
    seed("added_texts", "table", "[menu]\nquit = \"Quit\"\nback = 'Back'\n");
    seed("button_sheet", "lines", "south 0 0 128 128\neast 128 0 128 128\n# a note\nbogus 1 2\n");
    Bytes keyboard(1024);
    keyboard[0] = 'K', keyboard[1] = 'E', keyboard[2] = 'Y', keyboard[3] = 'B';
    keyboard[10] = 2, keyboard[11] = 2;
    for (std::size_t table = 0; table < 15; ++table) keyboard[48 + table * 4] = static_cast<std::uint8_t>(64 + table * 8);
    seed("keyboard", "three_groups", keyboard);
}

void packed_seeds() {
    using namespace zelk::test;
    seed("packed_file", "words", pack_words(Bytes{1, 2, 3, 4, 0, 0, 0, 0, 9, 9, 9, 9}));
    seed("packed_file", "backs", pack_codes({{PackCode::Literal32, 0x12345678}, {PackCode::Back8, 0},
                                             {PackCode::Zero, 0}, {PackCode::Back12, 1}}));
}

void glyph_seeds() {
    // Form byte, width, height, then an 8-bit sheet: a background of 0 with two cells of ink
    // fenced by the magenta boundary (index 7).
    Bytes sheet{0, 8, 4};
    const char* rows[] = {"07777000", "07117000", "07777000", "00000000", "00000000", "00000000", "00000000",
                          "00000000", "00000000"};
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) sheet.push_back(static_cast<std::uint8_t>(*c - '0'));
    seed("font_sheet", "one_cell", sheet);
    // A table of two glyphs: two offsets, then a record of header bytes and one run each.
    seed("glyph_table", "two_glyphs", Bytes{8, 0, 0, 0, 14, 0, 0, 0, 1, 1, 0, 0, 1, 0x21, 1, 1, 0, 0, 1, 0x22});
}

// NUL-separated arguments, as the command-line target splits them.
std::string arguments(std::initializer_list<std::string_view> words) {
    std::string out;
    for (const std::string_view word : words) out.append(word).push_back('\0');
    return out;
}

void launch_seeds() {
    seed("command_line", "run", arguments({"--fps", "60", "--size", "640x480", "--instance", "2", "--no-sound"}));
    seed("command_line", "race", arguments({"--stage", "1", "--car", "3", "--mode", "1"}));
    seed("command_line", "help", arguments({"--help"}));
    seed("launch_file", "race", "# a race\nstage = 2\ncar = 4\n\nmode = 1\n");
    seed("launch_file", "lobby", "join = far.lan\n");
}

void settings_seeds() {
    seed("settings_text", "names", "name000 \"Ann\"\r\nlanguage english\r\nfullscreen 0x1\r\nx -12\r\n");
    const auto model = zelk::options::model::default_options();
    seed("options_file", "defaults", zelk::toml_doc::write_text(zelk::options::document::write_options_document(model)));
    seed("options_file", "version_only", "version = 2\n[sound]\n");
    seed("old_options_file", "defaults", zelk::options::old_file::image_of(model, 0));
    seed("settings_files", "keys_and_names",
         "name000 \"Ann Lee\" 12 3\r\nname001 Bo 40 34\r\nname179 \"\" 0 0\r\n"
         "noaudio 1\r\nvideomodegame 0x12\r\npatchgravity -3\r\nsparksmode\r\n");
    seed("typed_cheat", "plain_name", "Ann Lee");
    // The list's first code as a player types it (the list keeps it turned by 13).
    const auto& cheat_list = zelk::cheats::game_cheat_list();
    seed("typed_cheat", "first_code", zelk::cheats::turned_13(reinterpret_cast<const char*>(cheat_list.data())));
    seed("typed_cheat", "capitals", std::string("\xC0\xC9\xD7 ZELK") + std::string(40, 'x'));
    seed("settings_files", "long_names", "name002 \"" + std::string(40, 'x') + "\" 1 1\r\nname003 y\r\n");
    // Car numbers A (two kept cars) and B (three shown cars), each ended by -1, then a shown car's
    // index and two (kind, index) pairs.
    const auto numbers_seed = [](std::string_view name, std::vector<std::int32_t> a, std::vector<std::int32_t> b,
                                 const Bytes& tail) {
        a.resize(40, 0), b.resize(40, 0);
        Bytes bytes;
        for (const auto* list : {&a, &b})
            for (const std::int32_t word : *list)
                for (int shift = 0; shift < 32; shift += 8)
                    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(word) >> shift));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        seed("car_lists", name, bytes);
    };
    numbers_seed("kept_and_shown", {3, 17, -1}, {0, 5, 33, -1}, Bytes{1, 6, 2, 7, 40});
    numbers_seed("never_kept", {}, {}, Bytes{0, 3, 90});
    numbers_seed("past_the_table", {34, -1}, {-1}, {});
    numbers_seed("no_end", std::vector<std::int32_t>(40, 2), {1, -1}, Bytes{0});
    // The language's files whole, each picked by the first byte as the one the input replaces.
    const auto language_seed = [](std::string_view name, std::uint8_t file, const std::string& bytes) {
        Bytes input{file};
        input.insert(input.end(), bytes.begin(), bytes.end());
        seed("language_load", name, input);
    };
    language_seed("lexicon", 0, zelk::test::lexicon_source());
    language_seed("short_lexicon", 0, zelk::test::lexicon_source(12));
    language_seed("locale", 1, zelk::test::locale_file(7, 3));
    language_seed("keyboard_head", 2, "KEYB");
}

void course_seeds() {
    zelk::test::CourseFileBuilder course;
    course.add_line({{0, 0}, {0, 100, true}, {0, 200}});
    course.add_record(3, {1, 2, 3, 4, 5, 6, 7});
    course.add_record(0x21, {});
    seed("course_layout", "line", course.bytes());
    seed("course_level", "line", course.bytes());
    // A closed loop whose last line face links back to the first.
    zelk::test::CourseFileBuilder loop;
    const auto faces = loop.add_line({{0, 0}, {100, 0, true}, {100, 100}, {0, 100, true}});
    loop.face(faces.back()).set_u32(12, faces.front());
    loop.add_record(0, {0, faces.front(), faces.back(), 0, 0, 0, 0});
    seed("course_level", "loop", loop.bytes());
    seed("course_level", "demo_loop", zelk::test::demo_course());
    // The demo folder's files a race's start reads, each whole after the two bytes that pick it;
    // one of every reader's kind, every object file (the car's and the course's), the car's first
    // plate and its mud file.
    const zelk::test::DemoFolder demo = zelk::test::demo_folder();
    const auto files = zelk::fuzz::race_start_files(demo);
    std::vector<zelk::test::FolderReader> seeded;
    bool plate_seeded = false;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const auto reader = files[k]->reader;
        const std::string& path = files[k]->path;
        const bool car_plate = !plate_seeded && reader == zelk::test::FolderReader::texture && path.starts_with("files/b/");
        plate_seeded = plate_seeded || car_plate;
        if (reader != zelk::test::FolderReader::object && !car_plate && !path.starts_with("files/b/mudfile") &&
            std::find(seeded.begin(), seeded.end(), reader) != seeded.end())
            continue;
        seeded.push_back(reader);
        Bytes bytes{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8)};
        // The mud file is read over a zeroed room: its first kilobyte keeps the seed small.
        const std::size_t kept = path.starts_with("files/b/mudfile") ? std::min<std::size_t>(files[k]->bytes.size(), 1024)
                                                                      : files[k]->bytes.size();
        bytes.insert(bytes.end(), files[k]->bytes.begin(), files[k]->bytes.begin() + static_cast<std::ptrdiff_t>(kept));
        std::string name = path;
        std::replace(name.begin(), name.end(), '/', '_');
        seed("demo_stage", name, bytes);
    }
}

// The game-data load's files, each after the byte that picks it (the target's order: the options,
// the best times, the settings text, the driver names, a saved game, a replay, a car set-up).
void game_data_seeds() {
    const auto picked = [](std::string_view name, std::uint8_t file, std::string_view bytes) {
        Bytes input{file};
        input.insert(input.end(), bytes.begin(), bytes.end());
        seed("game_data_load", name, input);
    };
    picked("options", 0, "version = 2\n[cars]\nfirst_numbers = [3]\n[records]\ntyre_change_holder = \"Kim\"\n");
    picked("settings_text", 2, "logfile 2\r\nrace_sound_mode 1\r\n");
    picked("driver_names", 3, "name007 \"Red Fox\" 12 5\r\nname179 Lynx\r\n");
    picked("saved_game", 4, zelk::test::save_file({"Q7SG", zelk::test::savegame_version, "Kept", 48}));
    picked("replay", 5,
           zelk::test::save_file({"ZELR", zelk::test::replay_chunked_version, "Ridge run", zelk::test::replay_head_size}));
    picked("set_up", 6, zelk::test::save_file({"CRSU", 0x50000, "Gravel soft", 72}));
}

// An object file behind the shape target's nine bytes of selection: flags, group mask, height.
void object_seeds() {
    using zelk::test::ObjectFileBuilder;
    const auto object_seed = [](std::string_view name, std::uint8_t flags, const ObjectFileBuilder& file) {
        Bytes bytes{flags, 0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0};
        const Bytes body = file.bytes();
        bytes.insert(bytes.end(), body.begin(), body.end());
        seed("object_shape", name, bytes);
    };
    ObjectFileBuilder triangle;
    triangle.add_point(1, 2, 3);
    triangle.add_point(4, 5, 6);
    triangle.add_point(7, 8, 9);
    triangle.add_triangle(0, 1, 2);
    object_seed("triangle", 0, triangle);
    ObjectFileBuilder groups = triangle;
    groups.add_point(0, 9, 0);
    groups.add_normal(0, 1, 0);
    groups.add_triangle(1, 2, 3, 1, 4);
    object_seed("two_groups_turned", 7, groups);
    ObjectFileBuilder lying = triangle;
    lying.face_count = 40;
    object_seed("lying_count", 1, lying);
    seed("object_slots", "triangle", triangle.bytes());
    seed("object_slots", "two_groups", groups.bytes());
    seed("object_slots", "lying_count", lying.bytes());
    seed("packed_map", "two_tiles", zelk::test::PackedMapBuilder().add_tile(5, 0x102030).add_tile(16383, 0x405060).bytes());
    seed("packed_map", "lying_count", zelk::test::PackedMapBuilder().add_tile(0, 1).count(3).bytes());
    seed("packed_map", "pixels_cut", zelk::test::PackedMapBuilder().add_tile(0, 1).add_tile(1, 2).cut(5).bytes());
    // The map's two pictures: the key's length, a key of one drawn pixel, a map of one colour.
    const auto map_pictures = [](std::uint8_t drawn) {
        std::vector<Bytes> rows(32, Bytes(32, 0));
        rows[9][5] = drawn;
        const Bytes key = zelk::test::pcx_8bit(32, 32, rows);
        const Bytes map = zelk::test::pcx_8bit(32, 32, std::vector<Bytes>(32, Bytes(32, 200)));
        Bytes bytes(4);
        const auto length = static_cast<std::uint32_t>(key.size());
        for (std::size_t k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(length >> (8 * k));
        bytes.insert(bytes.end(), key.begin(), key.end());
        bytes.insert(bytes.end(), map.begin(), map.end());
        return bytes;
    };
    seed("stage_map_pictures", "one_tile", map_pictures(1));
    seed("stage_map_pictures", "no_drawn_pixel", map_pictures(0));
    // Texture pictures: the texture's own size, twice it (halved once) and one that fits no level.
    for (const auto& [name, side] : {std::pair{"same_size", 64}, {"halved", 128}, {"odd_size", 37}}) {
        const auto width = static_cast<std::uint16_t>(side);
        std::vector<std::array<Bytes, 3>> rows(width, {Bytes(width, 200), Bytes(width, 100), Bytes(width, 50)});
        seed("system_texture", name, zelk::test::pcx_24bit(width, width, rows));
    }
}

void zip_seeds() {
    using zelk::test::ZipItem;
    const std::string stored = zelk::test::make_zip({ZipItem{"game/files/a.txt", "hello"}});
    seed("zip_directory", "stored", Bytes(stored.begin(), stored.end()));
    const std::string deflated =
        zelk::test::make_zip({ZipItem{"game/b.bin", std::string(300, 'b'), 8}, ZipItem{"game/c", "c"}});
    seed("zip_directory", "deflated", Bytes(deflated.begin(), deflated.end()));
    seed("zip_import", "stored", Bytes(stored.begin(), stored.end()));
    seed("zip_import", "deflated", Bytes(deflated.begin(), deflated.end()));
    const std::string escaping = zelk::test::make_zip(
        {ZipItem{"../outside", "x"}, ZipItem{"game/../../outside", "y"}, ZipItem{"link", "target", 0, true}});
    seed("zip_import", "escaping", Bytes(escaping.begin(), escaping.end()));
}

void file_seeds() {
    zelk::test::ReplayFile blocks;
    seed("replay_slot", "blocks", blocks.bytes());
    zelk::test::ReplayFile chunked;
    chunked.version = zelk::replay_format::version_chunked;
    zelk::race::replay_v2::NotesSource chunked_notes;
    chunked_notes.cars = {{"Driver", 3, zelk::race::replay_v2::first_local_player}};
    chunked.notes = zelk::race::replay_v2::write_replay_notes(chunked_notes);
    seed("replay_slot", "chunked", chunked.bytes());
    // The best-times file's head over zero tables: "Q7HS", 0, 4, 5, a packed time.
    Bytes best_times(120936);
    const std::uint8_t head[] = {'Q', '7', 'H', 'S', 0, 0, 0, 0, 4, 0, 5, 0, 0x45, 0x72, 0xE3, 0x7E};
    std::copy(std::begin(head), std::end(head), best_times.begin());
    seed("best_times_file", "empty_tables", best_times);
    seed("wav_sample", "stereo", zelk::test::wav_file(zelk::test::constant16(5, 100, 2), {2, 16, 44100}));
    seed("wav_sample", "short_fmt", zelk::test::wav_file(Bytes(64, 128), {1, 8, 11025, 1, true}));
    seed("wav_sample", "raw", Bytes(1003, 7));
    seed("install_files", "status", "; note\r\nstatus=128\r\n");
    seed("install_files", "record", "cdrom=/media/game/\r\nlanguage=\"french\"\r\ninstallation=3\r\n");
    // One head of each slot file kind: every slot file of the target gets the same bytes.
    const auto head_seed = [](std::string_view name, const zelk::test::SaveHead& head) {
        const std::string bytes = zelk::test::save_file(head);
        seed("slot_heads", name, Bytes(bytes.begin(), bytes.end()));
    };
    head_seed("saved_game", {"Q7SG", zelk::test::savegame_version, "Rally one", 32768, 16, 0x4572E37E});
    head_seed("set_up", {"CRSU", 0x50000, "Gravel soft", 72});
    head_seed("replay_blocks", {"REPL", zelk::test::replay_blocks_version, "Blocks", zelk::test::replay_head_size});
    head_seed("replay_chunked",
              {"ZELR", zelk::test::replay_chunked_version, "Chunked", zelk::test::replay_head_size, 16, 7});
    head_seed("auto_head", {"Q7SG", zelk::test::savegame_version, std::string_view("Thirty-two bytes of name, no end"), 48});
    // A replay block: the flags byte, the stored size (below 0: packed), then the block's bytes.
    const auto block_seed = [](std::string_view name, std::uint8_t flags, std::int32_t stored, const Bytes& block) {
        Bytes bytes{flags};
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(stored) >> shift));
        bytes.insert(bytes.end(), block.begin(), block.end());
        seed("replay_block", name, bytes);
    };
    block_seed("plain", 0, 64, Bytes(64, 0x35));
    block_seed("eight_cars", 3, 12000, Bytes(12000, 0x5A));
    // Runs: copy three bytes, repeat one byte five times, then the closing zero.
    const Bytes runs{0xFD, 1, 2, 3, 4, 9, 0};
    block_seed("packed", 1, -static_cast<std::int32_t>(runs.size()), runs);
    // A full-form replay's notes: two cars, a rival list and a league table.
    {
        namespace v2 = zelk::race::replay_v2;
        v2::NotesSource notes;
        notes.cars = {{"Driver", 3, v2::first_local_player}, {"Computer 1", 5, v2::computer_car}};
        notes.rivals = std::vector<v2::Rival>{{1, 2, 3}};
        notes.league_present = true;
        seed("replay_notes", "two_cars", v2::write_replay_notes(notes));
        notes.cars = {{"Remote", 4, v2::remote_player}};
        notes.rivals.reset();
        notes.league_present = false;
        seed("replay_notes", "network_car", v2::write_replay_notes(notes));
    }
    // The uninstall's list: the first byte keeps the saved data (1) or not (0).
    seed("uninstall_list", "as_installed",
         std::string(1, '\0') + "C\nD files\nD files/a\nF files/a/textinfo\nF zelk\nD var\nF var/tov.cfg\nF var/installed.lst\n");
    seed("uninstall_list", "through_links",
         std::string(1, '\1') + "F beside/keep\nF files/inner/keep\nD files/inner\nF var/keep\nD beside\nF ../beside/keep\n"
         "F /etc/passwd\nD files//empty\nF var\\tov.cfg\n");
    seed("install_files", "languages", "lang2=Deutsch:german\\\r\nlang1=English:english\\\r\n");
}

}  // namespace

void save_code_seeds() {
    namespace code = zelk::saves::code;
    const std::string whole = code::make_save_code(zelk::test::random_code_content(1, 1));
    seed("save_code", "whole", whole);
    seed("save_code", "pasted", " \t" + whole.substr(0, 50) + "\r\n" + whole.substr(50) + " \n");
    seed("save_code", "part", (*code::split_code_parts(whole, true))[1]);
    code::GatheredSaves nothing;
    nothing.program = "0.1.0";
    nothing.saved_games.emplace();
    nothing.set_ups.emplace();
    const std::string empty = code::make_save_code(nothing);
    seed("save_code", "nothing", empty);
    const Bytes payload = code::pack_code_payload(nothing);
    seed("save_code", "version_1", code::code_text(1, 0, code::deflate_payload(payload)));
}

// Payloads of codes brought to this machine: the flags byte, then the unpacked payload.
void save_code_applied_seeds() {
    namespace code = zelk::saves::code;
    const auto flagged = [](const code::GatheredSaves& saves) {
        Bytes bytes{0};
        const Bytes payload = code::pack_code_payload(saves);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    };
    seed("save_code_applied", "best_lists", flagged(zelk::test::random_code_content(3, 0)));
    code::GatheredSaves nothing;
    nothing.program = "0.1.0";
    nothing.saved_games.emplace();
    nothing.set_ups.emplace();
    seed("save_code_applied", "nothing", flagged(nothing));
}

// Set-up slot files taken into the service area: the slot, the player and the time credit in
// minutes before the file.
void setup_slot_seeds() {
    using namespace zelk::test;
    const auto taken = [](std::uint8_t slot, std::uint8_t player, std::uint8_t minutes, std::string_view file) {
        Bytes bytes{slot, player, minutes};
        bytes.insert(bytes.end(), file.begin(), file.end());
        return bytes;
    };
    const std::uint32_t changed[6] = {3, 40, 55, 60, 70, 2};
    const Bytes values = set_up_values(changed);
    const std::string whole = save_file({"CRSU", setup_version, "Gravel", setup_file_size, 16, 0, values});
    seed("setup_slot_loaded", "changed", taken(2, 1, 30, whole));
    seed("setup_slot_loaded", "little_time", taken(2, 1, 1, whole));
    seed("setup_slot_loaded", "cut_short", taken(5, 0, 30, std::string_view(whole).substr(0, 60)));
    seed("setup_slot_loaded", "other_kind", taken(9, 2, 30, save_file({"Q7SG", setup_version, "Game", 72})));
    seed("setup_slot_loaded", "no_player", taken(2, 4, 30, whole));
}

// AVI films of IV41 pictures (intra, moved with half samples, empty frames) and bare packets.
void film_seeds() {
    using namespace zelk::test;
    const auto gradient = [](std::uint32_t x, std::uint32_t y) { return static_cast<int>((x * 7 + y * 3) % 256); };
    const Bytes intra = write_iv41_frame(iv41_intra(48, 32, gradient, 90, 170));
    const auto vectors = [](std::uint32_t column, std::uint32_t) { return std::pair{column == 1 ? 3 : 0, 0}; };
    const Bytes moved = write_iv41_frame(iv41_moved(2, 48, 32, vectors, true));
    seed("avi_film", "intra_packet", intra);
    seed("avi_film", "film", iv41_avi({intra, moved, {}, write_iv41_empty_frame(5),
                                       iv41_packet_with_second(intra, "seed", moved), write_iv41_empty_frame(6)},
                                      48, 32));
}

// MPEG films: one of I, P and B pictures made by ffmpeg (bit-exact), and a
// hand-built P picture over mid-grey as a film and as a bare packet.
void mpeg_seeds() {
    using namespace zelk::test;
    TempDir folder;
    MpegFilmRecipe recipe;
    recipe.source = "testsrc2=s=32x32:r=25:d=0.24";
    recipe.sound = false;
    recipe.video = {"-c:v", "mpeg1video", "-g", "4", "-bf", "1", "-flags", "+bitexact", "-fflags", "+bitexact"};
    if (const auto film = ffmpeg_mpeg_film(folder.path(), recipe)) seed("mpeg_film", "ffmpeg_film", *film);
    MpegBitWriter picture;
    put_sequence_header(picture, {32, 16});
    put_group_header(picture, false);
    put_picture_header(picture, 2);
    picture.start_code(1).put(1, 5).put("0 1 1 010 1 1101 11 10 1 001 1 1");
    seed("mpeg_film", "grey_packet", picture.finished());
    seed("mpeg_film", "grey_film", mpeg_program_stream(picture.finished()));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <fuzz/corpus folder>\n");
        return 2;
    }
    corpus = argv[1];
    picture_seeds();
    film_seeds();
    mpeg_seeds();
    text_seeds();
    packed_seeds();
    glyph_seeds();
    launch_seeds();
    settings_seeds();
    course_seeds();
    object_seeds();
    zip_seeds();
    file_seeds();
    game_data_seeds();
    save_code_seeds();
    save_code_applied_seeds();
    setup_slot_seeds();
    return 0;
}
