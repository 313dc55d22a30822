/* Preloaded into the game by the app tests under the address sanitizer, nowhere else. The leak check at exit
   finds what the program still holds by scanning the globals of the loaded libraries; SDL unloads the system
   libraries it opened (X11 extensions, D-Bus, GL drivers) in SDL_Quit, and memory those libraries still point
   at then reads as leaked although nothing was lost. With dlclose doing nothing they stay loaded until exit,
   so the check sees them, and every leak it reports is one of ours. */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
