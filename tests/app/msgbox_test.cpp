// The main window's message boxes: the title, icon and buttons of each kind, a real box over
// the window in Russian, closed by its keys and announced as a dialog, and the last-resort
// report of a fault of the program's own.
#include "mainformfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMessageBox>
#include <stdexcept>

using namespace radixel;

namespace {

// An object whose event handler throws, as a fault of the program's own would.
class Thrower : public QObject {
public:
    // Selects what is thrown: "std" gives the fixed text "Out of memory", any other value is
    // thrown as its own text. Set it before each event is sent.
    QString message;

protected:
    // Both paths throw, so no event sent here gets a return value. The test catches nothing
    // itself: the exception has to be stopped on the way back through sendEvent for the checks
    // after it to run.
    bool event(QEvent* /*event*/) override {
        if (message == u"std") {
            throw std::runtime_error("Out of memory");
        }
        throw std::runtime_error(message.toStdString());
    }
};

} // namespace

// QObject has to stay the first base, as moc requires. The fixture supplies the form, the box
// recorder and the watchdog that the tests share.
class MsgBoxTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not once per function, so boxes
    // recorded for one row are not counted in the next.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void msgBoxKinds_data();
    void msgBoxKinds();
    void realMessageBoxIsModalOverTheWindowAndSpeaksRussian();
    void realBoxClosesOnItsKeys_data();
    void realBoxClosesOnItsKeys();
    void lastResortReportShowsAFaultOfTheProgram();
};

// An empty title marks a kind that must show no box. Icons and button sets travel as ints, the
// buttons as one mask, so a missing or an extra button fails the comparison.
void MsgBoxTest::msgBoxKinds_data() {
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
    // Just outside the valid kinds 1 to 4 on either side. The zeros for icon and buttons only fill
    // the columns and are not compared.
    QTest::newRow("kind 0") << 0 << "" << 0 << 0;
    QTest::newRow("kind 5") << 5 << "" << 0 << 0;
}

void MsgBoxTest::msgBoxKinds() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    // The cast lets 0 and 5 through as well. The carriage return in the text must come out as a
    // newline.
    form_->MsgBox(QStringLiteral("первая\rвторая"), static_cast<TMsgKind>(kind));
    if (title.isEmpty()) {
        QCOMPARE(Boxes().size(), 0U);
        return;
    }
    // A failed QCOMPARE returns from the test, so front() below is not reached with an empty list.
    QCOMPARE(Boxes().size(), 1U);
    const Box& box = Boxes().front();
    QCOMPARE(box.title, title);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(int(box.buttons), buttons);
    QCOMPARE(box.text, QStringLiteral("первая\nвторая"));
    QCOMPARE(box.owner, form_.get());
}

void MsgBoxTest::realMessageBoxIsModalOverTheWindowAndSpeaksRussian() {
    recorder_->ShowRealBoxes();
    // The handler only copies values out, and they are compared after MsgBox returns: a QCOMPARE
    // inside the lambda would leave the lambda, not the test.
    QString title;
    QString text;
    QStringList buttons;
    bool applicationModal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Set up before MsgBox, which does not return until the box is closed.
    watchdog_->Expect("QMessageBox", [&](QWidget& window) {
        auto& box = static_cast<QMessageBox&>(window);
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        applicationModal = box.isModal();
        for (QAbstractButton* button : box.buttons()) {
            // Drops the mnemonic mark, so "&Да" would compare as "Да".
            buttons << button->text().remove(u'&');
        }
        ModalWatchdog::Close(window);
    });
    form_->MsgBox(QStringLiteral("первая\rвторая"), TMsgKind::mkQuestion);
    QCOMPARE(watchdog_->seen.size(), qsizetype(1));
    QCOMPARE(watchdog_->seenOwners.front(), form_.get());
    QVERIFY(applicationModal);
    QCOMPARE(title, QStringLiteral("Вопрос"));
    QCOMPARE(text, QStringLiteral("первая\nвторая"));
    QCOMPARE(icon, QMessageBox::Question);
    // The order of buttons depends on the platform style, so they are sorted: "Да" comes before
    // "Нет".
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
}

// Three keys for each of two kinds give six rows, covering a box with one button and a box with
// two.
void MsgBoxTest::realBoxClosesOnItsKeys_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const auto& [kindName, kind] : {std::pair{"mkWarning", TMsgKind::mkWarning},
                                         std::pair{"mkQuestion", TMsgKind::mkQuestion}}) {
        QTest::addRow("Return, %s", kindName)
            << int(kind) << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::addRow("keypad Enter, %s", kindName)
            << int(kind) << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        // Qt lets Esc press a lone button, or the one with the No role, so both kinds can be
        // closed by it.
        QTest::addRow("Esc, %s", kindName)
            << int(kind) << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    }
}

// Pressed on the button that has the focus as the box opens, as the keyboard would. The box is
// announced as an alert, the kind of dialog whose message a screen reader reads out at once,
// with its title; its buttons by their captions.
void MsgBoxTest::realBoxClosesOnItsKeys() {
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    recorder_->ShowRealBoxes();
    bool closed = false;
    QString name;
    int role = 0;
    QStringList buttonNames;
    watchdog_->Expect("QMessageBox", [&](QWidget& box) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        role = accessible->role();
        name = accessible->text(QAccessible::Name);
        for (QAbstractButton* button : static_cast<QMessageBox&>(box).buttons()) {
            buttonNames << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        }
        // With no focus widget in the box, the key goes to the box itself.
        QWidget* focused = box.focusWidget() != nullptr ? box.focusWidget() : &box;
        QTest::keyClick(focused, Qt::Key(key), modifiers);
        // Read right after the click: the key has to hide the box at once, not on a later turn of
        // the event loop.
        closed = !box.isVisible();
    });
    form_->MsgBox(QStringLiteral("первая\rвторая"), static_cast<TMsgKind>(kind));
    QCOMPARE(watchdog_->seen.size(), qsizetype(1));
    QVERIFY(closed);
    QCOMPARE(role, int(QAccessible::AlertMessage));
    QCOMPARE(name, kind == int(TMsgKind::mkWarning) ? QStringLiteral("Внимание")
                                                    : QStringLiteral("Вопрос"));
    buttonNames.sort();
    QCOMPARE(buttonNames, kind == int(TMsgKind::mkWarning)
                              ? QStringList{QStringLiteral("OK")}
                              : QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
}

void MsgBoxTest::lastResortReportShowsAFaultOfTheProgram() {
    Thrower thrower;
    // Each message with the text expected in the report: a full stop is added unless the message
    // already ends with a stop or a dash, so "Out of memory" becomes "Out of memory."
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("'x' is not a valid integer value"),
         QStringLiteral("'x' is not a valid integer value.")},
        {QStringLiteral("ends with a stop."), QStringLiteral("ends with a stop.")},
        {QStringLiteral("ends with a dash-"), QStringLiteral("ends with a dash-")},
        {QStringLiteral("std"), QStringLiteral("Out of memory.")}};
    for (const auto& [message, shown] : cases) {
        // Leaves only the current case's box to be checked.
        Boxes().clear();
        thrower.message = message;
        QEvent event(QEvent::User);
        // Delivery is synchronous, so the event can live on the stack and the report is already
        // there for the check below.
        QCoreApplication::sendEvent(&thrower, &event);
        VerifyBoxes(Expect::Report, shown);
    }
}

int main(int argc, char* argv[]) {
    return radixel::RunWindowTest<MsgBoxTest>(argc, argv);
}

#include "msgbox_test.moc"
