// A move-only hold of one pointer that is let go exactly once: by release(), by assignment
// of another hold, or when it ends (also while a panic unwinds).
#pragma once

#include <utility>

namespace zelk {

template <typename T, typename Release>
class Held {
  public:
    Held() = default;
    explicit Held(T* held) : held_(held) {}
    Held(Held&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            release();
            held_ = std::exchange(other.held_, nullptr);
        }
        return *this;
    }
    ~Held() { release(); }
    void release() {
        if (held_) Release{}(std::exchange(held_, nullptr));
    }
    T* get() const { return held_; }

  private:
    T* held_ = nullptr;
};

}  // namespace zelk
