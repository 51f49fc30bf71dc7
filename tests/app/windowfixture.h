#pragma once

// What every window test shares: the application as the program sets it up, on the offscreen
// platform unless the run names another; one watchdog for modal windows, which answers the
// expected ones and fails the test on any other instead of letting it wait for a person; and
// the message-box seam answered by the test.

#include "app/application.h"
#include "app/common/fonts.h"
#include "app/msgbox.h"
#include "wine.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

namespace radixel {

// The main of a window test: Russian texts and the font substitutes, as the program has them.
template <class Test> int RunWindowTest(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    RadixelApplication app(argc, argv);
    LoadRussianTranslation(app);
    RegisterFontSubstitutes();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The face that draws a form's text asked for in `windowsFamily`: that family where it is
// installed, otherwise the metric-compatible stand-in every Linux box has.
inline void VerifyFace(const QFont& font, const QString& windowsFamily) {
    const QString standIn = QStringLiteral("DejaVu Sans");
    const QString drawn = QFontInfo(font).family();
    if (QFontDatabase::hasFamily(windowsFamily)) {
        QCOMPARE(drawn, windowsFamily);
    } else if (QFontDatabase::hasFamily(standIn)) {
        QCOMPARE(drawn, standIn);
    }
}

// Looks for a modal window every few milliseconds while it lives. A window of the expected
// class is handed to its answer, which looks at it and should close it; any other modal
// window, and an expected one its answer leaves open, is closed here and fails the test.
class ModalWatchdog : public QObject {
public:
    using Answer = std::function<void(QWidget& window)>;

    ModalWatchdog() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::Check);
        timer_.start();
    }

    // Closes the window as Esc would.
    static void Close(QWidget& window) {
        if (auto* dialog = qobject_cast<QDialog*>(&window)) {
            dialog->reject();
        } else {
            window.close();
        }
    }

    void Expect(const char* className, Answer answer = Close) {
        expected_ = QString::fromLatin1(className);
        answer_ = std::move(answer);
    }

    QStringList faults;
    QStringList seen;
    QList<QWidget*> seenOwners;

private:
    void Check() {
        QWidget* modal = QApplication::activeModalWidget();
        // An answer may wait for events itself; it is not interrupted by its own window.
        if (modal == nullptr || answering_) {
            return;
        }
        const QString name = QString::fromLatin1(modal->metaObject()->className());
        const QString described = name + QStringLiteral(" \"") + modal->windowTitle() + u'"';
        if (expected_.isEmpty() || name != expected_) {
            Fault(QStringLiteral("unexpected ") + described);
            Close(*modal);
            return;
        }
        seen << name;
        seenOwners << modal->parentWidget();
        const QPointer<QWidget> window(modal);
        answering_ = true;
        answer_(*modal);
        answering_ = false;
        if (window && window->isVisible() && QApplication::activeModalWidget() == window) {
            Fault(described + QStringLiteral(" stayed open"));
            Close(*window);
        }
    }

    void Fault(const QString& fault) {
        faults << fault;
        QTest::qFail(qPrintable(fault), __FILE__, __LINE__);
    }

    QTimer timer_;
    QString expected_;
    Answer answer_;
    bool answering_ = false;
};

// One message box as the program asked for it through the seam.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner;
};

// Answers every message box of the program with OK, noting it, for as long as it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
        : previous_(SetMessageBoxHandler([this](const MessageBoxRequest& request) {
              boxes.push_back(
                  {request.title, request.text, request.icon, request.buttons, request.owner});
              return QMessageBox::Ok;
          })) {}
    ~MessageBoxRecorder() { SetMessageBoxHandler(std::move(previous_)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The real boxes from here on, for a test that looks at one through the watchdog.
    void ShowRealBoxes() { SetMessageBoxHandler({}); }

    std::vector<Box> boxes;

private:
    MessageBoxHandler previous_;
};

} // namespace radixel
