#pragma once

// SceneSingleton lives beside Singleton; this header is where code looks for it.
#include "framework/Singleton.h"
