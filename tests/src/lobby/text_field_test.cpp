// A network screen's value line: the empty field's text, the typed text with the edit mark while
// its row is edited (an empty text too), the line put into the text buffer, the next line's y.
#include <gtest/gtest.h>

#include "lobby_port.hpp"
#include "menu/net_screens/text_field.hpp"
#include "net/text_edit.hpp"

namespace zelk::menu::net_screens {
namespace {

TEST(TextField, EmptyTypedAndEditedLines) {
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    net::store::begin_text_edit(store, store.text_edit_a, 2, 1, 20);
    struct Case {
        const char* text;
        std::uint32_t row;
        const char* shown;
        const char* buffered;  // the text buffer's line afterwards
    };
    const Case cases[] = {
        {"", 1, "(none)", "(none)"},
        {"Forest", 1, "Forest", "(none)"},  // a plain value leaves the buffer as it was
        {"Forest", 2, "Forest_", "Forest_"},
        {"", 2, "_", "_"},
    };
    std::int32_t y = 178;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        port.drawn.clear();
        const std::int32_t next = *draw_text_field(screen, c.text, c.row, y);
        EXPECT_EQ(next, y + 30);
        y = next;
        ASSERT_EQ(port.drawn.size(), 1u);
        EXPECT_EQ(port.drawn[0].bytes, c.shown);
        EXPECT_EQ(port.drawn[0].slot, 24u);
        EXPECT_EQ(port.drawn[0].x, 400);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(port.buffer.read()->data())), c.buffered);
    }
    EXPECT_EQ(y, 178 + 4 * 30) << "178 gives 208, then 238, …";
}

}  // namespace
}  // namespace zelk::menu::net_screens
