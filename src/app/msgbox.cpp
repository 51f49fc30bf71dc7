/*
 * Builds message box requests and sends them through one replaceable handler. ShowMessage and
 * ShowErrorReport fill a request and pass it to ShowMessageBox, which calls the installed handler
 * or, when there is none, runs a modal QMessageBox. MessageBoxForKind only fills in a request and
 * leaves showing it to the caller.
 */
#include "app/msgbox.h"

#include "app/common/appconstants.h"
#include "engine/converterror.h"

#include <QApplication>
#include <utility>

namespace radixel {

namespace {

// A function-local static is built on first use, so installing a handler does not depend on the
// order of static initialisation.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::StandardButton ExecMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.owner);
    // Error texts quote what the user typed; never read that as markup.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request) {
    // An empty std::function tests false, which is how an empty handler brings back the default
    // box.
    if (const MessageBoxHandler& handler = Handler()) {
        return handler(request);
    }
    return ExecMessageBox(request);
}

// Sets the title, icon and buttons only; owner and text keep what the caller put there.
bool MessageBoxForKind(TMsgKind kind, MessageBoxRequest& request) {
    switch (kind) {
    case TMsgKind::mkError:
        request.title = QStringLiteral("Ошибка");
        request.icon = QMessageBox::Critical;
        request.buttons = QMessageBox::Ok;
        return true;
    case TMsgKind::mkQuestion:
        request.title = QStringLiteral("Вопрос");
        request.icon = QMessageBox::Question;
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        return true;
    case TMsgKind::mkWarning:
        request.title = QStringLiteral("Внимание");
        request.icon = QMessageBox::Warning;
        request.buttons = QMessageBox::Ok;
        return true;
    case TMsgKind::mkInformation:
        request.title = QStringLiteral("Информация");
        request.icon = QMessageBox::Information;
        request.buttons = QMessageBox::Ok;
        return true;
    }
    // Reached by a value outside the enumerators, such as 0 cast to TMsgKind; the request is then
    // unchanged.
    return false;
}

void ShowMessage(const QString& text) {
    ShowMessageBox(
        {nullptr, AppTitle.toString(), ShownText(text), QMessageBox::NoIcon, QMessageBox::Ok});
}

void ShowErrorReport(const QString& message) {
    const QString report = QString::fromStdU16String(ReportText(message.toStdU16String()));
    ShowMessageBox({QApplication::activeWindow(), AppTitle.toString(), ShownText(report),
                    QMessageBox::Critical, QMessageBox::Ok});
}

QString ShownText(const QString& text) {
    return QString::fromStdU16String(WithNewlines(text.toStdU16String()));
}

} // namespace radixel
