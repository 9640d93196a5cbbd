/*
 * Checks how a text place (kind, sub-kind, entry and offset) is resolved to bytes in one of the
 * screen's stores and then measured or drawn. The fixture owns the stores and a context that
 * points at them; a test fills a store, describes a place and looks at the width, the recorded
 * glyphs or the picture. The later tests cover two paths that first copy a text into a buffer and
 * draw it from there: shared texts, and texts looked up by id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "gfx/typefaces/typefaces_places.hpp"
#include "recording_sink.hpp"
#include "strings/language_owner.hpp"
#include "text_fixture.hpp"

namespace zelk::gfx {
namespace {

using test::TextScene;

// A failed ASSERT in this helper returns from the helper only; the calling test is marked as
// failed but runs on.
template <std::size_t N>
void put(PlainBuffer<N>& buffer, std::size_t at, std::string_view bytes) {
    ASSERT_TRUE(buffer.write_at(at, bytes, "test").ok());
}

// The stores a screen program hands over, held here.
struct Stores {
    // Names lie place_entry_bytes apart, and name_marks holds one byte for each of them under the
    // same index.
    PlainBuffer<driver_name_count * place_entry_bytes> driver_names;
    PlainBuffer<driver_name_count> name_marks;
    PlainBuffer<256> shared_text_1, shared_text_2;
    // With entries 32 bytes apart this holds 100 names, and slot_names below holds 110, so entry
    // 110 is the first one past its end.
    PlainBuffer<3200> names_table;
    PlainBuffer<320> names_record;
    PlainBuffer<3520> slot_names;
    PlainBuffer<0x8000> text_store;
    GameTextBuffer text_buffer;
};

// Member order matters: texts refers to strings, and context refers to stores and texts. Members
// are built from the top and destroyed from the bottom, so whatever is referred to exists first
// and goes last.
struct Places : ::testing::Test {
    TextScene scene;
    std::unique_ptr<strings::StringsOwner> strings = std::make_unique<strings::StringsOwner>();
    string_table::TextContext texts{*strings};
    std::unique_ptr<Stores> stores = std::make_unique<Stores>();
    std::unique_ptr<TextContext> context = std::make_unique<TextContext>(TextContext{
        Place::of(stores->driver_names), Place::of(stores->name_marks), Place::of(stores->shared_text_1),
        Place::of(stores->shared_text_2), Place::of(stores->names_table), Place::of(stores->names_record),
        Place::of(stores->slot_names), Place::of(stores->text_store), Place::of(stores->text_buffer), &texts});
    Places() {
        // The mark is the single letter C here, which keeps the width of a marked name easy to add
        // up; 0x2001 is the id the text id test prints.
        strings->added_texts.write(std::make_shared<strings::AddedTexts>(
            strings::AddedTexts{{static_cast<std::uint16_t>(driver_mark_text), "C"}, {0x2001, "AB"}}));
    }
    void mark(std::size_t n, std::uint8_t value) { stores->name_marks.write_byte(n, value); }
    // Kind 0 picks its text by entry, while the first shared text, the text store and the names
    // record start at the byte offset.
    static TextPlace place(std::uint8_t kind, std::uint8_t sub_kind, std::uint32_t entry,
                           std::uint64_t offset = 0) {
        TextPlace p;
        p.kind = kind;
        p.sub_kind = sub_kind;
        p.entry = entry;
        p.offset = offset;
        return p;
    }
    // Measures with slot 36. OwnerSink writes the measured typeface back to the scene, which lets
    // a test read the width from the slot as well as from the result.
    Result<std::uint32_t> width(const TextPlace& p) {
        OwnerSink sink(*scene.owner);
        return text_place_width(p, *context, 36, 0, sink);
    }
};

TEST_F(Places, EachKindReadsItsStore) {
    put(stores->slot_names, 2 * 32, std::string("AB\0", 3));
    put(stores->names_table, 3 * 32, std::string("ABC\0", 4));
    put(stores->driver_names, 1 * 32, std::string("A\0", 2));
    put(stores->driver_names, 2 * 32, std::string("A\0", 2));
    mark(1, 1);
    // A mark byte of 7 does not count as a mark: driver 2 measures 3, the bare A, while driver 1
    // with mark 1 gets the extra text.
    mark(2, 7);
    put(stores->shared_text_1, 4, std::string("A\0", 2));
    put(stores->text_buffer, 0, std::string("AB\0", 3));
    put(stores->shared_text_2, 0, std::string("ABC\0", 4));
    // The three bytes end exactly at the end of the store (0x7FFD + 3 = 0x8000), as do those at
    // 317 in the 320-byte names record, so a text may use the last byte for its 0.
    put(stores->text_store, 0x7FFD, std::string("AB\0", 3));
    put(stores->names_record, 317, std::string("AB\0", 3));
    // Kind 4 carries its characters in the place itself, with a length, and needs no store.
    TextPlace held = place(4, 0, 0);
    std::memcpy(held.text.data(), "ABC", 3);
    held.length = 3;

    struct Case {
        const char* what;
        TextPlace place;
        std::uint32_t widest;
    };
    const Case cases[] = {
        {"slot names", place(0, 0, 2), 7},
        {"names table", place(0, 1, 3), 11},
        {"marked driver name", place(0, 2, 1), 3 + 1 + 3 + 1 + 3},  // "A C": the space has no width
        {"unmarked driver name", place(0, 9, 2), 3},
        {"first shared text", place(1, 0, 0, 4), 3},
        {"text buffer", place(1, 1, 0), 7},
        {"second shared text", place(1, 5, 0), 11},
        {"text store", place(2, 0, 0, 0x7FFD), 7},
        {"names record", place(3, 0, 0, 317), 7},
        {"held text", held, 11},
    };
    for (const Case& c : cases) {
        const auto measured = width(c.place);
        ASSERT_TRUE(measured.ok()) << c.what << ": " << measured.error().text;
        EXPECT_EQ(*measured, c.widest) << c.what;
        // The widths fall as well as rise down the table, for example from 11 to 3, so a width
        // left in the slot by one place must not carry over to the next.
        EXPECT_EQ(scene.slot(36).box_width, c.widest) << c.what;  // the measured copy is kept
    }
}

TEST_F(Places, TheDriverMarkIsTheLanguagesText) {
    put(stores->driver_names, 5 * 32, std::string("Ana\0", 4));
    mark(5, 1);
    strings::LanguageOwner own;
    own.strings.added_texts.write(std::make_shared<strings::AddedTexts>(
        strings::AddedTexts{{static_cast<std::uint16_t>(driver_mark_text), "(antiga)"}}));
    strings::LanguageOwner lacking;
    // This language has some other text but not the mark, so the lookup itself has to miss and
    // fall back to English.
    lacking.strings.added_texts.write(
        std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2001, "x"}}));
    string_table::TextContext own_texts{own.strings};
    string_table::TextContext lacking_texts{lacking.strings};
    const struct {
        const char* what;
        const string_table::TextContext* texts;
        std::string name;
    } cases[] = {
        {"the language's own mark", &own_texts, "Ana (antiga)"},
        {"a mark the language lacks: English", &lacking_texts, "Ana Old replay"},
        {"no string source: English", nullptr, "Ana Old replay"},
    };
    for (const auto& c : cases) {
        context->texts = c.texts;
        const std::vector<std::uint8_t> text = text_of_place(place(0, 2, 5), *context);
        // The resolved text includes its closing 0, which the layout needs to find the end; hence
        // the 0 added to the expected name.
        EXPECT_EQ(std::string(text.begin(), text.end()), c.name + '\0') << c.what;
    }
}

TEST_F(Places, PlacesAtOrPastTheirStoresEndFailToDraw) {
    std::memset(stores->text_store.write()->data() + 0x7FF0, 'A', 16);  // no 0 before the end
    // Three ways to fail: an entry or offset at or beyond the end of its store, a text that runs
    // into the end without a 0, and a kind that has no store (7).
    const TextPlace cases[] = {
        place(0, 2, 120),  // past the driver names
        place(0, 0, 110),  // past the slot names
        place(2, 0, 0, 0x7FF0), place(2, 0, 0, 0x8000), place(3, 0, 0, 320),
        place(1, 0, 0, 256),    place(7, 0, 0),
    };
    test::RecordingSink sink(scene.owner->glyph_store);
    for (const TextPlace& p : cases) {
        const auto drawn = print_text_place(p, *context, false, 2, 0, 0, sink);
        ASSERT_FALSE(drawn.ok());
        EXPECT_EQ(drawn.error().text, read_past_text);
    }
    EXPECT_LE(sink.glyphs.size(), 16u);  // only the unended store text drew anything

    // A store the screen did not hand over reads as an empty text.
    TextContext bare;
    // An empty text here has no bytes at all, not even a closing 0, so drawing it fails instead of
    // drawing nothing.
    for (const TextPlace& p : {place(0, 2, 0), place(1, 1, 0), place(3, 0, 0, 0)}) {
        const auto drawn = print_text_place(p, bare, false, 2, 0, 0, sink);
        ASSERT_FALSE(drawn.ok());
        EXPECT_EQ(drawn.error().text, read_past_text);
    }
}

TEST_F(Places, SharedTextsDrawThroughTheFirstBufferWithTheStylesSlot) {
    for (const std::uint32_t slot : {2u, 12u, 13u, 15u, 16u}) {
        // Each slot gets its own palette value, so the recorded glyph tells which slot was used:
        // style 1 must show 0x100 + 15. Left alignment makes sure the slot draws, since a
        // measuring one would send no glyphs.
        scene.slot(slot).palette = 0x100 + slot;
        scene.slot(slot).alignment = align_left;
    }
    // Styles 0 to 4 have slots of their own; 9 stands for an unlisted style and falls back to slot
    // 2.
    const std::pair<std::uint32_t, std::uint32_t> styles[] = {{0, 2},  {1, 15}, {2, 16},
                                                              {3, 12}, {4, 13}, {9, 2}};
    for (const auto& [style, slot] : styles) {
        test::RecordingSink sink(scene.owner->glyph_store);
        ASSERT_TRUE(print_shared_text(*context, sink, style, text_bytes("A"), 5, 6).ok());
        ASSERT_EQ(sink.glyphs.size(), 1u);
        EXPECT_EQ(sink.glyphs[0].palette, 0x100 + slot) << style;
    }
    test::RecordingSink sink(scene.owner->glyph_store);
    // 255 characters and the closing 0 fill the 256-byte buffer exactly; one character more is
    // refused before anything is copied.
    const std::string longest(255, 'B');
    ASSERT_TRUE(print_shared_text(*context, sink, 0, text_bytes(longest), 0, 0).ok());
    EXPECT_EQ(sink.glyphs.size(), 255u);
    const auto refused = print_shared_text(*context, sink, 0, text_bytes(longest + "C"), 0, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, text_past_buffer);
    EXPECT_EQ(stores->shared_text_1.read()->data()[0], 'B');  // the old text stays
}

TEST_F(Places, TextIdsAreCopiedToTheTextBufferThenDrawn) {
    scene.picture(12, 6);
    GameTextBuffer buffer;
    const auto drawn = print_game_text(texts, 0x2001, 2, 0, 0, *scene.owner, buffer);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.read()->data()), 3), std::string("AB\0", 3));
    // Third row of the glyphs: 111 for the A, one blank column of spacing, then 22 for the B.
    EXPECT_EQ(scene.picture_art()[2], "111.22......");

    Typeface face = scene.slot(0);
    // Slot 0 is a measuring slot and face is a copy of it. The temporary sink lives until the end
    // of the full expression, so it outlasts the call.
    const auto measured =
        text_id_width(texts, 0x2001, face, 0, buffer, *std::make_unique<OwnerSink>(*scene.owner));
    ASSERT_TRUE(measured.ok());
    EXPECT_EQ(measured->widest, 7u);

    // An id text too long for the buffer draws nothing and leaves the buffer.
    strings->added_texts.write(
        std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2002, std::string(1100, 'A')}}));
    // A new picture starts with zeroed pixels, so the glyphs drawn above cannot hide a stray one.
    scene.picture(12, 6);
    EXPECT_FALSE(print_game_text_status(texts, 0x2002, 2, 0, 0, *scene.owner, buffer).ok());
    EXPECT_EQ(buffer.read()->data()[0], 'A');
    // The long text is all A, so a B in second place proves that no part of it was copied.
    EXPECT_EQ(buffer.read()->data()[1], 'B');
    EXPECT_EQ(scene.picture_art()[2], "............");
}

}  // namespace
}  // namespace zelk::gfx
