#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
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
// Headless a tap goes straight into the engine's event system. Played in the window (UseMouse), every tap, on a
// widget or a dig's block, is the player's mouse instead: moved to the point, pressed, a frame, released, a
// frame, each queued in the window's own queue, so the click takes the window's way (window pixels, the
// letterbox, the UI's screen, the event system) and lands on whatever the player would click there. A point
// outside the game's picture cannot be clicked, and a widget under another one gets no click.
//
// PATH is "Root/Child/Widget", or "**/Child/Widget" for any object, in any loaded scene, whose path ends so.
// The log says "script: step N: LINE" as a step starts, "script: done N" when it has acted and
// "script: committed N" a second of frames later (the game's writes of the step have been queued and carried
// out by then), "script: clock EPOCH" with the clock's time in seconds, and "script: failed at N: WHY" when a
// step cannot be done, after which the game quits (exit code 6).
class PlayScript
{
public:
    // The window's mouse, for a script played in the window.
    class Mouse
    {
    public:
        enum class Action
        {
            Move,
            Press,
            Release,
        };
        virtual ~Mouse() = default;
        // Queues what the mouse does at a point of the UI's screen (pixels, origin lower-left); the next frame's
        // input phase takes it. False where no mouse could click (outside the game's picture).
        virtual bool Queue(Action action, engine::Vector2 at) = 0;
        // Queues a press of the window's close button.
        virtual void QueueClose() = 0;
    };
    // Every tap of the run made with `mouse` (which outlives the run); null: straight into the event system.
    void UseMouse(Mouse* mouse) { mouse_ = mouse; }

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
    Mouse* mouse_ = nullptr;
};

} // namespace Cretavale::App
