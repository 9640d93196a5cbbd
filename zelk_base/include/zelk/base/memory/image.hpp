// Fixed-size byte images of the game's memory. A block's payload, an inline section or an
// initial table is a run of bytes whose word and byte positions are the game's data layout, so
// fields are read and written with memcpy at fixed offsets, little-endian, never through
// struct layout or aliasing casts.
//
// Image<N> owns its bytes (8-byte aligned); ImageRef<N> and ImageCRef<N> view bytes held
// elsewhere (a block's box, a worker's plain copy). All three share one set of accessors.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "zelk/base/error.hpp"

static_assert(std::endian::native == std::endian::little, "the game's images are little-endian");

namespace zelk {

// A field access outside its image is a fault of the calling code, never carried out.
[[noreturn]] void image_fault(std::size_t image_size, std::size_t offset, std::size_t length);

template <std::size_t N>
inline void check_image_range(std::size_t offset, std::size_t length) {
    if (offset > N || length > N - offset) image_fault(N, offset, length);
}

// The read accessors of an image of N bytes whose first byte Self::data() gives.
template <typename Self, std::size_t N>
class ImageReads {
  public:
    static constexpr std::size_t size = N;

    template <typename T>
    T load(std::size_t offset) const {
        static_assert(std::is_trivially_copyable_v<T>);
        check_image_range<N>(offset, sizeof(T));
        T value;
        std::memcpy(&value, bytes_at(offset), sizeof(T));
        return value;
    }
    std::uint8_t u8(std::size_t offset) const { return load<std::uint8_t>(offset); }
    std::uint16_t u16(std::size_t offset) const { return load<std::uint16_t>(offset); }
    std::uint32_t u32(std::size_t offset) const { return load<std::uint32_t>(offset); }
    std::int32_t i32(std::size_t offset) const { return load<std::int32_t>(offset); }
    std::uint64_t u64(std::size_t offset) const { return load<std::uint64_t>(offset); }
    std::int64_t i64(std::size_t offset) const { return load<std::int64_t>(offset); }
    float f32(std::size_t offset) const { return load<float>(offset); }

    std::span<const std::uint8_t> bytes(std::size_t offset, std::size_t length) const {
        check_image_range<N>(offset, length);
        return {bytes_at(offset), length};
    }
    std::span<const std::uint8_t, N> all() const { return std::span<const std::uint8_t, N>(bytes_at(0), N); }

    // The text at the offset up to its NUL (or the image's end).
    std::string_view text(std::size_t offset) const {
        check_image_range<N>(offset, 0);
        const auto* start = reinterpret_cast<const char*>(bytes_at(offset));
        std::size_t length = 0;
        while (offset + length < N && start[length] != '\0') ++length;
        return {start, length};
    }

  private:
    const std::uint8_t* bytes_at(std::size_t offset) const {
        return static_cast<const Self*>(this)->data() + offset;
    }
};

// Reads plus the write accessors, for images the holder may change.
template <typename Self, std::size_t N>
class ImageWrites : public ImageReads<Self, N> {
  public:
    template <typename T>
    void store(std::size_t offset, T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        check_image_range<N>(offset, sizeof(T));
        std::memcpy(bytes_at(offset), &value, sizeof(T));
    }
    void set_u8(std::size_t offset, std::uint8_t value) { store(offset, value); }
    void set_u16(std::size_t offset, std::uint16_t value) { store(offset, value); }
    void set_u32(std::size_t offset, std::uint32_t value) { store(offset, value); }
    void set_i32(std::size_t offset, std::int32_t value) { store(offset, value); }
    void set_u64(std::size_t offset, std::uint64_t value) { store(offset, value); }
    void set_i64(std::size_t offset, std::int64_t value) { store(offset, value); }
    void set_f32(std::size_t offset, float value) { store(offset, value); }

    void put_bytes(std::size_t offset, std::span<const std::uint8_t> source) {
        check_image_range<N>(offset, source.size());
        if (!source.empty()) std::memcpy(bytes_at(offset), source.data(), source.size());
    }
    // The text's bytes at the offset, without a NUL (the image's zero bytes end it).
    void put_text(std::size_t offset, std::string_view text) {
        check_image_range<N>(offset, text.size());
        if (!text.empty()) std::memcpy(bytes_at(offset), text.data(), text.size());
    }
    void fill(std::size_t offset, std::size_t length, std::uint8_t value) {
        check_image_range<N>(offset, length);
        if (length != 0) std::memset(bytes_at(offset), value, length);
    }
    void clear() { fill(0, N, 0); }
    std::span<std::uint8_t> bytes_mut(std::size_t offset, std::size_t length) {
        check_image_range<N>(offset, length);
        return {bytes_at(offset), length};
    }
    std::span<std::uint8_t, N> all_mut() { return std::span<std::uint8_t, N>(bytes_at(0), N); }

  private:
    std::uint8_t* bytes_at(std::size_t offset) { return static_cast<Self*>(this)->data() + offset; }
};

// An owned image, zero at construction.
template <std::size_t N>
class Image : public ImageWrites<Image<N>, N> {
  public:
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    friend bool operator==(const Image& a, const Image& b) { return a.bytes_ == b.bytes_; }

  private:
    alignas(8) std::array<std::uint8_t, N> bytes_{};
};

// A writable view of N bytes held elsewhere.
template <std::size_t N>
class ImageRef : public ImageWrites<ImageRef<N>, N> {
  public:
    explicit ImageRef(std::uint8_t* bytes) : bytes_(bytes) {}
    ImageRef(Image<N>& image) : bytes_(image.data()) {}
    std::uint8_t* data() const { return bytes_; }

  private:
    std::uint8_t* bytes_;
};

// A read-only view of N bytes held elsewhere.
template <std::size_t N>
class ImageCRef : public ImageReads<ImageCRef<N>, N> {
  public:
    explicit ImageCRef(const std::uint8_t* bytes) : bytes_(bytes) {}
    ImageCRef(const Image<N>& image) : bytes_(image.data()) {}
    ImageCRef(ImageRef<N> view) : bytes_(view.data()) {}
    const std::uint8_t* data() const { return bytes_; }

  private:
    const std::uint8_t* bytes_;
};

}  // namespace zelk
