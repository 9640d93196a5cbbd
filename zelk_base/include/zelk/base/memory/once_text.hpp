// A text that is empty until it is set the first time and fixed from then on.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace zelk {

class OnceText {
  public:
    // The text, or nullptr while it has not been set.
    const std::string* get() const { return set_.load(std::memory_order_acquire) ? &text_ : nullptr; }
    // Sets the text if it is not set yet (the first caller wins) and gives the fixed text.
    const std::string& set_once(std::string_view text) {
        std::call_once(once_, [&] {
            text_ = std::string(text);
            set_.store(true, std::memory_order_release);
        });
        return text_;
    }

  private:
    std::once_flag once_;
    std::atomic<bool> set_{false};
    std::string text_;
};

}  // namespace zelk
