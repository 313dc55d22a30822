#pragma once

#include "engine/async/Task.h"
#include "engine/async/YieldInstruction.h"
#include "engine/core/Behaviour.h"

namespace QuillGames::AsyncTools
{

// Hosts one wait on its own scene object, then removes that object. If the object goes first (a scene
// unload), the wait ends as cancelled rather than never.
class YieldInstructionAwaiterComponent : public engine::Behaviour
{
public:
    static engine::Task<void> RunRoutine(engine::YieldInstruction instruction);
    void Execute(engine::YieldInstruction instruction, engine::CompletionSource<void> source);

protected:
    void OnDestroy() override;

private:
    engine::Routine Wait(engine::YieldInstruction instruction, engine::CompletionSource<void> source);
    std::vector<engine::CompletionSource<void>> pending_;
};

// Awaiters for engine operations and wait instructions.
struct ExtensionMethods
{
    // Completes when the operation reports completion; read its own result from the operation.
    template <class Operation> static engine::Task<void> GetAwaiter(Operation* asyncOp)
    {
        engine::CompletionSource<void> source;
        asyncOp->OnCompleted([source](auto&) mutable { source.TrySetResult(); });
        return source.GetTask();
    }
};

struct YieldInstructionExtension
{
    static engine::Task<void> GetAwaiter(engine::YieldInstruction instruction);
    // Polled every 100 ms until it stops asking to wait; the instruction must outlive the wait.
    static engine::Task<void> GetAwaiter(engine::CustomYieldInstruction* instruction);
};

} // namespace QuillGames::AsyncTools
