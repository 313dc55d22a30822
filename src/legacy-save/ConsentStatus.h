#pragma once

#include <cstdint>

namespace QuillGames
{

// The privacy answer of the legacy consent flow; stored by number in "Player.data".
enum class ConsentStatus : int32_t
{
    NotAnswered = 0,
    Agreed = 1,
    Refused = 2,
};

} // namespace QuillGames
