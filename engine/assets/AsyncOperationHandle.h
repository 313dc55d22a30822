#pragma once

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine
{

enum class AsyncOperationStatus
{
    None,
    Succeeded,
    Failed
};

class Addressables;

namespace detail
{
struct HeldAsset
{
    std::string address;
    std::type_index type;
};

struct OperationBase
{
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool done = false;
    bool released = false;
    std::string error;
    std::vector<HeldAsset> held;
    std::vector<std::function<void()>> completed;
    CompletionSource<void> completion;
    // Instances made by this operation; releasing it destroys them.
    std::function<void()> onRelease;

    virtual ~OperationBase() = default;
    virtual void ClearResult() = 0;
    void Finish(AsyncOperationStatus result, std::string message = {});
};

template <class R> struct OperationState final : OperationBase
{
    R result{};
    void ClearResult() override { result = R{}; }
};
} // namespace detail

// The record of one load or instantiation. Copies share the operation. It completes on a later frame; its
// completion handlers run then, or at once when bound to a finished operation. Main thread only.
template <class R> class AsyncOperationHandle
{
public:
    using State = detail::OperationState<R>;

    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // False for an empty handle and after release.
    bool IsValid() const { return state_ && !state_->released; }
    bool IsDone() const { return state_ && state_->done; }
    AsyncOperationStatus Status() const { return state_ ? state_->status : AsyncOperationStatus::None; }
    // The result of a succeeded operation; empty otherwise.
    const R& Result() const
    {
        static const R empty{};
        return state_ ? state_->result : empty;
    }
    // Why it failed, empty when it did not.
    const std::string& Error() const
    {
        static const std::string none;
        return state_ ? state_->error : none;
    }

    // Runs once the operation is done (at once when it already is). Not called after release.
    void OnCompleted(std::function<void(AsyncOperationHandle<R>)> handler) const
    {
        if (!state_)
            return;
        if (state_->done)
        {
            if (!state_->released)
                handler(*this);
            return;
        }
        std::weak_ptr<State> weak = state_;
        state_->completed.push_back([weak, handler = std::move(handler)] {
            if (auto state = weak.lock())
                handler(AsyncOperationHandle<R>(state));
        });
    }

    // Completes when the operation is done, with its result (empty on failure). It fails when the handle is
    // empty or released before the operation finished.
    engine::Task<R> Task() const { return Await(state_); }

    const std::shared_ptr<State>& StatePtr() const { return state_; }

private:
    static engine::Task<R> Await(std::shared_ptr<State> state)
    {
        if (!state)
            throw std::logic_error("Attempting to use an invalid operation handle");
        co_await state->completion.GetTask();
        co_return state->result;
    }

    std::shared_ptr<State> state_;
};

} // namespace engine
