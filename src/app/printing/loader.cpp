#include "app/printing/printing.h"

#ifndef RADIXEL_PRINTING_LINKED
#include "platform/programmodule.h"
#endif

// Linked in, the module's entry is there from the start (the Windows build, the tests); else
// it is looked up in the module once loaded.
#ifdef RADIXEL_PRINTING_LINKED
extern "C" const radixel::printing::Module* radixel_printing_module();
#else
extern "C" __attribute__((weak)) const radixel::printing::Module* radixel_printing_module();
#endif

namespace radixel::printing {

namespace {

using Entry = const Module* (*)();

const Module* Load() {
#ifdef RADIXEL_PRINTING_LINKED
    return radixel_printing_module();
#else
    if (radixel_printing_module != nullptr) {
        return radixel_printing_module();
    }
    const auto entry = reinterpret_cast<Entry>(
        platform::ProgramModuleEntry("radixel-printing", "radixel_printing_module"));
    return entry != nullptr ? entry() : nullptr;
#endif
}

} // namespace

const Module* Loaded() {
    static const Module* const module = Load();
    return module;
}

QString MissingMessage() {
    return QStringLiteral("Печать и сохранение в SVG недоступны: не найден модуль программы "
                          "radixel-printing. Переустановите программу.");
}

} // namespace radixel::printing
