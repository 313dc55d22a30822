#pragma once

#include "engine/async/Task.h"

namespace QLNativeReview
{

// The platform's in-app review flow.
class INativeReviewObject
{
public:
    virtual ~INativeReviewObject() = default;
    // True when both steps (requesting the flow, then launching it) ended without error. While a flow runs,
    // every request shares it.
    virtual engine::Task<bool> RequestReview() = 0;
};

} // namespace QLNativeReview
