#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SystemClock.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Cretavale::App
{

// A scripted player for development builds: presses the screens' widgets by name through the event system, on
// a manual clock that moves with the frames, so a run of the game is the same every time. Tests of the built
// game drive whole sessions with it. One command a line ("#" starts a comment):
//
//   press PATH       tap the widget's centre once it shows and takes the tap (fails after 60 s of game time)
//   press-while PATH tap it again and again while it shows (a dialogue's next button), at most 50 times
//   press-if PATH    tap it when it shows within 2 s of game time, else go on
//   wait PATH        until it shows;  gone PATH: until it no longer does
//   dig N            up to N taps on the blocks over the dig's finds (the topmost cell of each in turn), fewer
//                    when every find is free
//   seconds S        S seconds of frames (1/60 s each, the clock moving with them)
//   advance S        the clock jumps S seconds (the phone put away), then one frame
//   close            the game is closed as the window's close button closes it
//   dump             logs the path of every widget that shows and takes taps (for writing scripts)
//
// PATH is "Root/Child/Widget", or "**/Child/Widget" for any object, in any loaded scene, whose path ends so.
// The log says "script: step N: LINE" as a step starts, "script: done N" when it has acted and
// "script: committed N" a second of frames later (the game's writes of the step have been queued and carried
// out by then), "script: clock EPOCH" with the clock's time in seconds, and "script: failed at N: WHY" when a
// step cannot be done, after which the game quits (exit code 6).
class PlayScript
{
public:
    static std::shared_ptr<engine::ManualSystemClock> MakeClock(int64_t epochSeconds);
    // False with a message on stderr when the file cannot be read or holds an unknown command.
    bool Load(const std::filesystem::path& file);
    // Runs the script's frames on `engine`; false when a step failed (or `stop` ended the run first).
    bool Run(engine::Engine& engine, engine::ManualSystemClock& clock, const std::atomic<bool>* stop);

private:
    struct Line
    {
        int number = 0;
        std::string text;
        std::string command;
        std::string argument;
    };
    std::vector<Line> lines_;
};

} // namespace Cretavale::App
