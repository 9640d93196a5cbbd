// Building, borrowing, sharing and copy-before-write of the Session's blocks.
#include "zelk/base/memory/owner_cell.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace zelk {

namespace {

[[noreturn]] void allocation_failed(std::size_t size) {
    std::fprintf(stderr, "memory allocation of %zu bytes failed\n", size);
    std::abort();
}

[[noreturn]] void count_overflow() {
    std::fputs("a block's reference count passed its limit\n", stderr);
    std::abort();
}

void add_reference(std::atomic<std::intptr_t>& count) {
    if (count.fetch_add(1, std::memory_order_relaxed) == std::numeric_limits<std::intptr_t>::max()) {
        count_overflow();
    }
}

// Builds the cell's box under the write borrow the caller has taken; a failing init function
// puts the flag back to 0 and leaves the box null.
void build_if_needed(OwnerCell& cell) {
    if (cell.slot()) return;
    try {
        cell.slot() = session::new_block(cell.init(), cell.size());
    } catch (...) {
        cell.flag_ref() = 0;
        throw;
    }
}

}  // namespace

BlockBox* BlockBox::allocate(std::size_t size) {
    std::size_t total = sizeof(BlockBox) + size;
    void* memory = ::operator new(total, std::nothrow);
    if (!memory) allocation_failed(total);
    auto* box = new (memory) BlockBox(size);
    std::memset(box->payload(), 0, size);
    return box;
}

void BlockBox::release_strong(BlockBox* box) {
    if (box->strong.fetch_sub(1, std::memory_order_release) != 1) return;
    std::atomic_thread_fence(std::memory_order_acquire);
    release_weak(box);
}

void BlockBox::release_weak(BlockBox* box) {
    if (box->weak.fetch_sub(1, std::memory_order_release) != 1) return;
    std::atomic_thread_fence(std::memory_order_acquire);
    box->~BlockBox();
    ::operator delete(static_cast<void*>(box));
}

void BlockBox::add_strong(BlockBox* box) {
    add_reference(box->strong);
}
void BlockBox::add_weak(BlockBox* box) {
    add_reference(box->weak);
}

OwnerCell::~OwnerCell() {
    if (box_) BlockBox::release_strong(box_);
}

namespace session {

BlockBox* new_block(BlockInit init, std::size_t size) {
    BlockBox* box = BlockBox::allocate(size);
    try {
        if (init) init(std::span<std::uint8_t>(box->payload(), size));
    } catch (...) {
        BlockBox::release_strong(box);
        throw;
    }
    return box;
}

BlockRead read_block(OwnerCell& cell, std::source_location where) {
    BorrowFlag& flag = cell.flag_ref();
    if (!cell.built()) {
        // Building needs the write borrow: other readers holding the cell refuse it.
        borrow_for_writing(flag, where);
        build_if_needed(cell);
        flag = 0;
    }
    borrow_for_reading(flag, where);
    return BlockRead(cell.slot()->payload(), flag);
}

BlockWrite write_block(OwnerCell& cell, std::source_location where) {
    BorrowFlag& flag = cell.flag_ref();
    borrow_for_writing(flag, where);
    build_if_needed(cell);
    return BlockWrite(make_unique(cell.slot()), flag);
}

BlockSlot take_slot(OwnerCell& cell) {
    BorrowFlag& flag = cell.flag_ref();
    borrow_for_writing(flag);
    build_if_needed(cell);
    return BlockSlot(cell.slot(), flag);
}

std::uint8_t* make_unique(BlockBox*& slot) {
    BlockBox* box = slot;
    std::intptr_t sole = 1;
    if (box->strong.compare_exchange_strong(sole, 0, std::memory_order_acquire, std::memory_order_relaxed)) {
        if (box->weak.load(std::memory_order_acquire) == 1) {
            // The writer is the only holder of any kind: write in place.
            box->strong.store(1, std::memory_order_release);
            return box->payload();
        }
        // Only weak holders remain besides the writer: move the payload into a box of its own.
        BlockBox* fresh = BlockBox::allocate(box->size());
        std::memcpy(fresh->payload(), box->payload(), box->size());
        slot = fresh;
        BlockBox::release_weak(box);
        return fresh->payload();
    }
    // Other strong holders (scene workers) keep the old payload; the writer gets a full copy.
    BlockBox* fresh = BlockBox::allocate(box->size());
    std::memcpy(fresh->payload(), box->payload(), box->size());
    slot = fresh;
    BlockBox::release_strong(box);
    return fresh->payload();
}

SharedBlock share_block(OwnerCell& cell) {
    BlockSlot borrow = take_slot(cell);
    BlockBox::add_strong(borrow.slot());
    return SharedBlock(borrow.slot());
}

}  // namespace session
}  // namespace zelk
