#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zelk/platform/render/backend.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render {
namespace {

// A stand-in for the OpenGL backend's threads: it takes requests until the channel closes, then
// ends as told.
GlBackendRun fake_gl_run(bool ends_in_panic, std::shared_ptr<std::atomic<int>> frames_seen) {
    auto [requests, receiver] = sync::channel<GlRequest>(gl::request_room);
    auto panicked = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([receiver = std::move(receiver), panicked, ends_in_panic, frames_seen]() mutable {
        while (receiver.receive()) ++*frames_seen;
        if (ends_in_panic) panicked->store(true);
    });
    std::vector<std::thread> threads;
    threads.push_back(std::move(thread));
    return GlBackendRun{std::make_unique<gl::GlBackend>(std::move(requests), std::move(threads), panicked), nullptr};
}

TEST(BackendStop, TheOpenGlThreadIsJoinedAndAPanicInItLogged) {
    struct Case {
        bool panics;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, {}},
        {true, {"render: the OpenGL backend's threads ended in a panic"}},
    };
    for (const Case& c : cases) {
        test::ProgramLog log;
        auto seen = std::make_shared<std::atomic<int>>(0);
        backend::install(fake_gl_run(c.panics, seen));
        ASSERT_TRUE(backend::is_gl());
        const std::uint64_t waits = backend::gl_waits().count.load();
        (void)backend::send_to_gl_thread(gles::request::Present{});
        EXPECT_EQ(backend::gl_waits().count.load(), waits + 1);
        backend::stop(backend::take());
        EXPECT_FALSE(backend::is_gl());
        EXPECT_EQ(*seen, 1);  // the thread has ended: it took the one frame and no more
        EXPECT_EQ(log.lines(), c.lines);
        (void)backend::send_to_gl_thread(gles::request::Present{});  // no backend: nothing is sent or counted
        EXPECT_EQ(backend::gl_waits().count.load(), waits + 1);
    }
}

}  // namespace
}  // namespace zelk::render
