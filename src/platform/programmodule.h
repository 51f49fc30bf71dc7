#pragma once

#include <QtGlobal>

// The program's own modules: shared libraries it loads the first time it needs them, so that a
// start loads only the libraries its first window uses. A module lies in lib/radixel/modules
// beside the programs' folder when installed, beside the program in the build tree.
namespace radixel::platform {

// The function `entry` of the module whose file is lib<name>.so, the module loaded the first
// time; nullptr when the module or its entry is missing.
QFunctionPointer ProgramModuleEntry(const char* name, const char* entry);

} // namespace radixel::platform
