// Beginning an edit of one of the net store's fields, then the edit step typing into it.
#include <gtest/gtest.h>

#include <cstring>

#include "net/store.hpp"
#include "net/text_edit.hpp"
#include "text_fixture.hpp"

namespace zelk::net {
namespace {

TEST(NetTextEdit, EscapePutsBackTheHostAddressKeptWhenTheEditBegan) {
    test::TextScene scene;
    NetStore store;
    std::array<std::uint8_t, 64> before{};
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i * 7 + 1);  // bytes past a NUL too
    before[9] = 0;
    std::memcpy(store::host_address(store).write()->data(), before.data(), before.size());

    store::begin_text_edit(store, store.text_edit_a, 5, 2, 20);
    {
        const auto edit = store.text_edit_a.write();
        EXPECT_EQ(edit->active, 1);
        EXPECT_EQ(edit->row, 5u);
        EXPECT_EQ(edit->field, 2);
        EXPECT_EQ(edit->max_width, 780);
        EXPECT_EQ(edit->slot, 20u);
        EXPECT_EQ(*edit->saved.read(), before);
    }
    // Delete empties the field, then Escape restores exactly the 64 bytes.
    const std::uint8_t none = 0;
    ASSERT_EQ(*gfx::edit_text_typed(store.edited, store.text_edit_a, gfx::key_clear_text, *scene.owner, std::span(&none, 0)),
              gfx::edit_going_on);
    EXPECT_EQ(store::host_address(store).read()->data()[0], 0);
    ASSERT_EQ(*gfx::edit_text_typed(store.edited, store.text_edit_a, gfx::key_cancel_edit, *scene.owner, std::span(&none, 0)),
              gfx::edit_cancelled);
    EXPECT_EQ(std::memcmp(store::host_address(store).read()->data(), before.data(), before.size()), 0);
    EXPECT_EQ(store.text_edit_a.read()->active, 0);
}

}  // namespace
}  // namespace zelk::net
