#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Bundles
{

// The start's bundles: a no-ads grant that missed the session record is set again, then the factory, the bundle
// service (registered as IBundleService and BundleService) and the picker over {STARTER: 0} (IBundlePicker).
engine::Task<void> StartBundles();

} // namespace Cretavale::Bundles
