#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testsupport
{

// A cpp-httplib server on 127.0.0.1 and a free port, for tests only. Add routes through Server() before
// Start(); handlers run on the server's threads.
class LoopbackServer
{
public:
    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Server() { return server_; }

    // Binds and starts listening; returns false when the server did not come up within a few seconds.
    bool Start();
    void Stop();

    int Port() const { return port_; }
    std::string Url(std::string_view path = "/") const;

    // For slow handlers: waits up to `limit`, or less when the server stops. True when the time ran out.
    bool Hold(std::chrono::milliseconds limit);

    // An address on 127.0.0.1 where nothing listens (a port bound and released again).
    static std::string RefusedUrl(std::string_view path = "/");

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

} // namespace testsupport
