#pragma once

#include "engine/async/Task.h"

namespace Cretavale::DlcFetcher
{

// The content catalog the game reads when no other is set.
inline constexpr const char* DefaultContentCatalog = "gs://cretavale-content/dlc/catalog.json";

// Start row: the storage client on the run's content endpoint, the content service and the fetcher
// (DlcFetcherService). Without an endpoint the game stays offline with what it ships, and says so.
engine::Task<void> StartDlcFetcher();
// Start row: the digsite rules (DigsiteDlcFetcher, also as the expedition's IDigsiteDlcFetcher); the content the
// player's fossils need is downloaded behind a modal that cannot be cancelled, what unlocks up to the next level
// in the background (not awaited).
engine::Task<void> StartDigsiteDlc();

} // namespace Cretavale::DlcFetcher
