// Owner cells: each large table of the Session is a block of fixed size held in a reference-
// counted box that is built from the block's init function on first use, shared with scene
// workers by reference count, and copied before a write while anyone else holds it.
//
// The untyped core (BlockBox, OwnerCell and the session:: operations) works on any payload
// size; Cell<B>, the typed guards and BlockPlace<B> give the same operations over the block
// tags of blocks.hpp, with the payload seen as an Image of the block's size.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <utility>

#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk {

// Fills a payload-sized buffer with the block's initial image.
using BlockInit = void (*)(std::span<std::uint8_t> payload);

// A shared box: a strong count, a weak count (one on behalf of all strong holders, plus one per
// weak holder), the payload size, then the payload bytes (8-byte aligned).
class BlockBox {
  public:
    std::atomic<std::intptr_t> strong{1};
    std::atomic<std::intptr_t> weak{1};

    std::size_t size() const { return size_; }
    std::uint8_t* payload() { return reinterpret_cast<std::uint8_t*>(this + 1); }
    const std::uint8_t* payload() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }

    // A new box of the size with both counts at 1 and a zero payload.
    static BlockBox* allocate(std::size_t size);
    // Drops one strong reference; the last one also drops the strong holders' weak reference.
    static void release_strong(BlockBox* box);
    // Drops one weak reference; the last one frees the box.
    static void release_weak(BlockBox* box);
    // Adds a strong (or weak) reference; a count that would pass the largest signed value ends
    // the program.
    static void add_strong(BlockBox* box);
    static void add_weak(BlockBox* box);

  private:
    explicit BlockBox(std::size_t size) : size_(size) {}
    std::size_t size_;
    std::uintptr_t pad_ = 0;  // keeps the header, and so the payload, 8-byte aligned at 32 bytes
};
static_assert(sizeof(BlockBox) % 8 == 0);

// One block's cell: its init function (set once), its borrow flag and its box (null until the
// first use). The cell holds one strong reference to its box.
class OwnerCell {
  public:
    OwnerCell(std::size_t size, BlockInit init) : init_(init), size_(size) {}
    ~OwnerCell();
    OwnerCell(const OwnerCell&) = delete;
    OwnerCell& operator=(const OwnerCell&) = delete;

    session::BorrowFlag flag() const { return flag_; }
    bool built() const { return box_ != nullptr; }
    const BlockBox* box() const { return box_; }
    std::size_t size() const { return size_; }
    BlockInit init() const { return init_; }

    // Raw fields for the session:: operations below.
    session::BorrowFlag& flag_ref() { return flag_; }
    BlockBox*& slot() { return box_; }

  private:
    BlockInit init_;
    session::BorrowFlag flag_ = 0;
    BlockBox* box_ = nullptr;
    std::size_t size_;
};

namespace session {

// A read borrow of a block: the payload and the reader's hold of the cell's flag.
class BlockRead {
  public:
    BlockRead(const std::uint8_t* payload, BorrowFlag& flag) : payload_(payload), hold_(flag) {}
    const std::uint8_t* payload() const { return payload_; }

  private:
    const std::uint8_t* payload_;
    ReadHold hold_;
};

// A write borrow of a block: a payload no one else holds, and the writer's hold.
class BlockWrite {
  public:
    BlockWrite(std::uint8_t* payload, BorrowFlag& flag) : payload_(payload), hold_(flag) {}
    std::uint8_t* payload() const { return payload_; }

  private:
    std::uint8_t* payload_;
    WriteHold hold_;
};

// A write borrow that gives the cell's box slot itself, not yet made unique.
class BlockSlot {
  public:
    BlockSlot(BlockBox*& slot, BorrowFlag& flag) : slot_(&slot), hold_(flag) {}
    BlockBox*& slot() const { return *slot_; }

  private:
    BlockBox** slot_;
    WriteHold hold_;
};

struct ReleaseStrong {
    void operator()(BlockBox* box) const { BlockBox::release_strong(box); }
};
// A scene worker's strong reference to a block's box: read directly, no borrow flag. Letting
// it go drops the reference (the last holder frees the box).
class SharedBlock {
  public:
    SharedBlock() = default;
    explicit SharedBlock(BlockBox* box) : box_(box) {}  // takes over one strong reference
    void reset() { box_.release(); }
    const std::uint8_t* payload() const { return box_.get()->payload(); }
    const BlockBox* box() const { return box_.get(); }

  private:
    Held<BlockBox, ReleaseStrong> box_;
};

// A new box of the size, its payload filled by the init function. If the init function fails,
// the box is freed and the failure goes on.
BlockBox* new_block(BlockInit init, std::size_t size);
// A read borrow, building the block on first use. A conflict names `where`, the accessor.
BlockRead read_block(OwnerCell& cell, std::source_location where = std::source_location::current());
// A write borrow, building on first use and then making the payload the writer's own.
BlockWrite write_block(OwnerCell& cell, std::source_location where = std::source_location::current());
// A write borrow of the slot, building on first use, without copying.
BlockSlot take_slot(OwnerCell& cell);
// Copy before write: makes the slot's box one that no other holder shares and gives its
// payload. Called while the caller holds the cell's write borrow.
std::uint8_t* make_unique(BlockBox*& slot);
// One more strong reference for a scene worker (taken and released under the write borrow).
SharedBlock share_block(OwnerCell& cell);

}  // namespace session

// The cell of one block tag B (B::size bytes, B::init as its init function).
template <typename B>
class Cell : public OwnerCell {
  public:
    using Block = B;
    Cell() : OwnerCell(B::size, &B::init) {}
};

template <typename B>
class ReadGuard {
  public:
    explicit ReadGuard(session::BlockRead borrow) : borrow_(std::move(borrow)), image_(borrow_.payload()) {}
    const ImageCRef<B::size>& image() const { return image_; }
    const ImageCRef<B::size>* operator->() const { return &image_; }

  private:
    session::BlockRead borrow_;
    ImageCRef<B::size> image_;
};

template <typename B>
class WriteGuard {
  public:
    explicit WriteGuard(session::BlockWrite borrow) : borrow_(std::move(borrow)), image_(borrow_.payload()) {}
    ImageRef<B::size>& image() { return image_; }
    ImageRef<B::size>* operator->() { return &image_; }

  private:
    session::BlockWrite borrow_;
    ImageRef<B::size> image_;
};

template <typename B>
class Shared {
  public:
    Shared() = default;
    explicit Shared(session::SharedBlock block) : block_(std::move(block)) {}
    ImageCRef<B::size> image() const { return ImageCRef<B::size>(block_.payload()); }
    const session::SharedBlock& block() const { return block_; }

  private:
    session::SharedBlock block_;
};

namespace session {
template <typename B>
ReadGuard<B> read(Cell<B>& cell, std::source_location where = std::source_location::current()) {
    return ReadGuard<B>(read_block(cell, where));
}
template <typename B>
WriteGuard<B> write(Cell<B>& cell, std::source_location where = std::source_location::current()) {
    return WriteGuard<B>(write_block(cell, where));
}
template <typename B>
Shared<B> share(Cell<B>& cell) {
    return Shared<B>(share_block(cell));
}
}  // namespace session

// Where a reader finds a block: tag 0, the live cell (read-borrowed, built on first use);
// tag 1, a scene worker's plain copy (read directly, no borrow, nothing built).
template <typename B>
class BlockPlace {
  public:
    static constexpr std::uint8_t live_tag = 0;
    static constexpr std::uint8_t copy_tag = 1;

    static BlockPlace live(Cell<B>& cell) { return BlockPlace(live_tag, &cell, nullptr); }
    static BlockPlace copy(const Shared<B>& shared) {
        return BlockPlace(copy_tag, nullptr, shared.image().data());
    }
    static BlockPlace copy(ImageCRef<B::size> bytes) { return BlockPlace(copy_tag, nullptr, bytes.data()); }

    std::uint8_t tag() const { return tag_; }

    // Calls read(ImageCRef<B::size>) on the block and gives its result; a live place holds a
    // read borrow for the call.
    template <typename F>
    decltype(auto) with(F&& read) const {
        if (tag_ == copy_tag) return std::forward<F>(read)(ImageCRef<B::size>(bytes_));
        auto guard = session::read(*cell_);
        return std::forward<F>(read)(guard.image());
    }

  private:
    BlockPlace(std::uint8_t tag, Cell<B>* cell, const std::uint8_t* bytes)
        : tag_(tag), cell_(cell), bytes_(bytes) {}
    std::uint8_t tag_;
    Cell<B>* cell_;
    const std::uint8_t* bytes_;
};

}  // namespace zelk
