// The chat window's lines: messages laid into rows that fit the window with a measurer of the
// test's own (a width for each byte), each row pushing the oldest line out, and the refusals.
#include "net/lobby/chat_lines.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/owner.hpp"
#include "net/store.hpp"
#include "zelk/test/plain_typeface.hpp"

namespace zelk::net {
namespace {

// Each byte is 10 pixels wide but 'W', which is 100, and '#', which is wider than the window.
Result<std::uint32_t> measure_by_byte(std::span<const std::uint8_t> row) {
    std::uint32_t width = 0;
    for (std::uint8_t byte : row) {
        if (byte == 0) break;
        width += byte == 'W' ? 100 : byte == '#' ? 800 : 10;
    }
    return width;
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A store whose chat holds eight lines "0" to "7" and whose slot 1 is named "ann".
struct ChatRig {
    ChatRig() {
        EXPECT_TRUE(store.chat_text.write_at(0, std::string_view("0\n1\n2\n3\n4\n5\n6\n7\0", 16), "chat").ok());
        std::array<std::uint8_t, 32> name{'a', 'n', 'n'};
        store.players[1].name.write(name);
    }
    Status add(std::string_view text, std::uint32_t slot = 1) {
        std::string ended(text);
        ended.push_back('\0');
        return add_chat_line(store, measure_by_byte, slot, bytes_of(ended));
    }
    std::string chat() { return store.chat_text.read_text().value(); }
    std::string line() { return store.chat_line.read_text().value(); }

    NetStore store;
};

TEST(ChatLines, AMessageThatFitsReplacesTheOldestLine) {
    ChatRig rig;
    ASSERT_TRUE(rig.add("hello").ok());
    EXPECT_EQ(rig.chat(), "1\n2\n3\n4\n5\n6\n7\nann> hello");
    EXPECT_EQ(rig.line(), "ann> hello");
    ASSERT_TRUE(rig.add("").ok());  // an empty text changes nothing
    EXPECT_EQ(rig.chat(), "1\n2\n3\n4\n5\n6\n7\nann> hello");
}

TEST(ChatLines, AWideMessageBecomesRowsThatEachPushOutALine) {
    ChatRig rig;
    // "ann> " is 50 pixels; 8 W's fill 800: 7 in the first row (750), then the rest.
    ASSERT_TRUE(rig.add("WWWWWWWWWW").ok());
    EXPECT_EQ(rig.chat(), "2\n3\n4\n5\n6\n7\nann> WWWWWWW\nWWW");
    EXPECT_EQ(rig.line(), "WWW");

    // 127 bytes in all, every one measured: 78 of 10 pixels fit a row.
    ChatRig full;
    ASSERT_TRUE(full.add(std::string(200, 'x')).ok());
    EXPECT_EQ(full.chat(), "2\n3\n4\n5\n6\n7\nann> " + std::string(73, 'x') + "\n" + std::string(49, 'x'));
}

TEST(ChatLines, RefusalsLeaveTheRowsAlreadyLaid) {
    struct Case {
        std::string_view name;
        std::string_view text;
        std::uint32_t slot;
        std::string_view refusal;
        std::string_view chat_after;
    };
    const Case cases[] = {
        {"a slot past the eighth", "hi", 8, "a player number of 8 or more", "0\n1\n2\n3\n4\n5\n6\n7"},
        {"a character wider than the window", "ok#", 1, "a character wider than a chat line: the original never ends",
         "1\n2\n3\n4\n5\n6\n7\nann> ok"},
    };
    for (const Case& c : cases) {
        ChatRig rig;
        const Status added = rig.add(c.text, c.slot);
        ASSERT_FALSE(added.ok()) << c.name;
        EXPECT_EQ(added.error().text, c.refusal) << c.name;
        EXPECT_EQ(rig.chat(), c.chat_after) << c.name;
    }

    ChatRig unended;
    const Status no_end = add_chat_line(unended.store, measure_by_byte, 1, bytes_of("abc"));
    ASSERT_FALSE(no_end.ok());
    EXPECT_EQ(no_end.error().text, "a text without its end in its block");

    NetStore never_laid;  // the lobby never laid the chat's line feeds down
    const Status no_feed = add_chat_line(never_laid, measure_by_byte, 0, bytes_of(std::string_view("hi\0", 3)));
    ASSERT_FALSE(no_feed.ok());
    EXPECT_EQ(no_feed.error().text, "a chat with no line end");
}

TEST(ChatLines, AMeasuringErrorIsReturned) {
    ChatRig rig;
    const ChatRowMeasure failing = [](std::span<const std::uint8_t>) -> Result<std::uint32_t> {
        return Error::bad_input("no font");
    };
    const Status added = add_chat_line(rig.store, failing, 1, bytes_of(std::string_view("hi\0", 3)));
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().text, "no font");
    EXPECT_EQ(rig.chat(), "0\n1\n2\n3\n4\n5\n6\n7");
}

// The chat typeface of a graphics owner measures the rows; its slot keeps its alignment.
TEST(ChatLines, TheChatTypefaceMeasuresTheRows) {
    ChatRig rig;
    std::array<std::uint8_t, 32> name{'A', 'N', 'N'};
    rig.store.players[1].name.write(name);
    const auto held = std::make_unique<gfx::GfxOwner>();
    gfx::GfxOwner& owner = *held;
    ASSERT_TRUE(test::make_plain_typeface(owner, chat_typeface_slot).ok());
    owner.glyph_store.typefaces[chat_typeface_slot].alignment = 1;
    ASSERT_TRUE(add_chat_line(rig.store, owner, 1, bytes_of(std::string_view("HI THERE\0", 9))).ok());
    EXPECT_EQ(rig.chat(), "1\n2\n3\n4\n5\n6\n7\nANN> HI THERE");
    EXPECT_EQ(owner.glyph_store.typefaces[chat_typeface_slot].alignment, 1);
}

}  // namespace
}  // namespace zelk::net
