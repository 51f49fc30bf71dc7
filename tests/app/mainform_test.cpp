// The main window as a whole on the offscreen platform: its form, labels, focus order, the
// About button and the answer to a second start.
#include "mainformfixture.h"

#include <QAccessible>
#include <QLabel>

using namespace radixel;

class MainFormTest : public QObject, protected MainFormFixture {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void windowLayout();
    void controlsLayout_data();
    void controlsLayout();
    void labelsNameTheirFields();
    void focusStartsOnConvertAndTabVisitsInOrder();
    void spaceOnConvertReportsMissingInput();
    void aboutButtonShowsAFreshModalAboutWindow();
    void restoreFromMinimized();
    void restoreActivatesTheWindow();
};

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
    QTest::newRow("BtnAbout") << "QPushButton" << QRect(203, 184, 144, 31) << "О программе";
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
