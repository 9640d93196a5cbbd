/*
 * Writes the tables of best times behind a fixed head and reads them back, with saved_tables
 * giving the order on both sides. Each table's to_bytes fixes the length of its image, so the file
 * holds no lengths and the tables must be created before reading. Writing goes through a temporary
 * file, and reading collects the images before a table takes one, so a file cut short replaces
 * nothing.
 */
#include "saves/best_times_file.hpp"

#include <array>
#include <string>

#include "files/open/replace_file.hpp"
#include "saves/damaged_notice.hpp"
#include "fatal/local_time.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {

namespace {

constexpr std::uint32_t head_version = 0x00050004;  // u16 4, then u16 5

// Reads exactly the buffer's length, or says why not.
Status read_whole(files::FileId id, std::span<std::uint8_t> buffer) {
    // A read may give fewer bytes than asked, so the loop goes on from got; a count of 0 is taken
    // as the end of the file.
    std::size_t got = 0;
    while (got < buffer.size()) {
        auto count = files::read_file(id, buffer.subspan(got));
        if (!count.ok()) return Error::bad_input("the file could not be read");
        if (*count == 0) return Error::bad_input("the file is cut short");
        got += *count;
    }
    return ok();
}

// A damaged file is set aside, so that the next save of the best times does not overwrite it, and
// reported (a log line, and a notice once a run that says where it was kept); start-up goes on
// with the tables as they were created.
Status damaged(const Error& error) {
    // The ok given after this becomes the result of read_best_times_file, so its caller sees no
    // error for a damaged file.
    damaged_and_set_aside(damaged_file_text, "hst.dat", error.text, best_times_path);
    return ok();
}

}  // namespace

Image<best_times_head_size> best_times_head(std::uint32_t stamp) {
    Image<best_times_head_size> bytes;
    bytes.put_text(0, "Q7HS");
    bytes.set_u16(8, 4);
    bytes.set_u16(10, 5);
    bytes.set_u32(12, stamp);
    return bytes;
}

Result<BestTimesWrite> write_best_times_file(BestTimesStore& store, const WriteOnce& write) {
    if (!store.live()) return BestTimesWrite::NothingToWrite;
    const Image<best_times_head_size> head_bytes = best_times_head(os::packed(os::local_time()));

    const std::string temporary = files::temporary_of(best_times_path);
    files::OpenOutcome opened = files::open_file(temporary, files::open_write);
    if (!opened.opened()) {
        if (opened.refused) return opened.error;
        return BestTimesWrite::NotOpened;
    }
    bool whole = true;
    auto put = [&](std::span<const std::uint8_t> range) {
        // A failed or short write only clears whole; the later ranges are still tried, and the
        // outcome is settled after the close.
        auto count = write(opened.id, range);
        if (!count.ok() || *count != range.size()) whole = false;
    };
    put(head_bytes.all());
    for (std::size_t t : saved_tables) {
        auto image = store.table(t).to_bytes();
        // A table that gives no image ends the write with the file still open, so it is closed and
        // the temporary dropped before the error goes back.
        if (!image.ok()) {
            (void)files::close_file(opened.id);
            files::drop_temporary(temporary);
            return std::move(image).error();
        }
        put(*image);
    }
    (void)files::close_file(opened.id);
    if (whole && files::put_in_place(temporary, best_times_path).ok()) return BestTimesWrite::Written;
    files::drop_temporary(temporary);
    logfile::write_program_line("saves: the best times file was not written whole");
    return BestTimesWrite::NotWrittenWhole;
}

Status read_best_times_file(BestTimesStore& store, const StageRecords& records) {
    ZELK_TRY(create_tables(store, records));
    files::OpenOutcome opened = files::open_file(best_times_path, files::open_read);
    if (!opened.opened()) {
        if (opened.refused) return opened.error;
        return ok();
    }
    struct Closer {
        files::FileId id;
        ~Closer() { (void)files::close_file(id); }
    } closer{opened.id};

    Image<best_times_head_size> head_bytes;
    if (Status read = read_whole(opened.id, head_bytes.all_mut()); !read.ok()) return damaged(read.error());
    if (head_bytes.text(0).substr(0, 4) != "Q7HS" || head_bytes.u32(8) != head_version)
        return damaged(Error::bad_input("the file does not begin as a file of its kind does"));

    std::array<Bytes, saved_tables.size()> images;
    for (std::size_t k = 0; k < saved_tables.size(); ++k) {
        // to_bytes is called for the length of the image: the buffer it gives is then overwritten
        // from the file.
        images[k] = ZELK_TRY(store.table(saved_tables[k]).to_bytes());
        if (Status read = read_whole(opened.id, images[k]); !read.ok()) return damaged(read.error());
    }
    for (std::size_t k = 0; k < saved_tables.size(); ++k) ZELK_TRY(store.table(saved_tables[k]).from_bytes(images[k]));
    // Set last, after each table has taken its image, since an error in the loop above returns
    // first.
    store.setup.write()->filled = true;
    return ok();
}

}  // namespace zelk::saves
