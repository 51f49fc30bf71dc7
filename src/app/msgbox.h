#pragma once

#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>

namespace radixel {

// The kind argument of MsgBox.
enum class TMsgKind : std::uint8_t {
    mkError = 1,
    mkQuestion = 2,
    mkWarning = 3,
    mkInformation = 4,
};

// One message box as the program asks for it. The text is as shown: line breaks, not carriage
// returns.
struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Every message box of the program goes through here. Tests put a handler in place that
// answers instead of a person; the default one shows a modal QMessageBox.
using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Installs a handler and gives back the one it replaces; an empty one restores the default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request);

// The request MsgBox makes for a kind, or false for a kind that shows nothing.
bool MessageBoxForKind(TMsgKind kind, MessageBoxRequest& request);

// A plain box with the application title and an OK button, as ShowMessage gives it.
void ShowMessage(const QString& text);

// The application's default error report: the application title, the error icon, OK, and the
// message with its full stop (ReportText). Owned by the active window.
void ShowErrorReport(const QString& message);

// The carriage returns of the program's texts are line breaks on screen.
QString ShownText(const QString& text);

} // namespace radixel
