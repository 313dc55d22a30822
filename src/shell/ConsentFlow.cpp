/*
 * Returns an already completed task, so awaiting it holds nothing.
 */
#include "shell/ConsentFlow.h"

namespace Cretavale
{

engine::Task<void> CMPConsentFlowFinished()
{
    return engine::CompletedTask();
}

} // namespace Cretavale
