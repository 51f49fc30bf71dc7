#pragma once

// The main window on the offscreen platform, for the tests of its parts: a fresh window per
// test with a keyboard layout it can switch or not, its message boxes answered and noted, and
// the watchdog over every other modal window.

#include "app/mainform.h"
#include "platform/keyboardlayout.h"
#include "windowfixture.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace radixel {

class FakeLayout final : public platform::KeyboardLayout {
public:
    bool ActivateUsEnglish() override {
        ++activations;
        return canSwitch;
    }

    int activations = 0;
    bool canSwitch = true;
};

inline const QString kBaseError = QStringLiteral("Ошибка ввода системы счисления\n"
                                                 "Основание должно быть между 2 и 16");
inline const QString kNumberError =
    QStringLiteral("Ошибка ввода числа. Цифры в записи числа должны\n"
                   "быть меньше основания системы счисления числа");
inline const QString kMissing = QStringLiteral("Введены не все параметры");

// The two ways a user undoes the last edit of a field.
enum class UndoBy { CtrlZ, Menu };

// The box a step should show: none, a field check's error box, the missing-input warning or
// the default error report.
enum class Expect { Nothing, BaseError, NumberError, Missing, Report };

// Held by a test class, which calls SetUp from init() and TearDown from cleanup().
class MainFormFixture {
protected:
    void SetUp() {
        recorder_ = std::make_unique<MessageBoxRecorder>();
        watchdog_ = std::make_unique<ModalWatchdog>();
        auto layout = std::make_unique<FakeLayout>();
        layout_ = layout.get();
        form_ = std::make_unique<TMainForm>(std::move(layout));
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void TearDown() {
        form_.reset();
        recorder_.reset();
        watchdog_.reset();
    }

    template <typename T> T* Control(const char* name) const {
        T* control = form_->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            qFatal("no control %s", name);
        }
        return control;
    }
    QLineEdit* Field(const char* name) const { return Control<QLineEdit>(name); }
    QLineEdit* Field(const QString& name) const { return Field(name.toLatin1().constData()); }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(name); }

    std::vector<Box>& Boxes() { return recorder_->boxes; }

    // Lets queued events run.
    static void Settle() { QCoreApplication::processEvents(); }
    static void Focus(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        Settle();
    }
    static void Tab(QWidget* from) {
        QTest::keyClick(from, Qt::Key_Tab);
        Settle();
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
    // Fills the three input fields and clicks Convert.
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

    // Undoes the last edit of `field` as the user would: Ctrl+Z in it, or its context menu's
    // «Отменить действие».
    static void Undo(QLineEdit* field, UndoBy way) {
        Focus(field);
        if (way == UndoBy::CtrlZ) {
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            return;
        }
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* undo = nullptr;
        for (QAction* action : menu->actions()) {
            // Qt's Russian entry, "Отменить действие".
            if (action->text().remove(u'&').startsWith(QStringLiteral("Отменить"))) {
                undo = action;
            }
        }
        QVERIFY2(undo != nullptr && undo->isEnabled(), "no «Отменить» to click");
        undo->trigger();
        menu->close();
        Settle();
    }

    // After an emptying check: the text is back on Undo, with the character the check found
    // selected (`wrong`), or all of it where the check names none (-1).
    static void VerifyUndoneEmptying(QLineEdit* field, const QString& text, int wrong, UndoBy way) {
        QVERIFY(field->text().isEmpty());
        Undo(field, way);
        QCOMPARE(field->text(), text);
        if (wrong < 0) {
            QCOMPARE(field->selectedText(), text);
        } else {
            QCOMPARE(field->selectionStart(), wrong);
            QCOMPARE(field->selectedText(), text.mid(wrong, 1));
        }
    }

    // Exactly the one box expected, or none.
    void VerifyBoxes(Expect expect, const QString& reportText = {}) {
        const std::vector<Box>& boxes = Boxes();
        if (expect == Expect::Nothing) {
            QCOMPARE(boxes.size(), 0U);
            return;
        }
        QCOMPARE(boxes.size(), 1U);
        VerifyBox(boxes.front(), expect, reportText);
    }

    void VerifyBox(const Box& box, Expect expect, const QString& reportText = {}) {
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
            QCOMPARE(box.owner, form_.get());
            break;
        case Expect::Report:
            QCOMPARE(box.title, QStringLiteral("Radixel"));
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.text, reportText);
            break;
        case Expect::Nothing:
            QFAIL("a box where none was expected");
        }
    }

    FakeLayout* layout_ = nullptr;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<ModalWatchdog> watchdog_;
    std::unique_ptr<MessageBoxRecorder> recorder_;
};

} // namespace radixel

Q_DECLARE_METATYPE(radixel::Expect)
Q_DECLARE_METATYPE(radixel::UndoBy)
