#pragma once

#include <QApplication>

namespace radixel {

// The application object. Its notify() is the one place where an error that leaves an event
// handler is reported, the role of the framework's default exception report. The handlers run
// from event handlers only (never from slots), so an exception crosses no signal-slot call on
// its way here.
class RadixelApplication : public QApplication {
    Q_OBJECT

public:
    RadixelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The default report: title AppTitle, error icon, OK; the message with its full stop.
    static void ShowException(const QString& message);
};

// Qt's Russian texts (message-box buttons, context menus), so that they speak the window's
// language whatever the locale. False when the translation is not installed.
bool LoadRussianTranslation(QCoreApplication& app);

// Metric-compatible fonts for the window's Verdana and Tahoma where those are missing.
void RegisterFontSubstitutes();

} // namespace radixel
