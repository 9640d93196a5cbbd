// Any bytes as a save code's payload brought to this machine before the replace question: the
// first byte is the head's flags byte, the rest the unpacked payload, packed into a whole code
// with its check number (and the bytes tried as a pasted text as well). The code is read, the
// saves here gathered and the code's best lists ranked into this machine's best times and rally
// lists in memory: refused with a reason, or prepared with the tables the same size as before and
// nothing of the machine's state changed.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "../support/work_folder.hpp"
#include "owners/owners.hpp"
#include "save_code/apply_code.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/core/saves/code/mod.hpp"
#include "zelk/test/stage_records.hpp"

namespace {

// A game folder with no saves yet and a filled best-times store of one counted stage record.
struct BestTimesMachine {
    BestTimesMachine() {
        for (const char* folder : {"var", "savedata/savegame", "savedata/carsetup"})
            std::filesystem::create_directories(folder);
        zelk::saves::BestTimesStore& store = *owners.saves->best_times_store;
        const auto table = zelk::test::StageRecordTable::counting(1);
        if (!zelk::saves::create_tables(store, {table.first_66, table.record_66}).ok()) std::abort();
        store.setup.write()->filled = true;
        auto images = zelk::saves::saved_table_images(store);
        if (!images || !*images) std::abort();
        tables = **images;
    }
    zelk::fuzz::WorkFolder folder;
    zelk::Owners& owners = zelk::build_owners();
    std::array<std::vector<std::uint8_t>, 6> tables;
};

void prepare_brought_code(BestTimesMachine& machine, std::string_view text) {
    const auto prepared = zelk::save_code::prepare_save_code(machine.owners, text);
    if (prepared && prepared->best)
        for (std::size_t k = 0; k < machine.tables.size(); ++k)
            if (prepared->best->new_tables[k].size() != machine.tables[k].size()) std::abort();
    // Nothing is put in force before the question is answered.
    const auto now = zelk::saves::saved_table_images(*machine.owners.saves->best_times_store);
    if (!now || !*now || **now != machine.tables) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace code = zelk::saves::code;
    static BestTimesMachine machine;
    if (size == 0) return 0;
    prepare_brought_code(machine, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    prepare_brought_code(machine, code::code_text(code::code_version, data[0], code::deflate_payload(payload)));
    return 0;
}
