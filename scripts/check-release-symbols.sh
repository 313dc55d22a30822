#!/usr/bin/env bash
# Fails when a binary carries any part of the QA tools: the panel and its hooks, the bug report and its tracker
# client, the database tools and the debug switches exist only in development builds (CRETAVALE_DEV_BUILD).
# Usage: scripts/check-release-symbols.sh build/release/app/cretavale
set -euo pipefail

binary="${1:?usage: $0 <binary>}"
if [ ! -f "$binary" ]; then
    echo "check-release-symbols: no such file: $binary" >&2
    exit 2
fi

# Demangled names of everything the QA tools define, and the switches kept beside the features.
pattern='QATools|QAPanel|QAToolsPanel|ClickUp|CustomNetworking|DebugController|DebugConsoleQATools|DatabaseQATools|DatabaseTools|LogConsole|TripleTouchDisable|DraggableButton|DebugComponent|onlySuperbFossils|digsiteFullOfFossils|forceAmberAppearanceOnDigsites|forceCollectionItemAppearanceOnDigsites|quickLabTimer|skipVideoAd|debugForceAmberAppearance'

symbols="$(nm -C "$binary" 2>/dev/null || true)"
if [ -z "$symbols" ]; then
    echo "check-release-symbols: $binary has no symbol table to check" >&2
    exit 2
fi
found="$(grep -E "$pattern" <<<"$symbols" || true)"
if [ -n "$found" ]; then
    echo "check-release-symbols: $binary carries QA symbols:" >&2
    head -n 20 <<<"$found" | cut -c1-200 >&2
    echo "check-release-symbols: $(wc -l <<<"$found") in all" >&2
    exit 1
fi
echo "check-release-symbols: $binary has no QA symbol"
