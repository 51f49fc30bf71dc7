#pragma once

#include <QApplication>
#include <functional>
#include <vector>

namespace radixel {

// The application object. Its notify() is the one place where an error that leaves an event
// handler is reported, the role of the framework's default exception report. The window's
// handlers are run through Dispatch(): from the event being delivered, they run right after Qt
// has handled it, called from notify() itself, so that an exception reaches the report without
// crossing Qt's own frames (built without exception support, they would skip their clean-up)
// or a signal-slot call.
class RadixelApplication : public QApplication {
    Q_OBJECT

public:
    RadixelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs an event handler that may throw, at the event-dispatch boundary; outside event
    // delivery (or without this application object) at once, with the same report.
    static void Dispatch(std::function<void()> handler);

    // The default report: title AppTitle, error icon, OK; the message with its full stop.
    static void ShowException(const QString& message);

private:
    // Runs the handlers dispatched during the delivery at this depth.
    void RunDispatched(std::size_t from);
    static void RunReported(const std::function<void()>& handler);

    std::vector<std::function<void()>> dispatched_;
    int depth_ = 0;
};

// Qt's Russian texts (message-box buttons, context menus), so that they speak the window's
// language whatever the locale. False when the translation is not installed.
bool LoadRussianTranslation(QCoreApplication& app);

// Metric-compatible fonts for the window's Verdana and Tahoma where those are missing.
void RegisterFontSubstitutes();

} // namespace radixel
