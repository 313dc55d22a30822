#pragma once

#include "engine/core/ScreenCapture.h"

#include <string>

namespace QuillGames::QATools
{

// The picture as a PNG file's bytes (8-bit RGB); throws std::runtime_error when it cannot be encoded.
std::string EncodePng(const engine::ScreenImage& image);

} // namespace QuillGames::QATools
