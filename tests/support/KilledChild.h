#pragma once

// For the kill tests: a forked child that does some work until it is killed with SIGKILL.

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support
{

// How the child went: whether it reported its start, and whether the kill (not its own end) stopped it.
struct KilledChild
{
    bool started = false;
    bool killed = false;
};

// Forks; the child runs work(fd), which writes one byte to fd once it has started and never returns. The parent
// waits for that byte, lets the child run `after` more, kills it with SIGKILL and reaps it. A failed pipe or fork
// reports a child that never started.
template <class Work> KilledChild ForkAndKill(Work&& work, std::chrono::microseconds after)
{
    KilledChild result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0)
    {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0); // work never returns; should it, the parent sees an end that was not the kill
    }
    ::close(fds[1]);
    char ready = 0;
    result.started = ::read(fds[0], &ready, 1) == 1;
    ::close(fds[0]);
    std::this_thread::sleep_for(after);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status);
    return result;
}

} // namespace testing_support
