/*
 * Loads the language's source text, compiles it in memory and only then changes the language
 * owner. A source that cannot be read, does not compile or has the wrong number of messages
 * therefore leaves the current lexicon as it was. store fills the header, globals and lexicon room
 * before it publishes, and counts the image heap as used memory in the meantime.
 */
#include "strings/compile_lexicon.hpp"

#include <cstring>
#include <vector>

#include "files/open/open_files.hpp"
#include "files/paths/resolve_path.hpp"
#include "files/paths/search.hpp"
#include "logfile/game_log.hpp"
#include "logfile/number_lines.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::lexicon {
namespace {

Error bad_source() { return Error::fatal(code_bad_source, std::string(message_bad_source)); }

// Both "Highest Token" lines are in hexadecimal: the first repeats the number of words stored, the
// second shows the last phrase token. Subphrases are a fixed 0.
void write_statistics(const CompileStats& stats) {
    struct Line {
        std::string_view label;
        std::uint32_t value;
        bool hex;
    };
    const Line lines[] = {
        {"LC: Messages defined\t=", message_count, false},
        {"LC: Source text size\t=", stats.source_text_size, false},
        {"LC: Words encountered\t=", stats.words_encountered, false},
        {"LC: Words stored\t=", stats.words_stored, false},
        {"LC: Highest Token\t=", stats.words_stored, true},
        {"LC: Phrases encountered\t=", stats.phrases_encountered, false},
        {"LC: Phrases stored\t=", stats.phrases_stored, false},
        {"LC: Subphrases stored\t=", 0, false},
        {"LC: Highest Token\t=", stats.phrase_token, true},
        {"LC: Lexicon total size\t=", stats.total_size, false},
        {"LC: Lexicon index size\t=", stats.index_size, false},
    };
    for (const Line& line : lines) {
        logfile::write_line(line.label, false, 1);
        if (line.hex) logfile::write_hex(line.value, true);
        else logfile::write_number(static_cast<std::int32_t>(line.value), true);
    }
}

// Stores a compiled lexicon: header, globals, the room and the publication, with the image
// heap counted in for the while.
Status store(strings::LanguageOwner& owner, const Compiled& compiled) {
    const std::uint32_t heap = owner.image_heap_kb * 1024;
    {
        auto header = owner.header.write();
        std::memset(header->data(), 0, header_size);
    }
    {
        auto slot = owner.image_heap.write();
        slot->size += heap;
    }
    memory::count_in(heap);
    {
        const auto image = header_image(compiled.stats);
        auto header = owner.header.write();
        std::memcpy(header->data(), image.data(), header_size);
    }
    // Word 1 adds up over compilations, while word 3 is replaced: 5 already there and 2 empty
    // messages give 7.
    owner.globals.write_word(1, owner.globals.read_word(1) + compiled.stats.empty_messages);
    owner.globals.write_word(3, compiled.stats.index_size);
    // A failure here returns before the publication below, so a room that was not written is not
    // published.
    ZELK_TRY(string_table::write_lexicon_room(owner.strings, compiled.bytes));
    string_table::publish_lexicon(owner.strings);
    if (logfile::log_level() >= 3) write_statistics(compiled.stats);
    logfile::write_line("Compilation complete", true, 1);
    {
        auto slot = owner.image_heap.write();
        // A slot that still holds a block is refused, since the reset below would forget the
        // block.
        if (slot->holding_block) return Error::bad_input(std::string(memory::holding_a_block));
        // Takes out the slot's whole size, which is the heap added above plus whatever the slot
        // held before, and then clears the slot so that the size is not taken out twice.
        memory::count_out(slot->size);
        *slot = {};
    }
    logfile::write_line("", true, 1);
    return ok();
}

}  // namespace

Result<LanguageFileRead> read_language_file(files::scratch::ScratchArea& scratch, std::string_view pattern,
                                            std::span<std::uint8_t> buffer) {
    const std::string resolved = ZELK_TRY(files::resolve_path(pattern));
    // No match is not an error: the result just has read unset. Every way out from here on closes
    // the search.
    if (!search::find_first(resolved)) {
        search::find_close();
        return LanguageFileRead{};
    }
    // The folder is cut from the pattern as given, not from the resolved path. For
    // "files\%locale\*.txt" and a found "lexicon.txt" the joined path is
    // "files\%locale\lexicon.txt", 25 bytes and a NUL, and load_into gets it in that form.
    const std::size_t cut = pattern.find_last_of("\\/:");
    const std::string joined =
        std::string(cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1)) + search::found_name();
    // The extra byte is the NUL, which the copy below includes.
    if (Status fits = plain_buffer::check_range(files::scratch::scratch_limit, 0, joined.size() + 1, "the scratch buffer");
        !fits) {
        search::find_close();
        return std::move(fits).error();
    }
    {
        auto held = scratch.write();
        std::memcpy(held.bytes().data(), joined.c_str(), joined.size() + 1);
    }
    auto loaded = files::load_into(joined, buffer);
    search::find_close();
    if (!loaded) return std::move(loaded).error();
    return LanguageFileRead{loaded->opened && loaded->ok, loaded->count};
}

void log_error(std::string_view text) {
    if (text.size() > 14 && text.starts_with(file_prefix)) text.remove_prefix(file_prefix.size());
    logfile::write_line("LC:ERROR:" + std::string(text), true, 1);
}

Status compile_lexicon(strings::LanguageOwner& owner, files::scratch::ScratchArea& scratch) {
    logfile::write_line("Compiling lexicon...", true, 1);
    // Widened to 64 bits before multiplying: 4,194,304 KB is 2^32 bytes, which would be 0 in 32
    // bits and fail this test.
    if (std::uint64_t{owner.image_heap_kb} * 1024 < source_limit) {
        log_error("the lexicon's memory is smaller than the file may be");
        return bad_source();
    }
    std::vector<std::uint8_t> source(source_limit, 0);
    const auto read = read_language_file(scratch, source_pattern, source);
    // A refusal, a missing file and a failed read all end in the same code.
    if (!read || !read->read) return Error::fatal(code_not_loaded, std::string(message_not_loaded));
    // Cuts the zero-filled buffer down to the bytes read, so the compiler does not see the padding
    // as source text.
    source.resize(read->count);
    auto compiled = compile_source(source, owner.image_heap_kb);
    if (!compiled) {
        log_error(compiled.error().text);
        return bad_source();
    }
    // Checked before store, because from there on the owner is changed.
    if (compiled->stats.messages != message_count) return Error::fatal(code_message_count, std::string(message_count_wrong));
    return store(owner, *compiled);
}

}  // namespace zelk::lexicon
