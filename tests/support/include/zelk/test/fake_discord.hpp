// A Discord client of the tests' own: it listens on one Unix socket path, takes one connection at
// a time, keeps every frame it reads (u32 opcode, u32 length, payload) and answers each.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelk::test {

struct PeerFrame {
    std::uint32_t opcode = 0;
    std::string payload;
    int connection = 0;  // 0 for the first connection taken
    std::chrono::steady_clock::time_point at;
};

struct PeerWays {
    std::uint32_t answer_length = 2;      // the length the answer's head gives
    bool close_on_first_request = false;  // the first connection ends at its first request, unanswered
};

class FakeDiscord {
  public:
    FakeDiscord(const std::filesystem::path& path, PeerWays ways = {});
    ~FakeDiscord();
    FakeDiscord(const FakeDiscord&) = delete;
    FakeDiscord& operator=(const FakeDiscord&) = delete;

    // Waits (10 s at most) until that many frames or connections have come; gives what came.
    std::vector<PeerFrame> wait_for_frames(std::size_t count);
    int wait_for_connections(int count);

  private:
    void serve();
    void talk(int client, int number);

    PeerWays ways_;
    int listener_ = -1;
    int client_ = -1;  // the connection being served, under the lock
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable came_;
    std::vector<PeerFrame> frames_;
    int connections_ = 0;
};

}  // namespace zelk::test
