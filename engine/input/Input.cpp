/*
 * Records key, button, wheel and text input and answers polls about the current frame. Writers
 * stamp each change with the frame it counts for, and readers compare that stamp with the engine's
 * frame count. Nothing has to be cleared at the end of a frame, as an old stamp simply stops
 * matching. The pointer position carries no stamp and changes at once.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <array>

namespace engine
{
namespace
{
// Sizes the key array; a KeyCode added after D must be named here, or Key() rejects it.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::D) + 1; // the last key

struct KeyState
{
    bool held = false;
    // Frame counts start at 0, so -1 means it has not happened yet.
    int64_t downFrame = -1;
    int64_t upFrame = -1;
};

// The engine's keys, buttons, pointer and typed text.
struct State
{
    std::array<KeyState, kKeys> keys{};
    std::array<KeyState, 3> buttons{};
    Vector2 mouse;
    Vector2 scroll;
    int64_t scrollFrame = -1;
    std::string typed;
    int64_t typedFrame = -1;
    Event<> back;
};

State& Current() { return Part<State>(); }

// The frame a key change counts for.
int64_t TargetFrame()
{
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return 0;
    int64_t frame = engine->TimeData().frameCount;
    // With frameCount at 7, a press inside the frame is stamped 7; one made between frames is
    // stamped 8, so the next frame sees it.
    return engine->InFrame() ? frame : frame + 1;
}

int64_t CurrentFrame()
{
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->TimeData().frameCount : 0;
}

KeyState* Key(State& state, KeyCode key)
{
    size_t index = static_cast<size_t>(key);
    // None and values past the array give null, which callers read as "not pressed" or ignore.
    return index < kKeys && key != KeyCode::None ? &state.keys[index] : nullptr;
}
} // namespace

bool Input::GetKeyDown(KeyCode key)
{
    auto* k = Key(Current(), key);
    return k && k->downFrame == CurrentFrame();
}

bool Input::GetKey(KeyCode key)
{
    auto* k = Key(Current(), key);
    // A key pressed and released before the frame polls is no longer held, yet the stamp still
    // shows it for that one frame.
    return k && (k->held || k->downFrame == CurrentFrame());
}

bool Input::GetKeyUp(KeyCode key)
{
    auto* k = Key(Current(), key);
    return k && k->upFrame == CurrentFrame();
}

void Input::PressKey(KeyCode key)
{
    auto& state = Current();
    auto* k = Key(state, key);
    // Repeated presses while held are ignored, so auto-repeat does not produce fresh downs.
    if (!k || k->held)
        return;
    k->held = true;
    k->downFrame = TargetFrame();
    // Raised at once, even between frames, after the key state is already updated.
    if (key == KeyCode::Escape)
        state.back.Invoke();
}

void Input::ReleaseKey(KeyCode key)
{
    auto* k = Key(Current(), key);
    if (!k || !k->held)
        return;
    k->held = false;
    k->upFrame = TargetFrame();
}

namespace
{
KeyState* Button(State& state, int button)
{
    return button >= 0 && button < 3 ? &state.buttons[static_cast<size_t>(button)] : nullptr;
}
} // namespace

bool Input::GetMouseButtonDown(int button)
{
    auto* b = Button(Current(), button);
    return b && b->downFrame == CurrentFrame();
}

bool Input::GetMouseButton(int button)
{
    auto* b = Button(Current(), button);
    return b && (b->held || b->downFrame == CurrentFrame());
}

bool Input::GetMouseButtonUp(int button)
{
    auto* b = Button(Current(), button);
    return b && b->upFrame == CurrentFrame();
}

Vector2 Input::mousePosition() { return Current().mouse; }

void Input::PressMouseButton(int button)
{
    auto* b = Button(Current(), button);
    if (!b || b->held)
        return;
    b->held = true;
    b->downFrame = TargetFrame();
}

void Input::ReleaseMouseButton(int button)
{
    auto* b = Button(Current(), button);
    if (!b || !b->held)
        return;
    b->held = false;
    b->upFrame = TargetFrame();
}

void Input::SetMousePosition(Vector2 position) { Current().mouse = position; }

Vector2 Input::mouseScrollDelta()
{
    auto& state = Current();
    return state.scrollFrame == CurrentFrame() ? state.scroll : Vector2{};
}

void Input::AddMouseScroll(Vector2 delta)
{
    auto& state = Current();
    const int64_t frame = TargetFrame();
    // The first notch of a new frame drops the old sum; later ones in that frame add up.
    if (state.scrollFrame != frame)
    {
        state.scroll = {};
        state.scrollFrame = frame;
    }
    state.scroll = state.scroll + delta;
}

std::string Input::inputString()
{
    auto& state = Current();
    return state.typedFrame == CurrentFrame() ? state.typed : std::string();
}

void Input::AddInputString(std::string_view text)
{
    auto& state = Current();
    const int64_t frame = TargetFrame();
    if (state.typedFrame != frame)
    {
        state.typed.clear();
        state.typedFrame = frame;
    }
    state.typed += text;
}

Event<>& Input::backPressed() { return Current().back; }

} // namespace engine
