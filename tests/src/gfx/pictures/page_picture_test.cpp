// The release of a page's picture: slot 2 is freed first, whatever the page's memory list holds;
// the list is then given back (its size counted out, the list cleared), or refused while it
// holds a block, when its size stays counted.
#include <gtest/gtest.h>

#include "gfx/owner.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::gfx {
namespace {

TEST(PagePicture, ReleasingFreesSlotTwoThenGivesTheListBackUnlessItHoldsABlock) {
    struct Case {
        const char* name;
        bool holding;
        bool released;
    };
    for (const Case c : {Case{"an empty list", false, true}, Case{"a list holding a block", true, false}}) {
        GfxOwner owner;
        PictureBuffer& slot = owner.buffers[page_picture_slot - 1];
        slot.bytes.emplace(64, 7);
        memory::MemoryList list;
        memory::count_into(list, 300);
        if (c.holding) list.write()->block.emplace(16, 0);
        const std::uint32_t current = memory::counters().current;
        const Status released = release_page_picture(owner, list);
        EXPECT_FALSE(slot.bytes) << c.name;
        EXPECT_EQ(slot.releases.load(), 1u) << c.name;
        EXPECT_TRUE(owner.buffers[0].releases.load() == 0 && owner.buffers[2].releases.load() == 0) << c.name;
        EXPECT_EQ(released.ok(), c.released) << c.name;
        if (c.released) {
            EXPECT_EQ(memory::counters().current, current - 300) << c.name;
            EXPECT_EQ(list.read()->size, 0u) << c.name;
        } else {
            EXPECT_EQ(released.error().text, memory::holding_a_block);
            EXPECT_EQ(memory::counters().current, current) << c.name;
            EXPECT_EQ(list.read()->size, 300u);
        }
    }
}

}  // namespace
}  // namespace zelk::gfx
