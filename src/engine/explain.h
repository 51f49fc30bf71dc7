#pragma once

// What the window and the command line use to explain a conversion: the explanation itself
// (explanation.h, built on the exact expansion of period.h) and its Russian words
// (explaintext.h).
#include "engine/explaintext.h"
#include "engine/explanation.h"
