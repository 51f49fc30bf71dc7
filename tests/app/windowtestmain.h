#pragma once

#include "app/application.h"

#include <QByteArray>
#include <QTest>

namespace radixel {

// The main of a window test: the application set up as the program sets it up (Russian
// texts, the font substitutes), offscreen unless a platform is given.
template <class Test> int RunWindowTest(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    RadixelApplication app(argc, argv);
    LoadRussianTranslation(app);
    RegisterFontSubstitutes();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace radixel
