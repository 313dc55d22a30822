/*
 * Runs an HTTP server on a background thread and builds addresses for peers that answer, refuse or
 * stay silent. Start() binds on the caller's thread, so port_ is known before the listening thread
 * exists. Stop() first releases handlers waiting in Hold(), then stops the server and joins its
 * thread. They share stopping_ under mutex_; nothing clears it again, so after Stop() a Hold()
 * returns false at once.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport
{

LoopbackServer::~LoopbackServer()
{
    Stop();
}

bool LoopbackServer::Start()
{
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Up to 500 waits of 10 ms, about five seconds, for the new thread to reach its listening
    // state.
    for (int i = 0; i < 500 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return server_.is_running();
}

void LoopbackServer::Stop()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a Hold() between testing the flag and going to sleep cannot miss
        // the wake-up.
        stopping_ = true;
    }
    // Comes before the join: a handler still in Hold() would keep a server thread busy until its
    // limit.
    wake_.notify_all();
    // Not joinable when binding failed or an earlier Stop() has joined, so the destructor may call
    // this again.
    if (thread_.joinable())
    {
        server_.stop();
        thread_.join();
    }
}

std::string LoopbackServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

bool LoopbackServer::Hold(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    // wait_for() returns the predicate's last value, so the negation gives true only when the
    // limit passed without a stop.
    return !wake_.wait_for(lock, limit, [this] { return stopping_; });
}

std::string LoopbackServer::RefusedUrl(std::string_view path)
{
    // Bound without listening, then closed: a connection there is refused at once.
    int port = 0;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0)
    {
        // The zeroed sin_port asks the kernel for a free port; getsockname() then reads back which
        // one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
    }
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

SilentServer::SilentServer()
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Once listen() succeeds, the kernel completes handshakes into the backlog without accept().
    // If a step fails, port_ stays 0 and Listening() is false.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string SilentServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

} // namespace testsupport
