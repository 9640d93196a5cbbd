#include "zelk/base/memory/owner_cell.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/lazy_locked.hpp"
#include "zelk/base/memory/once_text.hpp"

namespace zelk {
namespace {

int builds = 0;

// A small block: its image counts the builds and holds the word 0x11223344 at byte 4.
struct Probe {
    static constexpr std::size_t size = 16;
    static void init(std::span<std::uint8_t> payload) {
        ++builds;
        ImageRef<size> image(payload.data());
        image.set_u32(4, 0x11223344);
    }
};

struct Failing {
    static constexpr std::size_t size = 8;
    static void init(std::span<std::uint8_t>) { throw std::runtime_error("no image"); }
};

// Runs the step and gives the panic it ends in, or fails the test.
Panic panic_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const Panic& p) {
        return p;
    }
    ADD_FAILURE() << "no panic";
    return Panic("", std::source_location::current());
}

TEST(OwnerCell, FirstReadBuildsTheBlockOnceAndReleasesTheFlag) {
    builds = 0;
    Cell<Probe> cell;
    EXPECT_FALSE(cell.built());
    {
        auto first = session::read(cell);
        auto second = session::read(cell);
        EXPECT_EQ(cell.flag(), 2);
        EXPECT_EQ(first->u32(4), 0x11223344u);
        EXPECT_EQ(second.image().data(), first.image().data());
    }
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(cell.flag(), 0);
    ASSERT_TRUE(cell.built());
    EXPECT_EQ(cell.box()->strong.load(), 1);
    EXPECT_EQ(cell.box()->weak.load(), 1);
}

TEST(OwnerCell, SoleWriterWritesInPlace) {
    Cell<Probe> cell;
    { session::read(cell); }
    const BlockBox* before = cell.box();
    {
        auto writer = session::write(cell);
        EXPECT_EQ(cell.flag(), -1);
        writer->set_u32(0, 7);
    }
    EXPECT_EQ(cell.box(), before);
    EXPECT_EQ(cell.flag(), 0);
    EXPECT_EQ(session::read(cell)->u32(0), 7u);
}

TEST(OwnerCell, WriteAfterSharingCopiesAndTheWorkerKeepsItsBytes) {
    Cell<Probe> cell;
    auto worker = session::share(cell);  // builds on first use
    BlockBox* old_box = const_cast<BlockBox*>(worker.block().box());
    EXPECT_EQ(old_box->strong.load(), 2);
    EXPECT_EQ(cell.flag(), 0);
    BlockBox::add_weak(old_box);  // keeps the old box's memory observable after the worker lets go

    {
        auto writer = session::write(cell);
        writer->set_u32(4, 0xAABBCCDD);
    }
    EXPECT_NE(cell.box(), old_box);
    EXPECT_EQ(worker.image().u32(4), 0x11223344u);
    EXPECT_EQ(session::read(cell)->u32(4), 0xAABBCCDDu);
    EXPECT_EQ(old_box->strong.load(), 1);

    worker = Shared<Probe>();  // the worker's frame ends
    EXPECT_EQ(old_box->strong.load(), 0);
    EXPECT_EQ(old_box->weak.load(), 1);
    BlockBox::release_weak(old_box);
}

TEST(OwnerCell, WriteWithOnlyWeakHoldersMovesThePayload) {
    Cell<Probe> cell;
    { session::write(cell)->set_u32(8, 99); }
    BlockBox* old_box = const_cast<BlockBox*>(cell.box());
    BlockBox::add_weak(old_box);
    {
        auto writer = session::write(cell);
        EXPECT_EQ(writer->u32(8), 99u);
    }
    EXPECT_NE(cell.box(), old_box);
    EXPECT_EQ(old_box->strong.load(), 0);
    EXPECT_EQ(old_box->weak.load(), 1);
    EXPECT_EQ(cell.box()->strong.load(), 1);
    EXPECT_EQ(cell.box()->weak.load(), 1);
    BlockBox::release_weak(old_box);
}

TEST(OwnerCell, SlotBorrowBuildsWithoutCopying) {
    Cell<Probe> cell;
    auto worker = session::share(cell);
    const BlockBox* shared_box = worker.block().box();
    {
        session::BlockSlot slot = session::take_slot(cell);
        EXPECT_EQ(slot.slot(), shared_box);
        std::uint8_t* payload = session::make_unique(slot.slot());
        EXPECT_NE(slot.slot(), shared_box);
        payload[0] = 5;
    }
    EXPECT_EQ(worker.image().u8(0), 0);
    EXPECT_EQ(session::read(cell)->u8(0), 5);
}

TEST(OwnerCell, ConflictingBorrowsAreFatalWithTheirTexts) {
    struct Case {
        const char* name;
        std::function<void(Cell<Probe>&)> hold_then_borrow;
        const char* text;
    };
    const Case cases[] = {
        {"write during read",
         [](Cell<Probe>& c) {
             auto r = session::read(c);
             session::write(c);
         },
         "already borrowed"},
        {"slot during read",
         [](Cell<Probe>& c) {
             auto r = session::read(c);
             session::take_slot(c);
         },
         "already borrowed"},
        {"share during read",
         [](Cell<Probe>& c) {
             auto r = session::read(c);
             session::share(c);
         },
         "already borrowed"},
        {"read during write",
         [](Cell<Probe>& c) {
             auto w = session::write(c);
             session::read(c);
         },
         "already mutably borrowed"},
        {"write during write",
         [](Cell<Probe>& c) {
             auto w = session::write(c);
             session::write(c);
         },
         "already borrowed"},
        {"build under readers",
         [](Cell<Probe>& c) {
             ++c.flag_ref();  // a reader that holds the cell before it was ever built
             session::read(c);
         },
         "already borrowed"},
    };
    for (const auto& test : cases) {
        Cell<Probe> cell;
        Panic p = panic_of([&] { test.hold_then_borrow(cell); });
        EXPECT_EQ(p.message(), test.text) << test.name;
        // The stop names the place that asked for the borrow, not the flag check itself.
        std::string place = p.where().file_name();
        EXPECT_EQ(place.find("session_borrow"), std::string::npos) << test.name;
        EXPECT_NE(place.find("owner_cell"), std::string::npos) << test.name << ": " << place;
        if (std::string(test.name) != "build under readers") {
            EXPECT_EQ(cell.flag(), 0) << test.name;
        }
    }
}

TEST(OwnerCell, FailingInitLeavesTheCellFreeAndUnbuilt) {
    for (int borrow = 0; borrow < 3; ++borrow) {
        Cell<Failing> cell;
        EXPECT_THROW(
            {
                if (borrow == 0) session::read(cell);
                if (borrow == 1) session::write(cell);
                if (borrow == 2) session::share(cell);
            },
            std::runtime_error);
        EXPECT_EQ(cell.flag(), 0);
        EXPECT_FALSE(cell.built());
    }
}

TEST(BlockPlace, CopyIsReadDirectlyAndLiveIsBorrowed) {
    Cell<Probe> cell;
    auto worker = session::share(cell);
    auto copy = BlockPlace<Probe>::copy(worker);
    auto live = BlockPlace<Probe>::live(cell);
    EXPECT_EQ(copy.tag(), 1);
    EXPECT_EQ(live.tag(), 0);

    auto writer = session::write(cell);
    writer->set_u32(4, 1);
    EXPECT_EQ(copy.with([](ImageCRef<Probe::size> image) { return image.u32(4); }), 0x11223344u);
    Panic p = panic_of([&] { live.with([](ImageCRef<Probe::size> image) { return image.u32(4); }); });
    EXPECT_EQ(p.message(), "already mutably borrowed");
}

TEST(BlockPlace, LiveReadBuildsOnFirstUse) {
    Cell<Probe> cell;
    auto live = BlockPlace<Probe>::live(cell);
    EXPECT_EQ(live.with([&](ImageCRef<Probe::size> image) {
        EXPECT_EQ(cell.flag(), 1);
        return image.u32(4);
    }),
              0x11223344u);
    EXPECT_EQ(cell.flag(), 0);
}

TEST(InlineSection, FollowsTheBorrowProtocol) {
    InlineSection<Image<8>> section;
    {
        auto reader = section.read();
        auto other = section.read();
        EXPECT_EQ(section.flag(), 2);
        EXPECT_EQ(panic_of([&] { section.write(); }).message(), "already borrowed");
    }
    {
        auto writer = section.write();
        writer->set_u32(0, 3);
        EXPECT_EQ(panic_of([&] { section.read(); }).message(), "already mutably borrowed");
    }
    EXPECT_EQ(section.flag(), 0);
    EXPECT_EQ(section.read()->u32(0), 3u);
}

TEST(LazyLocked, BuildsOnFirstLockAndIsPoisonedByAPanickingHolder) {
    static int made;
    made = 0;  // the count is the test's own however often the program runs it
    LazyLocked<int> record([] { return ++made, 41; });
    EXPECT_FALSE(record.built());
    EXPECT_EQ(*record.lock(), 41);
    EXPECT_TRUE(record.built());
    EXPECT_THROW(
        {
            auto held = record.lock();
            *held = 42;
            panic("holder fails");
        },
        Panic);
    EXPECT_TRUE(record.poisoned());
    EXPECT_EQ(*record.lock(), 42);
    EXPECT_EQ(made, 1);
}

TEST(OnceText, TheFirstTextStays) {
    OnceText path;
    EXPECT_EQ(path.get(), nullptr);
    EXPECT_EQ(path.set_once("var\\a"), "var\\a");
    EXPECT_EQ(path.set_once("var\\b"), "var\\a");
    ASSERT_NE(path.get(), nullptr);
    EXPECT_EQ(*path.get(), "var\\a");
}

TEST(Image, AccessPastTheEndPanics) {
    Image<8> image;
    image.set_u32(4, 0x01020304);
    EXPECT_EQ(image.u8(4), 0x04);  // little-endian
    EXPECT_EQ(image.u16(6), 0x0102);
    EXPECT_EQ(panic_of([&] { image.u32(5); }).message(),
              "a field past its image: 4 bytes at 0x5 of a 0x8-byte image");
    EXPECT_THROW(image.bytes(9, 0), Panic);
    EXPECT_THROW(image.bytes(1, ~std::size_t{0}), Panic);  // offset + length wraps
}

}  // namespace
}  // namespace zelk
