#pragma once

#include <QApplication>

namespace radixel {

// The application object. The window's handlers report every rejection themselves, as values;
// notify() is only the last resort for a fault of the program's own (an exception nothing
// expected), which it shows in the default error report instead of ending the program.
class RadixelApplication : public QApplication {
    Q_OBJECT

public:
    RadixelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Qt's Russian texts (message-box buttons, context menus), so that they speak the window's
// language whatever the locale. False when the translation is not installed.
bool LoadRussianTranslation(QCoreApplication& app);

} // namespace radixel
