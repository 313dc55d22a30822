#pragma once

#include <chrono>
#include <condition_variable>
#include <httplib.h>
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

// A port on 127.0.0.1 that takes connections and never answers: nothing accepts them, so a request there waits
// for its own time-out, with no server thread held meanwhile (a deterministic slow server).
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Listening() const { return port_ > 0; }
    std::string Url(std::string_view path = "/") const;

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace testsupport
