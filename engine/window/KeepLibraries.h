#pragma once

namespace engine::window
{

// Before SDL quits a subsystem. Under the address sanitizer the leak check at exit finds what the program still
// holds by scanning the loaded libraries' globals; SDL unloads the system libraries it opened (X11 extensions,
// D-Bus, GL and sound drivers) when it quits, and memory those libraries still point at would then read as leaked
// although nothing was lost. In such a build every library loaded now stays loaded until the process ends; in
// other builds this does nothing.
void KeepLoadedLibrariesForTheLeakCheck();

// True in a build whose exit runs the address sanitizer's leak check.
bool LeakCheckedBuild();

} // namespace engine::window
