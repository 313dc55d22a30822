/*
 * Makes engine wait instructions awaitable as tasks. Built-in instructions run as a routine on a
 * temporary scene object, while custom ones are polled through ConditionalAwaiter.
 */
#include "framework/async-tools/YieldInstructionAwaiterComponent.h"

#include "engine/core/GameObject.h"
#include "framework/async-tools/ConditionalAwaiter.h"

namespace QuillGames::AsyncTools
{

engine::Task<void> YieldInstructionAwaiterComponent::RunRoutine(engine::YieldInstruction instruction)
{
    engine::CompletionSource<void> source;
    auto* object = engine::GameObject::Create("YieldInstructionAwaiterObject");
    auto* component = object->AddComponent<YieldInstructionAwaiterComponent>();
    component->Execute(instruction, source);
    return source.GetTask();
}

void YieldInstructionAwaiterComponent::Execute(engine::YieldInstruction instruction,
                                               engine::CompletionSource<void> source)
{
    // Registered before the routine starts, so OnDestroy can cancel the wait at any point of it.
    // Use one Execute per component: the first wait to finish destroys the object, which cancels
    // the others.
    pending_.push_back(source);
    StartRoutine(Wait(instruction, source));
}

engine::Routine YieldInstructionAwaiterComponent::Wait(engine::YieldInstruction instruction,
                                                       engine::CompletionSource<void> source)
{
    co_await engine::WaitFor(instruction);
    // The result must be set before Destroy, or OnDestroy could cancel a wait that had finished.
    source.TrySetResult();
    engine::GameObject::Destroy(&gameObject());
}

void YieldInstructionAwaiterComponent::OnDestroy()
{
    // A source that already has its result ignores this, so a normal end stays a success.
    for (auto& source : pending_)
        source.TrySetCanceled();
    pending_.clear();
}

engine::Task<void> YieldInstructionExtension::GetAwaiter(engine::YieldInstruction instruction)
{
    return YieldInstructionAwaiterComponent::RunRoutine(instruction);
}

engine::Task<void> YieldInstructionExtension::GetAwaiter(engine::CustomYieldInstruction* instruction)
{
    // An instruction that doesn't ask to wait yields a completed task right away.
    ConditionalAwaiter awaiter([instruction] { return !instruction->keepWaiting(); }, 100);
    return awaiter.AsTask();
}

} // namespace QuillGames::AsyncTools
