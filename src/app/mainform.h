#pragma once

#include "app/msgbox.h"
#include "engine/convertcommand.h"
#include "platform/restoremessage.h"
#include "solution/explanation/explanation.h"

#include <QWidget>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;

namespace radixel {
class TSolutionForm;
}

namespace Ui {
class TMainForm;
}

namespace radixel {

namespace platform {
class KeyboardLayout;
}

// The main window: four labelled fields, Convert and About. Its handlers apply the input rules
// as the user types and leaves the fields, and run the Convert command; each shows the
// rejection it gets back. The explanation of the result shown is kept for the result field's
// tooltip and the "Решение" window until a field changes.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(std::unique_ptr<platform::KeyboardLayout> keyboardLayout,
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    // A modal message box over the window, its title, icon and buttons chosen by the kind.
    void MsgBox(const QString& text, TMsgKind kind);

    // The running copy's answer to a second start: restore, lift above the others, activate,
    // with the tokens of the second start's launcher where the system needs one for the focus.
    void WMRestoreApp(const platform::ActivationTokens& tokens = {});

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    void FormCreate();
    void SetUpWindow();
    void SetUpFields();
    void CentreFrame();

    std::optional<Rejection> EditOldBaseExit(QObject* sender) const;
    std::optional<Rejection> EditNewBaseExit(QObject* sender) const;
    void EditNumEnter(QObject* sender);
    std::optional<Rejection> EditNumExit(QObject* sender) const;
    void BtnConvertClick(QObject* sender);
    void BtnAboutClick(QObject* sender);

    void KeepExplanation(const ConvertRequest& request, const Conversion& conversion);
    void ForgetExplanation();
    // F1 anywhere in the window and the button inside the result field, there while there is
    // a solution for the result shown.
    void SetUpSolutionAction();
    void AddSolutionEntry(QMenu& menu);
    // The "Решение" window for the last result; nothing before the first conversion.
    void ShowSolution();
    void ShowSheetOf(const Explanation& explanation);
    // The student's own answer typed into the result field, checked against the conversion of
    // the inputs: the verdict above the sheet, the wrong step marked on it. F2 and the button in
    // the field, there while the field holds a typed answer rather than a result.
    void SetUpCheckAction();
    void ShowInField(QAction* action, bool visible);
    void AddCheckEntry(QMenu& menu);
    bool HoldsTypedAnswer() const;
    void ResultEdited();
    void CheckTypedAnswer();
    TSolutionForm& SolutionWindow();
    void BringUp(TSolutionForm& form);

    // The exit check of a field the focus leaves. A check that reports cancels the click that
    // took the focus away: the mouse press that follows the focus change is dropped.
    void RunExit(QLineEdit* field, Qt::FocusReason reason);
    std::optional<Rejection> ExitCheck(QLineEdit* field) const; // none for the result field
    void EnterPressed(QObject* sender);

    // Shows a rule break and empties the field it names; true when there was one.
    bool Reject(const std::optional<Rejection>& rejection);
    QLineEdit* FieldEdit(Field field) const;

    std::unique_ptr<::Ui::TMainForm> ui_;
    std::unique_ptr<platform::KeyboardLayout> keyboardLayout_;
    // Set by an exit check that reported during a click's focus change: that click's press.
    bool dropNextPress_ = false;
    bool frameCentred_ = false;
    // Of the result shown, from the conversion that made it; empty once a field has changed.
    std::optional<Explanation> explanation_;
    // Made the first time it is asked for; a child of this window.
    TSolutionForm* solutionForm_ = nullptr;
    // A child of this window; on while there is an explanation.
    QAction* solutionAction_ = nullptr;
    // A child of this window; on while the result field holds an answer the user typed.
    QAction* checkAction_ = nullptr;
    // The result field's text is the user's, not the Convert command's.
    bool answerTyped_ = false;
};

} // namespace radixel
