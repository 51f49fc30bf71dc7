// The main window on the offscreen platform: layout, key filters, exit checks, the Convert
// command, the explanation of its result, message boxes and the error report. Message boxes are
// answered through the program's seam; a watchdog closes and fails any other modal window.
#include "app/application.h"
#include "app/mainform.h"
#include "app/msgbox.h"
#include "engine/convertcommand.h"
#include "engine/explain.h"
#include "engine/text.h"
#include "platform/keyboardlayout.h"
#include "windowtestmain.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

using namespace radixel;

namespace {

class FakeLayout final : public platform::KeyboardLayout {
public:
    bool ActivateUsEnglish() override {
        ++activations;
        return canSwitch;
    }
    bool CanActivateUsEnglish() override { return canSwitch; }

    int activations = 0;
    bool canSwitch = true;
};

// Closes every modal window that opens outside the seam, noting it: such a window would wait
// for a person. One class of window may be expected; it is closed and counted.
class ModalWatchdog : public QObject {
public:
    ModalWatchdog() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::Check);
        timer_.start();
    }

    // The inspector looks at the expected window before it is closed.
    void Expect(const char* className, std::function<void(QWidget&)> inspect = {}) {
        expected_ = QString::fromLatin1(className);
        inspect_ = std::move(inspect);
    }

    QStringList unexpected;
    QStringList seen;
    QList<QWidget*> seenOwners;

private:
    void Check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        const QString name = QString::fromLatin1(modal->metaObject()->className());
        if (!expected_.isEmpty() && name == expected_) {
            seen << name;
            seenOwners << modal->parentWidget();
            if (inspect_) {
                inspect_(*modal);
            }
        } else {
            unexpected << name + QStringLiteral(" \"") + modal->windowTitle() + u'"';
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }

    QTimer timer_;
    QString expected_;
    std::function<void(QWidget&)> inspect_;
};

struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner;
};

const QString kBaseError = QStringLiteral("Ошибка ввода системы счисления\n"
                                          "Основание должно быть между 2 и 16");
const QString kNumberError = QStringLiteral("Ошибка ввода числа. Цифры в записи числа должны\n"
                                            "быть меньше основания системы счисления числа");
const QString kMissing = QStringLiteral("Введены не все параметры");

// Expected box of a data row: none, a field check's error box, the missing-input warning or
// the error report.
enum class Expect { Nothing, BaseError, NumberError, Missing, Report };

} // namespace

Q_DECLARE_METATYPE(Expect)

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowLayout();
    void controlsLayout_data();
    void controlsLayout();
    void labelsNameTheirFields();
    void focusStartsOnConvertAndTabVisitsInOrder();
    void spaceOnConvertReportsMissingInput();

    void typing_data();
    void typing();
    void backspaceAndEditingCommandsWork();
    void resultCanBeCopiedWithTheKeyboard();
    void modifiedKeysThatTypeAreFiltered_data();
    void modifiedKeysThatTypeAreFiltered();
    void paste_data();
    void paste();
    void contextMenuPasteIsFiltered();
    void dropIsFiltered();
    void inputMethodCommitIsFiltered();
    void keyPositions_data();
    void keyPositions();

    void baseExit_data();
    void baseExit();
    void numberExit_data();
    void numberExit();
    void exitCheckRunsOnEveryMoveWithinTheWindow_data();
    void exitCheckRunsOnEveryMoveWithinTheWindow();
    void keyboardMoveOntoConvertChecksBeforeSpace_data();
    void keyboardMoveOntoConvertChecksBeforeSpace();
    void noExitCheckWhenTheWindowOnlyLosesActivation();
    void numberFieldSwitchesTheLayoutOnEntry();

    void convert_data();
    void convert();
    void convertRefusals_data();
    void convertRefusals();
    void convertAfterAPassingExitCheck();
    void secondConvertReplacesTheResult();
    void resultLongerThanTheNumberFieldIsShownWhole();
    void decimalResultUsesTheLocaleSeparator();
    void programmaticClickReportsToo();

    void resultTooltip_data();
    void resultTooltip();
    void solutionEntryInTheResultMenu();
    void f1OpensTheSolution_data();
    void f1OpensTheSolution();
    void solutionWindowCopiesAndClosesOnEsc();
    void editForgetsTheExplanation_data();
    void editForgetsTheExplanation();
    void newConversionReplacesTheExplanation();

    void msgBoxKinds_data();
    void msgBoxKinds();
    void realMessageBoxIsModalOverTheWindowAndSpeaksRussian();
    void reportCatchesWhatLeavesAnyEventHandler();
    void aboutButtonShowsAFreshModalAboutWindow();
    void restoreFromMinimized();
    void restoreActivatesTheWindow();

private:
    template <typename T> T* Control(const char* name) const {
        T* control = form_->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            qFatal("no control %s", name);
        }
        return control;
    }
    QLineEdit* Field(const char* name) const { return Control<QLineEdit>(name); }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(name); }

    // Lets posted events (the exit checks) run.
    static void Settle() { QCoreApplication::processEvents(); }
    void Focus(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        Settle();
    }
    void Tab(QWidget* from) {
        QTest::keyClick(from, Qt::Key_Tab);
        Settle();
    }
    void VerifyBoxes(Expect expect, const QString& reportText = {});
    void Convert(const QString& oldBase, const QString& newBase, const QString& number) {
        Field("EditOldBase")->setText(oldBase);
        Field("EditNewBase")->setText(newBase);
        Field("EditNum")->setText(number);
        QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
        Settle();
    }
    // The result field's context menu, open.
    QMenu* OpenResultMenu() {
        QLineEdit* edit = Field("EditResult");
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &menuEvent);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static QAction* SolutionEntry(const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->text() == u"Показать решение…") {
                return action;
            }
        }
        return nullptr;
    }
    // Notes the steps of every "Решение" window opened from here on.
    void ExpectSolutionWindow(QStringList& steps) {
        watchdog_->Expect("radixel::TSolutionForm", [&steps](QWidget& window) {
            QCOMPARE(window.windowTitle(), QStringLiteral("Решение"));
            auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoSolution"));
            QVERIFY(memo != nullptr);
            steps << memo->toPlainText();
        });
    }
    // The steps the engine gives for the conversion with the locale's separator.
    static QString EngineSteps(const QString& oldBase, const QString& newBase,
                               const QString& number) {
        const Text oldText = oldBase.toStdU16String();
        const Text newText = newBase.toStdU16String();
        const Text numberText = number.toStdU16String();
        const ConvertRequest request{oldText, newText, numberText,
                                     QLocale::system().decimalPoint().at(0).unicode()};
        const ConvertOutcome outcome = RunConvert(request);
        return QString::fromStdU16String(
            StepsText(ExplainConversion(request, std::get<Conversion>(outcome))));
    }
    // Types text one character per key press, as a keyboard would; unlike QTest::keyClicks
    // it takes any character, Cyrillic and beyond the basic plane included.
    static void Type(QWidget* widget, const QString& text) {
        for (const char32_t codePoint : text.toUcs4()) {
            const QString typed = QString::fromUcs4(&codePoint, 1);
            const int key =
                codePoint < 0x80 ? int(QChar(codePoint).toUpper().unicode()) : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
            QApplication::sendEvent(widget, &release);
        }
    }

    FakeLayout* layout_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<ModalWatchdog> watchdog_;
    std::vector<Box> boxes_;
    MessageBoxHandler previousHandler_;
};

void MainFormTest::init() {
    boxes_.clear();
    previousHandler_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        boxes_.push_back(
            {request.title, request.text, request.icon, request.buttons, request.owner});
        return QMessageBox::Ok;
    });
    watchdog_ = std::make_unique<ModalWatchdog>();
    auto layout = std::make_unique<FakeLayout>();
    layout_ = layout.get();
    form_ = std::make_unique<TMainForm>(std::move(layout));
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void MainFormTest::cleanup() {
    form_.reset();
    SetMessageBoxHandler(std::move(previousHandler_));
    const QStringList unexpected = watchdog_->unexpected;
    watchdog_.reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u", ")));
}

void MainFormTest::VerifyBoxes(Expect expect, const QString& reportText) {
    if (expect == Expect::Nothing) {
        QCOMPARE(boxes_.size(), 0U);
        return;
    }
    QCOMPARE(boxes_.size(), 1U);
    const Box& box = boxes_.front();
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    switch (expect) {
    case Expect::BaseError:
    case Expect::NumberError:
        QCOMPARE(box.title, QStringLiteral("Ошибка"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, expect == Expect::BaseError ? kBaseError : kNumberError);
        QCOMPARE(box.owner, form_.get());
        break;
    case Expect::Missing:
        QCOMPARE(box.title, QStringLiteral("Внимание"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, kMissing);
        break;
    case Expect::Report:
        QCOMPARE(box.title, QStringLiteral("Radixel"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, reportText);
        break;
    case Expect::Nothing:
        break;
    }
}

// --- Layout ---------------------------------------------------------------------------------

void MainFormTest::windowLayout() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Radixel"));
    // The program's icon, at every size it comes in.
    const QList<QSize> iconSizes = form_->windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    }
    QCOMPARE(form_->size(), QSize(353, 223));
    QCOMPARE(form_->minimumSize(), QSize(353, 223));
    QCOMPARE(form_->maximumSize(), QSize(353, 223));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form_->autoFillBackground());
    QCOMPARE(form_->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(form_->font().pixelSize(), 11);
    // Centred as a whole, frame included, within the rounding of an odd size.
    QTRY_VERIFY((form_->frameGeometry().center() - form_->screen()->geometry().center())
                    .manhattanLength() <= 2);
    const QPoint offset = form_->frameGeometry().center() - form_->screen()->geometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void MainFormTest::controlsLayout_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("LblOldBase") << "QLabel" << QRect(13, 8, 237, 36)
                                << "В какой системе счисления число";
    QTest::newRow("LblNewBase") << "QLabel" << QRect(13, 55, 247, 36)
                                << "В какую систему счисления необходимо перевести число";
    QTest::newRow("LblNum") << "QLabel" << QRect(13, 106, 50, 18) << "Число";
    QTest::newRow("LblResult") << "QLabel" << QRect(13, 147, 81, 18) << "Результат";
    QTest::newRow("BtnConvert") << "QPushButton" << QRect(13, 184, 129, 31) << "Перевести";
    QTest::newRow("EditOldBase") << "QLineEdit" << QRect(277, 16, 70, 26) << "";
    QTest::newRow("EditNewBase") << "QLineEdit" << QRect(277, 66, 70, 26) << "";
    QTest::newRow("EditNum") << "QLineEdit" << QRect(176, 103, 171, 26) << "";
    QTest::newRow("EditResult") << "QLineEdit" << QRect(176, 144, 171, 26) << "";
    QTest::newRow("BtnAbout") << "QPushButton" << QRect(203, 184, 144, 31)
                              << "О программе";
}

void MainFormTest::controlsLayout() {
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    auto* control = Control<QWidget>(QTest::currentDataTag());
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(control->font().pixelSize(), 16);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->wordWrap(), QByteArray(QTest::currentDataTag()) != "LblResult");
        // The caption fits the size the form gives it, in whatever font stands in for Verdana.
        const QRect needed = label->fontMetrics().boundingRect(
            label->contentsRect(), label->alignment() | Qt::TextWordWrap, label->text());
        QVERIFY2(needed.width() <= geometry.width(), qPrintable(caption));
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
    } else {
        auto* field = qobject_cast<QLineEdit*>(control);
        QVERIFY(field != nullptr);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->alignment(), Qt::AlignCenter);
        QVERIFY(!field->isReadOnly());
    }
}

void MainFormTest::labelsNameTheirFields() {
    const std::pair<const char*, const char*> pairs[] = {{"LblOldBase", "EditOldBase"},
                                                         {"LblNewBase", "EditNewBase"},
                                                         {"LblNum", "EditNum"},
                                                         {"LblResult", "EditResult"}};
    for (const auto& [labelName, fieldName] : pairs) {
        auto* label = Control<QLabel>(labelName);
        QCOMPARE(label->buddy(), Field(fieldName));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Field(fieldName));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), label->text());
    }
}

void MainFormTest::focusStartsOnConvertAndTabVisitsInOrder() {
    QCOMPARE(QApplication::focusWidget(), Button("BtnConvert"));
    const char* order[] = {"EditOldBase", "EditNewBase", "EditNum",
                           "EditResult",  "BtnAbout",    "BtnConvert"};
    for (const char* name : order) {
        Tab(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::spaceOnConvertReportsMissingInput() {
    QTest::keyClick(Button("BtnConvert"), Qt::Key_Space);
    Settle();
    VerifyBoxes(Expect::Missing);
    QCOMPARE(boxes_.front().owner, form_.get());
}

// --- Key filters ----------------------------------------------------------------------------

void MainFormTest::typing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("base digits") << "EditOldBase"
                                 << "016"
                                 << "016";
    QTest::newRow("base point becomes comma") << "EditNewBase"
                                              << "1.5"
                                              << "1,5";
    QTest::newRow("base comma") << "EditOldBase"
                                << "1,5"
                                << "1,5";
    QTest::newRow("base drops letters") << "EditOldBase"
                                        << "1aF"
                                        << "1";
    QTest::newRow("base drops others") << "EditNewBase"
                                       << "g- Ф+"
                                       << "";
    QTest::newRow("number hex letters") << "EditNum"
                                        << "fF1."
                                        << "fF1,";
    QTest::newRow("number drops g, minus, blank") << "EditNum"
                                                  << "ag -b"
                                                  << "ab";
    QTest::newRow("number drops Cyrillic") << "EditNum"
                                           << "фыва"
                                           << "";
    QTest::newRow("number drops astral")
        << "EditNum" << QString::fromUtf8("1\xF0\x9F\x98\x80") << "1";
    QTest::newRow("result uses number filter") << "EditResult"
                                               << "ab.g"
                                               << "ab,";
}

void MainFormTest::typing() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    Type(edit, typed);
    QCOMPARE(edit->text(), expected);
}

void MainFormTest::backspaceAndEditingCommandsWork() {
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    Type(edit, QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Home);
    Type(edit, QStringLiteral("a"));
    QCOMPARE(edit->text(), QStringLiteral("a12"));
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("a2"));
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_End);
    Type(edit, QStringLiteral("f"));
    QCOMPARE(edit->text(), QStringLiteral("a2f"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("a2"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a2"));
}

void MainFormTest::resultCanBeCopiedWithTheKeyboard() {
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    Field("EditNum")->setText(QStringLiteral("ff"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(result, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("11111111"));
    QCOMPARE(result->text(), QStringLiteral("11111111"));
}

void MainFormTest::modifiedKeysThatTypeAreFiltered_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const int altGr = int(Qt::ControlModifier | Qt::AltModifier); // as Windows reports it
    QTest::newRow("AltGr letter outside the rule") << altGr << "ą"
                                                   << "";
    QTest::newRow("AltGr digit") << altGr << "5"
                                 << "5";
    QTest::newRow("Alt letter outside the rule") << int(Qt::AltModifier) << "g"
                                                 << "";
    QTest::newRow("Alt point") << int(Qt::AltModifier) << "."
                               << ",";
}

void MainFormTest::modifiedKeysThatTypeAreFiltered() {
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(edit, &press);
    QCOMPARE(edit->text(), expected);
}

void MainFormTest::paste_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number") << "EditNum"
                            << "1a.g-Ф2\n"
                            << "1a,2";
    QTest::newRow("base") << "EditOldBase"
                          << "1a.g-Ф2"
                          << "1,2";
    QTest::newRow("result") << "EditResult"
                            << "FF,8"
                            << "FF,8";
    QTest::newRow("nothing admitted") << "EditNum"
                                      << "xyz"
                                      << "";
}

void MainFormTest::paste() {
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), expected);
    // Shift+Insert pastes as well, replacing the selection.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), expected);
}

void MainFormTest::contextMenuPasteIsFiltered() {
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    QGuiApplication::clipboard()->setText(QStringLiteral("b.Щ7"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* pasteAction = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().contains(QStringLiteral("Ctrl+V"))) {
            pasteAction = action;
        }
    }
    QVERIFY(pasteAction != nullptr);
    // The translation is loaded: the menu speaks Russian.
    QVERIFY2(pasteAction->text().remove(u'&').startsWith(QStringLiteral("Вставить")),
             qPrintable(pasteAction->text()));
    pasteAction->trigger();
    menu->close();
    QCOMPARE(edit->text(), QStringLiteral("b,7"));
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::dropIsFiltered() {
    QLineEdit* edit = Field("EditOldBase");
    QMimeData data;
    data.setText(QStringLiteral("1f.6"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(edit->text(), QStringLiteral("1,6"));
}

void MainFormTest::inputMethodCommitIsFiltered() {
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1.zЖc"));
    QApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), QStringLiteral("1,c"));
}

void MainFormTest::keyPositions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("canSwitch");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected");
    // XKB key codes of the US positions: 38 is A, 41 is F, 42 is G.
    QTest::newRow("number, no US layout, key A")
        << "EditNum" << false << 38U << "ф" << false << "a";
    QTest::newRow("number, no US layout, Shift+F")
        << "EditNum" << false << 41U << "А" << true << "F";
    QTest::newRow("result, no US layout, key A")
        << "EditResult" << false << 38U << "ф" << false << "a";
    QTest::newRow("number, no US layout, key G") << "EditNum" << false << 42U << "п" << false << "";
    QTest::newRow("number, US layout switchable") << "EditNum" << true << 38U << "ф" << false << "";
    QTest::newRow("base, no US layout") << "EditOldBase" << false << 38U << "ф" << false << "";
    QTest::newRow("typed text wins over position")
        << "EditNum" << false << 38U << "5" << false << "5";
}

void MainFormTest::keyPositions() {
    QFETCH(QString, field);
    QFETCH(bool, canSwitch);
    QFETCH(quint32, scanCode);
    QFETCH(QString, text);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    layout_->canSwitch = canSwitch;
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(edit, &press);
    QCOMPARE(edit->text(), expected);
}

// --- Exit checks ----------------------------------------------------------------------------

void MainFormTest::baseExit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("report");
    for (const char* field : {"EditOldBase", "EditNewBase"}) {
        const QString f = QString::fromLatin1(field);
        auto row = [&](const char* text, Expect expect, const QString& report = {}) {
            QTest::addRow("%s %s", field, text) << f << QString::fromUtf8(text) << expect << report;
        };
        row("17", Expect::BaseError);
        row("258", Expect::BaseError);
        row("0", Expect::BaseError);
        row("1", Expect::BaseError);
        row("16", Expect::Nothing);
        row("016", Expect::Nothing);
        row("2", Expect::Nothing);
        row("", Expect::Nothing);
        row("1,5", Expect::Report, QStringLiteral("''1,5'' is not a valid integer value."));
        row("99999999999", Expect::Report,
            QStringLiteral("''99999999999'' is not a valid integer value."));
    }
}

void MainFormTest::baseExit() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(Expect, expect);
    QFETCH(QString, report);
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    edit->setText(text);
    Tab(edit);
    VerifyBoxes(expect, report);
    const bool emptied = expect == Expect::BaseError;
    QCOMPARE(edit->text(), emptied ? QString() : text);
}

void MainFormTest::numberExit_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("report");
    QTest::newRow("12 in base 2") << "2"
                                  << "12" << Expect::NumberError << QString();
    QTest::newRow("1A in base 10") << "10"
                                   << "1A" << Expect::NumberError << QString();
    QTest::newRow("1A in base 16") << "16"
                                   << "1A" << Expect::Nothing << QString();
    QTest::newRow("ff in base 16") << "16"
                                   << "ff" << Expect::Nothing << QString();
    QTest::newRow("1,0,1 in base 2") << "2"
                                     << "1,0,1" << Expect::Nothing << QString();
    QTest::newRow("empty number") << ""
                                  << "" << Expect::Nothing << QString();
    QTest::newRow("no source base")
        << ""
        << "12" << Expect::Report << QStringLiteral("'''' is not a valid integer value.");
    QTest::newRow("source base 1,5")
        << "1,5"
        << "12" << Expect::Report << QStringLiteral("''1,5'' is not a valid integer value.");
}

void MainFormTest::numberExit() {
    QFETCH(QString, oldBase);
    QFETCH(QString, number);
    QFETCH(Expect, expect);
    QFETCH(QString, report);
    Field("EditOldBase")->setText(oldBase);
    QLineEdit* edit = Field("EditNum");
    Focus(edit);
    edit->setText(number);
    Tab(edit);
    VerifyBoxes(expect, report);
    QCOMPARE(edit->text(), expect == Expect::NumberError ? QString() : number);
    QCOMPARE(Field("EditOldBase")->text(), oldBase);
}

void MainFormTest::exitCheckRunsOnEveryMoveWithinTheWindow_data() {
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Expect>("expect");
    for (const char* move :
         {"Tab", "Shift+Tab", "click on a field", "click on Convert", "click on About"}) {
        QTest::addRow("%s, base 17", move)
            << QString::fromLatin1(move) << "17" << Expect::BaseError;
        QTest::addRow("%s, base 1,5", move) << QString::fromLatin1(move) << "1,5" << Expect::Report;
    }
}

void MainFormTest::exitCheckRunsOnEveryMoveWithinTheWindow() {
    QFETCH(QString, move);
    QFETCH(QString, typed);
    QFETCH(Expect, expect);
    QLineEdit* edit = Field("EditNewBase");
    Focus(edit);
    Type(edit, typed);
    if (move == u"Tab") {
        QTest::keyClick(edit, Qt::Key_Tab);
    } else if (move == u"Shift+Tab") {
        QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (move == u"click on a field") {
        QTest::mouseClick(Field("EditNum"), Qt::LeftButton);
    } else if (move == u"click on Convert") {
        QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    } else {
        QTest::mouseClick(Button("BtnAbout"), Qt::LeftButton);
    }
    Settle();
    // Exactly the field's own box, or the report of its error: a click whose exit check
    // reports is not carried out, so neither the Convert warning nor the About window follows.
    VerifyBoxes(expect, QStringLiteral("''1,5'' is not a valid integer value."));
    QCOMPARE(edit->text(), expect == Expect::BaseError ? QString() : typed);
    QVERIFY(!Button("BtnConvert")->isDown());
    QVERIFY(!Button("BtnAbout")->isDown());
}

void MainFormTest::keyboardMoveOntoConvertChecksBeforeSpace_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("base 17") << "17" << Expect::BaseError;
    QTest::newRow("base 1,5") << "1,5" << Expect::Report;
}

// Space can press Convert only once the focus is on it, so the check of the field left has
// run by then: its box comes at the move, and the Space is a Convert of its own.
void MainFormTest::keyboardMoveOntoConvertChecksBeforeSpace() {
    QFETCH(QString, typed);
    QFETCH(Expect, expect);
    QLineEdit* edit = Field("EditNewBase");
    Focus(edit);
    Type(edit, typed);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Button("BtnConvert"));
    VerifyBoxes(expect, QStringLiteral("''1,5'' is not a valid integer value."));
    QTest::keyClick(Button("BtnConvert"), Qt::Key_Space);
    QCOMPARE(boxes_.size(), 2U);
    QCOMPARE(boxes_.back().text, kMissing);
}

void MainFormTest::noExitCheckWhenTheWindowOnlyLosesActivation() {
    QLineEdit* edit = Field("EditOldBase");
    Focus(edit);
    Type(edit, QStringLiteral("17"));

    QWidget other;
    other.setGeometry(10, 10, 100, 50);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Settle();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Settle();
    QCOMPARE(QApplication::focusWidget(), edit);

    // The field's own context menu takes the focus away as a popup.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QApplication::activePopupWidget()->close();
    Settle();
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(edit->text(), QStringLiteral("17"));

    // The offscreen platform may leave no focus after the popup; the check still runs once
    // the focus really moves on.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    edit->setFocus();
    Tab(edit);
    VerifyBoxes(Expect::BaseError);
}

void MainFormTest::numberFieldSwitchesTheLayoutOnEntry() {
    Focus(Field("EditNewBase"));
    QCOMPARE(layout_->activations, 0);
    Tab(Field("EditNewBase"));
    QCOMPARE(QApplication::focusWidget(), Field("EditNum"));
    QCOMPARE(layout_->activations, 1);
    // Leaving it restores nothing; the other fields switch nothing.
    Tab(Field("EditNum"));
    Tab(Field("EditResult"));
    QCOMPARE(layout_->activations, 1);
    QTest::mouseClick(Field("EditNum"), Qt::LeftButton);
    QCOMPARE(layout_->activations, 2);
    // Coming back to the window is no entry into the field.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), Field("EditNum"));
    QCOMPARE(layout_->activations, 2);
}

// --- Convert --------------------------------------------------------------------------------

void MainFormTest::convert_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("result");
    QTest::newRow("ff from 16 to 2") << "16"
                                     << "2"
                                     << "ff"
                                     << "11111111";
    QTest::newRow("12,75 from 10 to 8") << "10"
                                        << "8"
                                        << "12,75"
                                        << "14,6";
    QTest::newRow("FF from 16 to 10") << "16"
                                      << "10"
                                      << "FF"
                                      << "255";
    QTest::newRow("0,1 from 10 to 10") << "10"
                                       << "10"
                                       << "0,1"
                                       << "0,1";
    QTest::newRow("1010,1 from 2 to 16") << "2"
                                         << "16"
                                         << "1010,1"
                                         << "A,8";
    QTest::newRow("base with leading zero") << "016"
                                            << "02"
                                            << "F"
                                            << "1111";
}

void MainFormTest::convert() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(QString, result);
    if (newBase == u"10") {
        result.replace(u',', QLocale::system().decimalPoint()); // the decimal writer's
    }
    Field("EditOldBase")->setText(oldBase);
    Field("EditNewBase")->setText(newBase);
    Field("EditNum")->setText(number);
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(Field("EditResult")->text(), result);
}

void MainFormTest::convertRefusals_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("report");
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << Expect::Missing << ""
                               << "";
    QTest::newRow("no number") << "16"
                               << "2"
                               << "" << Expect::Missing << ""
                               << "";
    QTest::newRow("no target base") << "16"
                                    << ""
                                    << "1" << Expect::Missing << ""
                                    << "";
    QTest::newRow("no source base") << ""
                                    << "2"
                                    << "1" << Expect::Missing << ""
                                    << "";
    QTest::newRow("FF in base 2") << "2"
                                  << "10"
                                  << "FF" << Expect::NumberError << "EditNum"
                                  << "";
    QTest::newRow("source base 17") << "17"
                                    << "2"
                                    << "1" << Expect::BaseError << "EditOldBase"
                                    << "";
    QTest::newRow("target base 1") << "10"
                                   << "1"
                                   << "1" << Expect::BaseError << "EditNewBase"
                                   << "";
    QTest::newRow("decimal 1,2,3") << "10"
                                   << "2"
                                   << "1,2,3" << Expect::Report << ""
                                   << "'1,2,3' is not a valid floating point value.";
    QTest::newRow("hex 1,2,3") << "16"
                               << "2"
                               << "1,2,3" << Expect::Report << ""
                               << "'1,2,3' is not a valid floating point value.";
    QTest::newRow("source base 1,5") << "1,5"
                                     << "2"
                                     << "1" << Expect::Report << ""
                                     << "''1,5'' is not a valid integer value.";
}

void MainFormTest::convertRefusals() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(Expect, expect);
    QFETCH(QString, emptied);
    QFETCH(QString, report);
    Field("EditOldBase")->setText(oldBase);
    Field("EditNewBase")->setText(newBase);
    Field("EditNum")->setText(number);
    Field("EditResult")->setText(QStringLiteral("earlier"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(expect, report);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("earlier"));
    for (const char* name : {"EditOldBase", "EditNewBase", "EditNum"}) {
        const QString original = QByteArray(name) == "EditOldBase"   ? oldBase
                                 : QByteArray(name) == "EditNewBase" ? newBase
                                                                     : number;
        QCOMPARE(Field(name)->text(), emptied == QLatin1String(name) ? QString() : original);
    }
}

void MainFormTest::convertAfterAPassingExitCheck() {
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    QLineEdit* number = Field("EditNum");
    Focus(number);
    Type(number, QStringLiteral("ff"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("11111111"));
}

void MainFormTest::secondConvertReplacesTheResult() {
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    Field("EditNum")->setText(QStringLiteral("ff"));
    QLineEdit* result = Field("EditResult");
    Focus(result);
    Type(result, QStringLiteral("abc"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(result->text(), QStringLiteral("11111111"));
    Field("EditNum")->setText(QStringLiteral("3"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(result->text(), QStringLiteral("11"));
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::resultLongerThanTheNumberFieldIsShownWhole() {
    // A full number field in base 16 has four times as many binary digits.
    QLineEdit* number = Field("EditNum");
    Field("EditOldBase")->setText(QStringLiteral("16"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    number->setText(QString(number->maxLength(), u'F'));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(Field("EditResult")->text(), QString(4 * number->maxLength(), u'1'));
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::decimalResultUsesTheLocaleSeparator() {
    // Run under two locales by CTest: the decimal conversions use the locale's separator.
    const QString point = QLocale::system().decimalPoint();
    Field("EditOldBase")->setText(QStringLiteral("2"));
    Field("EditNewBase")->setText(QStringLiteral("10"));
    Field("EditNum")->setText(QStringLiteral("10,1"));
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("2") + point + QStringLiteral("5"));
}

void MainFormTest::programmaticClickReportsToo() {
    Field("EditOldBase")->setText(QStringLiteral("10"));
    Field("EditNewBase")->setText(QStringLiteral("2"));
    Field("EditNum")->setText(QStringLiteral("1,2,3"));
    Button("BtnConvert")->click();
    VerifyBoxes(Expect::Report, QStringLiteral("'1,2,3' is not a valid floating point value."));
}

// --- The explanation of the result -------------------------------------------------------

void MainFormTest::resultTooltip_data() {
    QTest::addColumn<QString>("oldBase");
    QTest::addColumn<QString>("newBase");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("FF") << "16"
                        << "2"
                        << "FF"
                        << "11111111 — точно";
    QTest::newRow("0,1 to base 2") << "10"
                                   << "2"
                                   << "0,1"
                                   << "0,0(0011) — обрезано после 6 знаков, период 0011";
    QTest::newRow("1,7 to base 16") << "10"
                                    << "16"
                                    << "1,7"
                                    << "1,B(3) — обрезано после 6 знаков, период 3";
    QTest::newRow("0,1 from base 3") << "3"
                                     << "10"
                                     << "0,1"
                                     << "0,(3) — округлено до 15 значащих цифр, период 3";
}

void MainFormTest::resultTooltip() {
    QFETCH(QString, oldBase);
    QFETCH(QString, newBase);
    QFETCH(QString, number);
    QFETCH(QString, tooltip);
    if (newBase == u"10") {
        // The number's separator is the decimal writer's; the wording keeps its comma.
        tooltip.replace(tooltip.indexOf(u','), 1, QLocale::system().decimalPoint());
    }
    QLineEdit* result = Field("EditResult");
    QCOMPARE(result->toolTip(), QString());
    Convert(oldBase, newBase, number);
    VerifyBoxes(Expect::Nothing);
    QCOMPARE(result->toolTip(), tooltip);
}

void MainFormTest::solutionEntryInTheResultMenu() {
    QStringList steps;
    ExpectSolutionWindow(steps);
    const int standardEntries = [] {
        QLineEdit plain;
        const std::unique_ptr<QMenu> menu(plain.createStandardContextMenu());
        return int(menu->actions().size());
    }();

    // Before the first conversion the entry is there, but off.
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    QCOMPARE(int(menu->actions().size()), standardEntries + 2); // a separator and the entry
    QAction* entry = SolutionEntry(*menu);
    QVERIFY(entry != nullptr);
    QVERIFY(!entry->isEnabled());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    Settle();
    menu->close();
    QCOMPARE(steps.size(), 0);

    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("FF"));
    menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    entry = SolutionEntry(*menu);
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isEnabled());
    // Clicked as a person would: the menu closes, then the window opens over the main one.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_COMPARE(steps.size(), 1);
    QCOMPARE(watchdog_->seenOwners.back(), form_.get());
    QVERIFY(steps.front().startsWith(QStringLiteral(
        "Перевод числа FF из системы счисления с основанием 16 в систему с основанием 2.\n")));
    QVERIFY(steps.front().contains(QStringLiteral("\n   255 : 2 = 127, остаток 1\n")));
    QVERIFY(steps.front().endsWith(QStringLiteral("\nРезультат: 11111111\n"
                                                  "Точная запись: 11111111\n"
                                                  "Результат точный.\n")));
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(Field("EditResult")->text(), QStringLiteral("11111111"));
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::f1OpensTheSolution_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<bool>("opens");
    QTest::newRow("result field") << "EditResult" << true << true;
    QTest::newRow("result field before a conversion") << "EditResult" << false << false;
    QTest::newRow("number field") << "EditNum" << true << false;
}

void MainFormTest::f1OpensTheSolution() {
    QFETCH(QString, field);
    QFETCH(bool, converted);
    QFETCH(bool, opens);
    QStringList steps;
    ExpectSolutionWindow(steps);
    if (converted) {
        Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("12,25"));
    }
    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    QTest::keyClick(edit, Qt::Key_F1);
    Settle();
    if (!opens) {
        QCOMPARE(steps.size(), 0);
        VerifyBoxes(Expect::Nothing);
        return;
    }
    QTRY_COMPARE(steps.size(), 1);
    // The steps of the very conversion shown, decimal separator included.
    QCOMPARE(steps.front(),
             EngineSteps(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("12,25")));
    QVERIFY(steps.front().contains(QStringLiteral("Результат: 1100,01\n")));
    // Closed, the window gives the focus back to the field.
    QCOMPARE(form_->focusWidget(), edit);
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::solutionWindowCopiesAndClosesOnEsc() {
    Convert(QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("0,1"));
    QString shown;
    bool closedByEsc = false;
    watchdog_->Expect("radixel::TSolutionForm", [&](QWidget& window) {
        shown = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoSolution"))->toPlainText();
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnCopy")),
                          Qt::LeftButton);
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
        closedByEsc = !window.isVisible();
    });
    QGuiApplication::clipboard()->clear();
    QLineEdit* result = Field("EditResult");
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_COMPARE(watchdog_->seen.size(), qsizetype(1));
    QVERIFY(closedByEsc);
    QVERIFY(shown.contains(QStringLiteral("Точная запись: 0,0(0011)\n")));
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    // Closed, it is gone, and the window is as it was.
    QTRY_VERIFY(form_->findChildren<QDialog*>().isEmpty());
    QCOMPARE(result->text(), QStringLiteral("0,000110"));
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::editForgetsTheExplanation_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("EditOldBase") << "EditOldBase";
    QTest::newRow("EditNewBase") << "EditNewBase";
    QTest::newRow("EditNum") << "EditNum";
    QTest::newRow("EditResult") << "EditResult";
}

void MainFormTest::editForgetsTheExplanation() {
    QFETCH(QString, field);
    QStringList steps;
    ExpectSolutionWindow(steps);
    // One-digit bases: a field emptied by the edit passes its exit check.
    Convert(QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("17"));
    QLineEdit* result = Field("EditResult");
    QCOMPARE(result->toolTip(), QStringLiteral("1111 — точно"));

    QLineEdit* edit = Field(field.toLatin1().constData());
    Focus(edit);
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(result->toolTip(), QString());
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    Settle();
    QCOMPARE(steps.size(), 0);
    QMenu* menu = OpenResultMenu();
    QVERIFY(menu != nullptr);
    QVERIFY(SolutionEntry(*menu) != nullptr);
    QVERIFY(!SolutionEntry(*menu)->isEnabled());
    menu->close();
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::newConversionReplacesTheExplanation() {
    QStringList steps;
    ExpectSolutionWindow(steps);
    QLineEdit* result = Field("EditResult");
    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("FF"));
    Convert(QStringLiteral("16"), QStringLiteral("2"), QStringLiteral("3"));
    QCOMPARE(result->toolTip(), QStringLiteral("11 — точно"));
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    QTRY_COMPARE(steps.size(), 1);
    QVERIFY(steps.back().contains(QStringLiteral("Результат: 11\n")));
    QVERIFY(!steps.back().contains(QStringLiteral("11111111")));

    // A refused conversion leaves none behind.
    Field("EditNum")->clear();
    QTest::mouseClick(Button("BtnConvert"), Qt::LeftButton);
    Settle();
    VerifyBoxes(Expect::Missing);
    QCOMPARE(result->text(), QStringLiteral("11"));
    QCOMPARE(result->toolTip(), QString());
    Focus(result);
    QTest::keyClick(result, Qt::Key_F1);
    Settle();
    QCOMPARE(steps.size(), 1);
}

// --- Message boxes, report, About, restore --------------------------------------------------

void MainFormTest::msgBoxKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::newRow("mkError") << 1 << "Ошибка" << int(QMessageBox::Critical) << int(QMessageBox::Ok);
    QTest::newRow("mkQuestion") << 2 << "Вопрос" << int(QMessageBox::Question)
                                << int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("mkWarning") << 3 << "Внимание" << int(QMessageBox::Warning)
                               << int(QMessageBox::Ok);
    QTest::newRow("mkInformation")
        << 4 << "Информация" << int(QMessageBox::Information) << int(QMessageBox::Ok);
    QTest::newRow("kind 0") << 0 << "" << 0 << 0;
    QTest::newRow("kind 5") << 5 << "" << 0 << 0;
}

void MainFormTest::msgBoxKinds() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    form_->MsgBox(QStringLiteral("первая\rвторая"), static_cast<TMsgKind>(kind));
    if (title.isEmpty()) {
        QCOMPARE(boxes_.size(), 0U);
        return;
    }
    QCOMPARE(boxes_.size(), 1U);
    const Box& box = boxes_.front();
    QCOMPARE(box.title, title);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(int(box.buttons), buttons);
    QCOMPARE(box.text, QStringLiteral("первая\nвторая"));
    QCOMPARE(box.owner, form_.get());
}

void MainFormTest::realMessageBoxIsModalOverTheWindowAndSpeaksRussian() {
    SetMessageBoxHandler({}); // the default: a real QMessageBox
    QString title;
    QString text;
    QStringList buttons;
    bool applicationModal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    watchdog_->Expect("QMessageBox", [&](QWidget& window) {
        auto& box = static_cast<QMessageBox&>(window);
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        applicationModal = box.isModal();
        for (QAbstractButton* button : box.buttons()) {
            buttons << button->text().remove(u'&');
        }
    });
    form_->MsgBox(QStringLiteral("первая\rвторая"), TMsgKind::mkQuestion);
    QCOMPARE(watchdog_->seen.size(), qsizetype(1));
    QCOMPARE(watchdog_->seenOwners.front(), form_.get());
    QVERIFY(applicationModal);
    QCOMPARE(title, QStringLiteral("Вопрос"));
    QCOMPARE(text, QStringLiteral("первая\nвторая"));
    QCOMPARE(icon, QMessageBox::Question);
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
}

namespace {

// An object whose event handler throws, as a fault of the program's own would.
class Thrower : public QObject {
public:
    QString message;

protected:
    bool event(QEvent* /*event*/) override {
        if (message == u"std") {
            throw std::runtime_error("Out of memory");
        }
        throw std::runtime_error(message.toStdString());
    }
};

} // namespace

void MainFormTest::reportCatchesWhatLeavesAnyEventHandler() {
    Thrower thrower;
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("'x' is not a valid integer value"),
         QStringLiteral("'x' is not a valid integer value.")},
        {QStringLiteral("ends with a stop."), QStringLiteral("ends with a stop.")},
        {QStringLiteral("ends with a dash-"), QStringLiteral("ends with a dash-")},
        {QStringLiteral("std"), QStringLiteral("Out of memory.")}};
    for (const auto& [message, shown] : cases) {
        boxes_.clear();
        thrower.message = message;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        VerifyBoxes(Expect::Report, shown);
    }
}

void MainFormTest::aboutButtonShowsAFreshModalAboutWindow() {
    watchdog_->Expect("radixel::TAboutForm");
    for (int time = 1; time <= 2; ++time) {
        QTest::mouseClick(Button("BtnAbout"), Qt::LeftButton);
        QTRY_COMPARE(watchdog_->seen.size(), qsizetype(time));
        QCOMPARE(watchdog_->seenOwners.back(), form_.get());
        // Freed once closed: no About window is left behind.
        QTRY_VERIFY(form_->findChildren<QDialog*>().isEmpty());
    }
    VerifyBoxes(Expect::Nothing);
}

void MainFormTest::restoreFromMinimized() {
    form_->showMinimized();
    QTRY_VERIFY(form_->isMinimized());
    form_->WMRestoreApp();
    QTRY_VERIFY(!form_->isMinimized());
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->size(), QSize(353, 223));
}

void MainFormTest::restoreActivatesTheWindow() {
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form_->WMRestoreApp();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(!form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<MainFormTest>(argc, argv);
}

#include "mainform_test.moc"
