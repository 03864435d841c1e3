// windows.h as the game's Windows code includes it: wide-character functions, no
// min/max macros, and no DrawText macro, which would rename Platform::DrawText.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif

#include <windows.h>

#undef DrawText
