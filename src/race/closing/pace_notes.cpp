/*
 * Builds the pace note record from note bytes stored on the line's faces. build finds the first
 * checkpoint face, cut_notes splits the bytes after it into notes, measure_gaps takes the distance
 * between neighbours, and write_calls joins close notes into groups and writes their text. The
 * passes share one Work copy and must run in that order, since each reads the tables filled before
 * it. The session's record is replaced only at the end, after errors kept during the byte reads
 * have been checked.
 */
#include "race/closing/pace_notes.hpp"

#include <algorithm>
#include <vector>

#include "race/closing/line_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/first_error.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::pace_notes {
namespace {

namespace pn = race::pace_notes;

constexpr std::size_t note_slot_word = 2232;  // physics record: the slot after the last byte read
constexpr std::uint32_t gap_step = 655360;
// Gaps of 40 steps or more share one code, so the gap code table needs 41 entries, 0 to 40.
constexpr std::uint32_t most_gap_steps = 40;
// Equal to three gap steps: 3 * 655,360 = 1,966,080.
constexpr std::uint32_t joined_gap = 0x1E0000;
constexpr std::uint32_t first_checkpoint = 2;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The working copy of the record with checked table entries and the call text.
class Work {
  public:
    // Copies the whole record, so entries that this build does not write keep their old values;
    // the note and group counts say how many are valid.
    explicit Work(const PaceNoteRecord& record) : record_(record) {}

    const PaceNoteRecord& record() const { return record_; }
    std::uint32_t count() const { return record_.u32(pn::note_count); }
    void set_count(std::uint32_t n) { record_.set_u32(pn::note_count, n); }
    void set_groups(std::uint32_t n) { record_.set_u32(pn::group_count, n); }

    // table is the byte offset where a table begins and entry counts its 32-bit words.
    Result<std::uint32_t> get(std::size_t table, std::size_t entry) const {
        if (entry >= pn::entries) return refused(table_outside);
        return record_.u32(table + 4 * entry);
    }
    Status put(std::size_t table, std::size_t entry, std::uint32_t value) {
        if (entry >= pn::entries) return refused(table_outside);
        record_.set_u32(table + 4 * entry, value);
        return ok();
    }

    std::size_t text_length() const { return length_; }
    Status append(std::uint8_t code) {
        if (length_ >= pn::text_size) return refused(table_outside);
        record_.set_u8(pn::text + length_++, code);
        return ok();
    }
    // Moves on one byte of the text, keeping what it holds.
    Status skip() {
        if (length_ >= pn::text_size) return refused(table_outside);
        ++length_;
        return ok();
    }
    // Takes a ")" just before the end back.
    void take_back_join() {
        // Only the length moves back; the byte itself stays until the next append writes over it.
        if (length_ > 0 && record_.u8(pn::text + length_ - 1) == joined) --length_;
    }

  private:
    PaceNoteRecord record_;
    std::size_t length_ = 0;
};

// The note bytes of the line's faces, read through the course faces table; a refused read is kept
// and reads as 0.
class NoteBytes {
  public:
    NoteBytes(Session& session, const LineTables& line) : faces_(session.course.faces), line_(line) {}

    Result<std::uint8_t> at(std::uint32_t place) {
        // A place packs a line position and one of eight note slots: place 43 is position 5, slot
        // 3.
        const std::uint32_t position = place >> 3, slot = place & 7;
        if (position > last_position) return refused(place_past);
        if (slot > 7) return refused(slot_past);
        return face_byte(line_.face(position), slot_bytes[slot]);
    }
    Result<std::uint8_t> face_byte(std::uint32_t face, std::size_t at) {
        // The offset is computed in 64 bits so that a large face number cannot wrap round and pass
        // the room check.
        const std::uint64_t offset = std::uint64_t{face} * course::face_size + at;
        if (offset >= CourseTables::room) return refused(face_outside);
        return course::byte_or_first_error(faces_, static_cast<std::uint32_t>(offset), refusals_);
    }
    FirstErrorSlot& refusals() { return refusals_; }

  private:
    const SharedTable& faces_;
    const LineTables& line_;
    FirstErrorSlot refusals_;
};

struct Scan {
    std::uint32_t last_read = 0;
};

// The scan's check after a byte: whether the next place still lies before numsorted (false: the
// scan ends there).
Result<bool> goes_on(std::uint32_t next, std::uint32_t numsorted) {
    const std::uint32_t position = next >> 3;
    // The scan moves one place at a time and so meets the end exactly. A position beyond it means
    // the scan began past the end, as when no checkpoint face was found.
    if (position == numsorted) return false;
    if (position > numsorted) return refused(search_past);
    return true;
}

Status cut_notes(Work& work, NoteBytes& bytes, std::uint32_t numsorted, std::uint32_t first, Scan& scan) {
    // Note 0 is an opening note made without reading a byte, one place long. It gives the first
    // real note something to measure its gap from and the first group its anchor.
    ZELK_TRY(work.put(pn::starts, 0, first * 8));
    ZELK_TRY(work.put(pn::ends, 0, first * 8 + 1));
    work.set_count(1);
    std::uint32_t place = first * 8;
    for (;;) {
        const std::uint8_t b = ZELK_TRY(bytes.at(place));
        scan.last_read = place;
        const bool starts = (b >= 1 && b <= 97) || b == corner;
        if (!starts) {
            if (!ZELK_TRY(goes_on(++place, numsorted))) return ok();
            continue;
        }
        const std::uint32_t note = work.count();
        // The start is stored before an end is known, but the count rises only when the end is
        // found. A start at place 40 and a group_end at 41 give starts 40, ends 41.
        ZELK_TRY(work.put(pn::starts, note, place));
        for (;;) {
            ++place;
            const std::uint8_t e = ZELK_TRY(bytes.at(place));
            scan.last_read = place;
            const bool ends = e == group_end || e == note_end;
            if (ends) {
                ZELK_TRY(work.put(pn::end_kinds, note, e));
                ZELK_TRY(work.put(pn::ends, note, place));
                work.set_count(note + 1);
            }
            if (!ZELK_TRY(goes_on(place + 1, numsorted))) return ok();  // an unended note is dropped
            if (ends) break;
        }
        // Steps over the end byte so that the search for the next start begins after it.
        ++place;
    }
}

Status measure_gaps(Work& work, const LineTables& line) {
    // Gap k runs from the end of note k to the start of note k + 1, so the last note has none. A
    // negative gap is stored as a large unsigned number and later counts as a far one.
    for (std::uint32_t k = 0; k + 1 < work.count(); ++k) {
        const std::uint32_t start = ZELK_TRY(work.get(pn::starts, k + 1));
        const std::uint32_t end = ZELK_TRY(work.get(pn::ends, k));
        if (start >= place_end || end >= place_end) return refused(place_past);
        const std::int32_t gap = wrapping_difference(line.distance(start >> 3), line.distance(end >> 3));
        ZELK_TRY(work.put(pn::gaps, k, static_cast<std::uint32_t>(gap)));
    }
    return ok();
}

Status write_note(Work& work, NoteBytes& bytes, const LineTables& line, std::uint32_t note) {
    const std::uint32_t start = ZELK_TRY(work.get(pn::starts, note));
    const std::uint32_t end = ZELK_TRY(work.get(pn::ends, note));
    // The loop does not stop at the note's stored end: a group_end byte is stepped over, and
    // reading goes on to a 0 or note_end.
    for (std::uint32_t place = start;; ++place) {
        if (place >= place_end) return refused(place_past);
        const std::uint8_t b = ZELK_TRY(bytes.at(place));
        if (b == 0 || b == note_end) return ok();
        if (b == group_end) {
            ZELK_TRY(work.skip());
            continue;
        }
        std::uint8_t code = b;
        if (b == corner) {
            if (start >= place_end || end >= place_end) return refused(place_past);
            const std::int32_t length = wrapping_difference(line.distance(end >> 3), line.distance(start >> 3));
            // The guard keeps a start at place 0 from wrapping round to the highest place number.
            const std::uint32_t before = start == 0 ? 0 : start - 1;
            const std::int32_t turn = wrapping_difference(line.heading(end >> 3), line.heading(before >> 3));
            code = corner_code(length, turn);
        }
        // These codes follow the text directly, so a ")" just written before them is taken back.
        if (code == 47 || code == 60 || (code >= 52 && code <= 56)) work.take_back_join();
        ZELK_TRY(work.append(code));
    }
}

// Each group starts at its anchor note (the opening note for the first), calls the gap before the
// next note and joins the notes after it with ")" while they follow closely and the note before
// does not end the group. The calls end with the last note built: no gap is measured after it
// and no note follows it.
Status write_calls(Work& work, NoteBytes& bytes, const LineTables& line, const GapCodes& gap_codes) {
    std::uint32_t groups = 0;
    if (work.count() < 2) {
        work.set_groups(0);
        return ok();
    }
    std::uint32_t anchor = 0;
    for (;;) {
        const std::uint32_t end = ZELK_TRY(work.get(pn::ends, anchor));
        ZELK_TRY(work.put(pn::group_ends, groups, end >> 3));
        ZELK_TRY(work.put(pn::group_texts, groups, static_cast<std::uint32_t>(work.text_length())));
        ++groups;
        // A gap of 1,400,000 gives step 2. A code of 0 in the table adds nothing to the text.
        const std::uint32_t steps = std::min(ZELK_TRY(work.get(pn::gaps, anchor)) / gap_step, most_gap_steps);
        if (gap_codes[steps] != 0) ZELK_TRY(work.append(gap_codes[steps]));
        ZELK_TRY(write_note(work, bytes, line, anchor + 1));
        std::uint32_t j = anchor + 1;
        for (;;) {
            // Checked before the gap is read, because no gap was measured after the last note.
            if (j + 1 >= work.count()) {
                work.set_groups(groups);
                return ok();
            }
            const std::uint32_t gap = ZELK_TRY(work.get(pn::gaps, j));
            if (gap > joined_gap || ZELK_TRY(work.get(pn::end_kinds, j)) == group_end) break;
            ZELK_TRY(work.append(joined));
            ZELK_TRY(write_note(work, bytes, line, j + 1));
            ++j;
        }
        ZELK_TRY(work.append(0));
        // The last note of this group anchors the next. It lies past the old anchor and has a note
        // after it, so the loop moves forward and anchor + 1 exists.
        anchor = j;
    }
}

}  // namespace

std::uint8_t corner_code(std::int32_t length, std::int32_t turn) {
    // Negated in 64 bits, so the lowest 32-bit turn also has a valid size.
    const std::uint64_t size = turn < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(std::int64_t{turn})
                                        : static_cast<std::uint64_t>(turn);
    // Short, zero or negative lengths count as 0x3C0000, which also rules out a division by zero.
    const std::uint64_t over = static_cast<std::uint64_t>(std::max<std::int32_t>(length, 0x3C0000));
    const std::uint64_t rate = size * 60 / over;
    // A turn of -500,000,000 over 0x3C0000 has rate 7,629 and gives 3. The same turn made positive
    // over 0x780000 has rate 3,814, so 2 + 8 + 16 = 26.
    std::uint8_t code = rate > 13104 ? 5 : rate > 9828 ? 4 : rate > 6552 ? 3 : rate >= 3277 ? 2 : 1;
    if (length >= 0x780000) code += 8;
    if (turn >= 0) code += 16;
    return code;
}

Status build(Session& session) {
    Work work(*session.pace_notes.read());
    const std::uint32_t numsorted = owner_shared::numsorted(session);
    // A line this short returns success and leaves the session's old record in place.
    if (numsorted < 2) return ok();
    const LineTables line = read_line_tables(session);
    const GapCodes gap_codes = *session.gap_codes.read();
    NoteBytes bytes(session, line);

    std::uint32_t first = 0;
    for (;; ++first) {
        if (first == numsorted) break;
        if (first > last_position) return refused(place_past);
        // A refused read counts as 0 here, so the search goes on and the error surfaces later,
        // before the record is stored.
        if (ZELK_TRY(bytes.face_byte(line.face(first), line_faces::checkpoint_byte)) == first_checkpoint) break;
    }
    Scan scan;
    ZELK_TRY(cut_notes(work, bytes, numsorted, first + 2, scan));
    ZELK_TRY(measure_gaps(work, line));
    ZELK_TRY(write_calls(work, bytes, line, gap_codes));
    // Must come before the write below: refused reads looked like zero bytes to the passes, so the
    // built record cannot be used if one occurred.
    ZELK_TRY(first_error_status(bytes.refusals()));

    *session.pace_notes.write() = work.record();
    // Keeps just the slot part of the next place: a last read at 45 gives 6, and one at 47 wraps
    // to 0.
    session::physics_record_mut(session)->set_u32(note_slot_word, (scan.last_read + 1) & 7);
    return ok();
}

}  // namespace zelk::race::pace_notes
