#include "app/mainform.h"

#include "app/about/aboutform.h"
#include "app/common/appconstants.h"
#include "app/common/enterkey.h"
#include "app/common/fixedcolours.h"
#include "app/common/fonts.h"
#include "app/common/framewait.h"
#include "app/emptiedfield.h"
#include "app/fieldfilter.h"
#include "app/solution/solutionform.h"
#include "app/solution/solutionsheet.h"
#include "engine/decimal.h"
#include "engine/inputrules.h"
#include "platform/keyboardlayout.h"
#include "platform/restoremessage.h"
#include "platform/windowactivation.h"
#include "solution/check/answercheck.h"
#include "solution/explanation/explaintext.h"
#include "ui_mainform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace radixel {

namespace {

constexpr int kSubstituteStretch = 94;

QFont ControlFont() {
    QFont font = PixelFont(Face::Control, kControlFontPixels);
    // The stand-in (DejaVu Sans) runs about 6 % wider than Verdana at this size; narrowed, the
    // captions break and fit as the form lays them out.
    if (IsStandIn(Face::Control)) {
        font.setStretch(kSubstituteStretch);
    }
    return font;
}

Text FieldText(const QLineEdit* field) {
    return field->text().toStdU16String();
}

char16_t DecimalSeparator() {
    return DecimalSeparatorOf(QLocale::system().decimalPoint().toStdU16String());
}

// The focus moves within the window, rather than the window losing activation to another
// program or to one of its own message boxes, or to a context menu.
bool MovesWithinWindow(const QEvent& event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A plain widget is announced as a nameless panel ("filler"); these are the application's
// windows, named by their titles.
QAccessibleInterface* MainFormAccessible(const QString& className, QObject* object) {
    if (className == QLatin1StringView(TMainForm::staticMetaObject.className()) ||
        className == QLatin1StringView(TSolutionForm::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

// The result field's entry for the solution, and what it and the field's tooltip say while
// there is none for the result shown.
const QString kSolutionEntry = QStringLiteral("Показать решение…");
const QString kSolutionEntryLater = QStringLiteral("Показать решение… (появится после перевода)");
const QString kSolutionLater = QStringLiteral("Решение появится после перевода");
// How the result's tooltip and the button in the field name the key.
const QString kSolutionKeyHint = QStringLiteral("F1 — показать решение");
const QString kSolutionButtonTip = QStringLiteral("Показать решение (F1)");

// The result field's entry and button for checking an answer typed into it, and its key.
const QString kCheckEntry = QStringLiteral("Проверить ответ");
const QString kCheckEntryLater = QStringLiteral("Проверить ответ (введите в поле свой ответ)");
const QString kCheckButtonTip = QStringLiteral("Проверить ответ (F2)");
constexpr Qt::Key kCheckKey = Qt::Key_F2;

// A double-click selects the whole number: the field's words end at the comma.
bool SelectsWholeNumber(QObject* watched, const QEvent& event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr || event.type() != QEvent::MouseButtonDblClick ||
        static_cast<const QMouseEvent&>(event).button() != Qt::LeftButton) {
        return false;
    }
    field->selectAll();
    return true;
}

} // namespace

TMainForm::TMainForm(std::unique_ptr<platform::KeyboardLayout> keyboardLayout, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<::Ui::TMainForm>()),
      keyboardLayout_(std::move(keyboardLayout)) {
    // Qt owns the interfaces the factory makes; installed once for every window.
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(&MainFormAccessible), true);
    // The controls are made in their own font, the window's and, for the moment, the
    // application's default: a field lays its first text out in the default font as it is made,
    // and in the desktop's it would load that font's faces for nothing.
    const QFont controlFont = ControlFont();
    setFont(controlFont);
    {
        const ScopedDefaultFont controlsFont(controlFont);
        ui_->setupUi(this);
    }
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
    setWindowTitle(AppTitle.toString());
    SetUpWindow();
    SetUpFields();
    ui_->BtnConvert->setFocus();
}

void TMainForm::SetUpWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    // The labels draw on the white, so their text is fixed too; fields and buttons follow the
    // colour scheme.
    FixSurfaceColour(*this, Surface::Window, Qt::white);

    // The controls keep their font whatever the window's; set first, they lay nothing out again
    // when the window's own font follows.
    const QFont controlFont = ControlFont();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        control->setFont(controlFont);
    }
    setFont(PixelFont(Face::Form, kFormFontPixels));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    }
}

// The window opens centred as a whole, frame included; the frame is known only once the window
// manager has framed the window, so the first placement centres the client area and this
// corrects it.
void TMainForm::CentreFrame() {
    if (const QScreen* shownOn = screen()) {
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(),
                                 shownOn->geometry())
                 .topLeft());
    }
}

void TMainForm::SetUpFields() {
    // The key filters, children of their fields: both base fields admit BaseKeys, the number
    // and the result field NumberKeys.
    new FieldFilter(ui_->EditOldBase, BaseKeys());
    new FieldFilter(ui_->EditNewBase, BaseKeys());
    new FieldFilter(ui_->EditNum, NumberKeys(), FieldFilter::KeyPositions::Read);
    auto* resultFilter =
        new FieldFilter(ui_->EditResult, NumberKeys(), FieldFilter::KeyPositions::Read);
    resultFilter->SetMenuExtension([this](QMenu& menu) {
        AddSolutionEntry(menu);
        AddCheckEntry(menu);
    });

    for (QLineEdit* field : {ui_->EditOldBase, ui_->EditNewBase, ui_->EditNum}) {
        field->installEventFilter(this);
        // Whatever changes an input, the result shown no longer comes from it.
        connect(field, &QLineEdit::textChanged, this, &TMainForm::ForgetExplanation);
    }
    // The result field is set by each conversion; only the user's edits make it another number.
    connect(ui_->EditResult, &QLineEdit::textEdited, this, &TMainForm::ResultEdited);
    ui_->EditResult->setToolTip(kSolutionLater);
    // Installed after its filter, so it sees Enter first.
    ui_->EditResult->installEventFilter(this);
    SetUpSolutionAction();
    SetUpCheckAction();
    // The buttons for the press that a failed exit check cancels, and for Enter.
    ui_->BtnConvert->installEventFilter(this);
    ui_->BtnAbout->installEventFilter(this);
    connect(ui_->BtnConvert, &QPushButton::clicked, this,
            [this] { BtnConvertClick(ui_->BtnConvert); });
    connect(ui_->BtnAbout, &QPushButton::clicked, this, [this] { BtnAboutClick(ui_->BtnAbout); });
}

void TMainForm::SetUpSolutionAction() {
    solutionAction_ = new QAction(kSolutionEntry, this);
    solutionAction_->setToolTip(kSolutionButtonTip);
    solutionAction_->setShortcut(QKeySequence(Qt::Key_F1));
    solutionAction_->setShortcutContext(Qt::WindowShortcut);
    // The window's own action answers F1 in every field and button; the field shows it.
    addAction(solutionAction_);
    ui_->EditResult->addAction(solutionAction_, QLineEdit::TrailingPosition);
    solutionAction_->setVisible(false);
    connect(solutionAction_, &QAction::triggered, this, &TMainForm::ShowSolution);
}

// The field's one button stands for what its text is: the solution of a result, the check of
// a typed answer; the two are never there at once.
void TMainForm::SetUpCheckAction() {
    checkAction_ = new QAction(kCheckEntry, this);
    checkAction_->setToolTip(kCheckButtonTip);
    checkAction_->setShortcut(QKeySequence(kCheckKey));
    checkAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(checkAction_);
    ui_->EditResult->addAction(checkAction_, QLineEdit::TrailingPosition);
    checkAction_->setVisible(false);
    connect(checkAction_, &QAction::triggered, this, &TMainForm::CheckTypedAnswer);
}

bool TMainForm::HoldsTypedAnswer() const {
    return answerTyped_ && !ui_->EditResult->text().isEmpty();
}

void TMainForm::ResultEdited() {
    answerTyped_ = true;
    ForgetExplanation();
    ShowInField(checkAction_, HoldsTypedAnswer());
}

// Neither of the field's buttons shows at start, and looking an icon up in the theme is a
// noticeable part of start-up: each takes its icon when it is first shown.
void TMainForm::ShowInField(QAction* action, bool visible) {
    if (visible && action->icon().isNull()) {
        action->setIcon(style()->standardIcon(action == solutionAction_
                                                  ? QStyle::SP_FileDialogContentsView
                                                  : QStyle::SP_DialogApplyButton));
    }
    action->setVisible(visible);
}

void TMainForm::AddCheckEntry(QMenu& menu) {
    QAction* check = menu.addAction(HoldsTypedAnswer() ? kCheckEntry : kCheckEntryLater);
    check->setShortcut(QKeySequence(kCheckKey));
    check->setShortcutVisibleInContextMenu(true);
    check->setEnabled(HoldsTypedAnswer());
    connect(check, &QAction::triggered, this, &TMainForm::CheckTypedAnswer);
}

// The inputs are converted as Convert would, and a rejection is shown as Convert shows it; the
// answer stays in the field.
void TMainForm::CheckTypedAnswer() {
    if (!HoldsTypedAnswer()) {
        return;
    }
    const Text oldBase = FieldText(ui_->EditOldBase);
    const Text newBase = FieldText(ui_->EditNewBase);
    const Text number = FieldText(ui_->EditNum);
    const Text answer = FieldText(ui_->EditResult);
    const ConvertRequest request{oldBase, newBase, number, DecimalSeparator()};
    const auto checked = CheckAnswer(request, answer);
    if (const auto* rejection = std::get_if<Rejection>(&checked)) {
        Reject(*rejection);
        return;
    }
    const CheckedAnswer& done = std::get<CheckedAnswer>(checked);
    if (done.verdict.kind == VerdictKind::Empty) {
        return;
    }
    QStringList lines;
    for (const Text& line : done.verdict.lines) {
        lines.push_back(QString::fromStdU16String(line));
    }
    const QString verdict = lines.join(u'\n');
    TSolutionForm& form = SolutionWindow();
    SolutionSheet solution = SolutionSheetOf(done.explanation, done.verdict.mark);
    // Read out and copied with the steps, the verdict first.
    form.ShowSheet(std::move(solution.sheet), verdict + u'\n' + solution.text, solution.name);
    form.SetVariantKind(solution.kind);
    form.ShowVerdict(verdict, done.verdict.kind == VerdictKind::Right);
    BringUp(form);
}

TSolutionForm& TMainForm::SolutionWindow() {
    // One window, kept while the main window lives, following every conversion.
    if (solutionForm_ == nullptr) {
        solutionForm_ = new TSolutionForm(this);
    }
    return *solutionForm_;
}

void TMainForm::BringUp(TSolutionForm& form) {
    form.show();
    form.raise();
    form.activateWindow();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && std::exchange(dropNextPress_, false)) {
        return true;
    }
    if (SelectsWholeNumber(watched, *event)) {
        return true;
    }
    if (IsEnterKey(*event)) {
        // A held key converts once, not once per repeat and box.
        if (!static_cast<const QKeyEvent&>(*event).isAutoRepeat()) {
            EnterPressed(watched);
        }
        return true;
    }
    if (watched == ui_->EditResult) {
        // The result field has no exit check.
        return QWidget::eventFilter(watched, event);
    }
    const bool focusOut = event->type() == QEvent::FocusOut;
    if ((focusOut || event->type() == QEvent::FocusIn) && MovesWithinWindow(*event)) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            if (focusOut) {
                RunExit(field, static_cast<const QFocusEvent&>(*event).reason());
            } else if (field == ui_->EditNum) {
                EditNumEnter(field);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TMainForm::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !frameCentred_) {
        // Shown by the first paint; the frame may still be on its way.
        frameCentred_ = true;
        QMetaObject::invokeMethod(
            this, [this] { WhenFramed(*this, [this] { CentreFrame(); }); }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

// The "Решение" window is a window of its own, which would stay open, and keep the program
// running, after the main window has closed.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (solutionForm_ != nullptr) {
        solutionForm_->close();
    }
    QWidget::closeEvent(event);
}

// Runs as the focus leaves the field, before the press or key that moved it reaches its
// target, so the check always comes before a click on a button. Qt sends the FocusOut once the
// focus belongs to the new widget: a box opened here takes the activation from that widget and
// gives it back to it, and the field only answers.
void TMainForm::RunExit(QLineEdit* field, Qt::FocusReason reason) {
    // The press goes on to its target once the box is closed; with the click off, that target
    // must not take it (a button would stay down, its release a click).
    dropNextPress_ = Reject(ExitCheck(field)) && reason == Qt::MouseFocusReason;
}

std::optional<Rejection> TMainForm::ExitCheck(QLineEdit* field) const {
    if (field == ui_->EditOldBase) {
        return EditOldBaseExit(field);
    }
    if (field == ui_->EditNewBase) {
        return EditNewBaseExit(field);
    }
    if (field == ui_->EditNum) {
        return EditNumExit(field);
    }
    return std::nullopt;
}

// Enter on a button presses it. In a field it is a click on Convert made from there: the
// field's exit check first, and one that reports stops the conversion. The focus stays in the
// field, as with a dialog's default button, so that the user can correct it or convert again;
// the check that passed here passes again when the field is left.
void TMainForm::EnterPressed(QObject* sender) {
    if (auto* button = qobject_cast<QPushButton*>(sender)) {
        button->click();
        return;
    }
    if (auto* field = qobject_cast<QLineEdit*>(sender)) {
        if (!Reject(ExitCheck(field))) {
            ui_->BtnConvert->click();
        }
    }
}

std::optional<Rejection> TMainForm::EditOldBaseExit(QObject* /*sender*/) const {
    return CheckBaseField(Field::OldBase, FieldText(ui_->EditOldBase));
}

std::optional<Rejection> TMainForm::EditNewBaseExit(QObject* /*sender*/) const {
    return CheckBaseField(Field::NewBase, FieldText(ui_->EditNewBase));
}

void TMainForm::EditNumEnter(QObject* /*sender*/) {
    // Not restored on leaving: the other fields take the same digits and letters.
    keyboardLayout_->ActivateUsEnglish();
}

std::optional<Rejection> TMainForm::EditNumExit(QObject* /*sender*/) const {
    return CheckNumberField(FieldText(ui_->EditNum), FieldText(ui_->EditOldBase));
}

void TMainForm::BtnConvertClick(QObject* /*sender*/) {
    const Text oldBase = FieldText(ui_->EditOldBase);
    const Text newBase = FieldText(ui_->EditNewBase);
    const Text number = FieldText(ui_->EditNum);
    const ConvertRequest request{oldBase, newBase, number, DecimalSeparator()};
    const ConvertOutcome outcome = RunConvert(request);
    if (const auto* conversion = std::get_if<Conversion>(&outcome)) {
        ui_->EditResult->setText(QString::fromStdU16String(conversion->result));
        answerTyped_ = false;
        ShowInField(checkAction_, false);
        KeepExplanation(request, *conversion);
        return;
    }
    Reject(std::get<Rejection>(outcome));
}

void TMainForm::BtnAboutClick(QObject* /*sender*/) {
    TAboutForm aboutForm(this);
    aboutForm.exec();
}

// Worked out from the very conversion whose result the field shows, so that the two agree.
void TMainForm::KeepExplanation(const ConvertRequest& request, const Conversion& conversion) {
    explanation_ = ExplainConversion(request, conversion);
    ui_->EditResult->setToolTip(QString::fromStdU16String(SummaryLine(*explanation_)) + u'\n' +
                                kSolutionKeyHint);
    ShowInField(solutionAction_, true);
    if (solutionForm_ != nullptr) {
        ShowSheetOf(*explanation_);
    }
}

void TMainForm::ShowSheetOf(const Explanation& explanation) {
    SolutionSheet solution = SolutionSheetOf(explanation);
    solutionForm_->ShowSheet(std::move(solution.sheet), solution.text, solution.name);
    solutionForm_->SetVariantKind(solution.kind);
}

// The result shown may still be the old one; the tooltip says when its solution comes back.
void TMainForm::ForgetExplanation() {
    explanation_.reset();
    ui_->EditResult->setToolTip(kSolutionLater);
    ShowInField(solutionAction_, false);
    if (solutionForm_ != nullptr) {
        solutionForm_->Clear(kSolutionLater);
    }
}

void TMainForm::AddSolutionEntry(QMenu& menu) {
    menu.addSeparator();
    // Greyed out, the entry says why.
    QAction* solution = menu.addAction(explanation_ ? kSolutionEntry : kSolutionEntryLater);
    solution->setShortcut(QKeySequence(Qt::Key_F1));
    solution->setShortcutVisibleInContextMenu(true);
    solution->setEnabled(explanation_.has_value());
    connect(solution, &QAction::triggered, this, &TMainForm::ShowSolution);
}

void TMainForm::ShowSolution() {
    if (!explanation_) {
        return;
    }
    TSolutionForm& form = SolutionWindow();
    ShowSheetOf(*explanation_);
    BringUp(form);
}

bool TMainForm::Reject(const std::optional<Rejection>& rejection) {
    if (!rejection) {
        return false;
    }
    if (rejection->kind == Rejection::Kind::Unreadable) {
        ShowErrorReport(QString::fromStdU16String(rejection->message));
    } else {
        const TMsgKind kind = rejection->kind == Rejection::Kind::MissingInput ? TMsgKind::mkWarning
                                                                               : TMsgKind::mkError;
        MsgBox(QString::fromStdU16String(rejection->message), kind);
    }
    if (rejection->field) {
        QLineEdit* field = FieldEdit(*rejection->field);
        const std::optional<qsizetype> wrong =
            rejection->kind == Rejection::Kind::NumberDigits
                ? FirstWrongDigit(field->text(), ui_->EditOldBase->text())
                : std::nullopt;
        EmptyField(*field, wrong);
    }
    return true;
}

QLineEdit* TMainForm::FieldEdit(Field field) const {
    switch (field) {
    case Field::OldBase:
        return ui_->EditOldBase;
    case Field::NewBase:
        return ui_->EditNewBase;
    case Field::Number:
        break;
    }
    return ui_->EditNum;
}

void TMainForm::MsgBox(const QString& text, TMsgKind kind) {
    MessageBoxRequest request{this, {}, ShownText(text)};
    if (MessageBoxForKind(kind, request)) {
        ShowMessageBox(request);
    }
}

void TMainForm::WMRestoreApp(const platform::ActivationTokens& tokens) {
    const auto window = static_cast<platform::NativeWindow>(winId());
    if (isMinimized()) {
        platform::RestoreNativeWindow(window);
        show();
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    platform::LiftAboveOthers(window);
    raise();
    // A Wayland compositor gives the focus only for a launcher's token (and activating a
    // minimised window with it restores it there); without one, ask as before.
    if (windowHandle() != nullptr && platform::ActivateWithToken(*windowHandle(), tokens)) {
        return;
    }
    if (!platform::ActivateNativeWindow(window)) {
        activateWindow();
    }
}

#ifdef Q_OS_WIN
bool TMainForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == QByteArrayLiteral("windows_generic_MSG")) {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == platform::WM_RESTOREAPP) {
            WMRestoreApp();
            *result = 0;
            return true;
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}
#endif

} // namespace radixel
