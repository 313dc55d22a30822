#pragma once

namespace QuillGames::Ads
{

// The ad package's view of the game's music: switched off while an advertisement plays.
class IAudioControlSystem
{
public:
    virtual ~IAudioControlSystem() = default;
    virtual void TurnMusicOn() = 0;
    virtual void TurnMusicOff() = 0;
    virtual bool IsMusicEnabled() = 0;
};

} // namespace QuillGames::Ads
