#pragma once

// What the window and the command line use to explain a conversion: the explanation itself
// (explanation.h, built on the exact expansion of period.h), its exact value and tooltip line in
// words (explaintext.h), and the worked solution laid out as the classroom writes it
// (sheetbuilder.h), written as text by sheettext.h.
#include "solution/explanation/explaintext.h"
#include "solution/explanation/explanation.h"
#include "solution/sheet/sheetbuilder.h"
#include "solution/sheet/sheettext.h"
