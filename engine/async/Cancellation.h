#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace engine
{

// Thrown by an await that was cancelled.
class OperationCanceled : public std::runtime_error
{
public:
    OperationCanceled() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceled(const std::string& message) : std::runtime_error(message) {}
};

// Ends the waits of a CompletionSource whose last copy went away unfinished: nobody is left to complete it.
class BrokenPromise : public OperationCanceled
{
public:
    BrokenPromise() : OperationCanceled("The task's completion source was destroyed before it completed.") {}
};

namespace detail
{
struct CancellationState
{
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    uint64_t lastId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;

    void Cancel();
    uint64_t Add(std::function<void()> callback);
    void Remove(uint64_t id);
};
} // namespace detail

// Unregisters its callback when it goes out of scope.
class [[nodiscard]] CancellationRegistration
{
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : state_(std::move(state)), id_(id)
    {
    }
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept
    {
        if (this != &other)
        {
            Dispose();
            state_ = std::move(other.state_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose()
    {
        if (id_ == 0)
            return;
        if (auto state = state_.lock())
            state->Remove(id_);
        id_ = 0;
    }

private:
    std::weak_ptr<detail::CancellationState> state_;
    uint64_t id_ = 0;
};

// A cheap, copyable view of a cancellation source. A default token never cancels. Thread-safe.
class CancellationToken
{
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled.load(std::memory_order_acquire); }
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const
    {
        if (IsCancellationRequested())
            throw OperationCanceled();
    }
    // Runs at once when the token is already cancelled; otherwise on the thread that cancels.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource
{
public:
    CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    void Cancel() { state_->Cancel(); }
    bool IsCancellationRequested() const { return state_->cancelled.load(std::memory_order_acquire); }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

} // namespace engine
