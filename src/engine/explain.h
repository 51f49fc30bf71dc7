#pragma once

// What the window and the command line use to explain a conversion: the explanation itself
// (explanation.h, built on the exact expansion of period.h), its exact value and tooltip line in
// words (explaintext.h), and the worked solution laid out as the classroom writes it
// (sheetbuilder.h), written as text by sheettext.h.
#include "engine/explaintext.h"
#include "engine/explanation.h"
#include "engine/sheetbuilder.h"
#include "engine/sheettext.h"
