#include "app/common/dialogstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QSettings>
#include <QStringList>
#include <QTest>

using radixel::RunOnlyDialogState;

namespace {

#ifndef Q_OS_WIN
// Every file and folder under a folder, by its path inside it.
QStringList Tree(const QString& folder) {
    QStringList paths;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        paths << QDir(folder).relativeFilePath(entries.next());
    }
    paths.sort();
    return paths;
}

// A file dialog made and destroyed, as every one the program opens is: Qt writes its state
// when it is destroyed, shown or not.
void OpenAFileDialog() {
    QFileDialog dialog(nullptr, QStringLiteral("Сохранить решение"), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}
#endif

// An organization of the test's own, so that no other program's settings are touched.
QString TestOrganization() {
    return QStringLiteral("RadixelDialogStateTest%1").arg(QCoreApplication::applicationPid());
}

} // namespace

class TDialogStateTest : public QObject {
    Q_OBJECT

private slots:
    // What Windows does, here with an organization of its own: the dialog group as it was, the
    // other groups untouched, and an organization that was not there gone again.
    void restoringPutsTheGroupBack() {
        const QString organization = TestOrganization();
        {
            const RunOnlyDialogState state = RunOnlyDialogState::Restoring(organization);
            QSettings(QSettings::UserScope, organization)
                .setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///x"));
        }
        QVERIFY(QSettings(QSettings::UserScope, organization).allKeys().isEmpty());

        {
            QSettings before(QSettings::UserScope, organization);
            before.setValue(QStringLiteral("FileDialog/history"), QStringLiteral("a"));
            before.setValue(QStringLiteral("Other/key"), QStringLiteral("b"));
        }
        {
            const RunOnlyDialogState state = RunOnlyDialogState::Restoring(organization);
            QSettings during(QSettings::UserScope, organization);
            during.setValue(QStringLiteral("FileDialog/history"), QStringLiteral("x"));
            during.setValue(QStringLiteral("FileDialog/viewMode"), QStringLiteral("Detail"));
            during.setValue(QStringLiteral("Other/key"), QStringLiteral("c"));
        }
        QSettings after(QSettings::UserScope, organization);
        QCOMPARE(after.value(QStringLiteral("FileDialog/history")).toString(), QStringLiteral("a"));
        QVERIFY(!after.contains(QStringLiteral("FileDialog/viewMode")));
        // Only the dialogs' group is the program's to put back.
        QCOMPARE(after.value(QStringLiteral("Other/key")).toString(), QStringLiteral("c"));
        after.clear();
        after.sync();
    }

    // The program's own way here: a file dialog under a scratch home leaves nothing in it, where
    // without it Qt writes its QtProject.conf (the scratch HOME comes from the test's
    // environment).
    void fileDialogsLeaveNothingInTheHome() {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps Qt's settings in the registry (restoringPutsTheGroupBack)");
#else
        const QString home = QDir::homePath();
        QVERIFY2(home.contains(QStringLiteral("dialogstate_home")), qPrintable(home));
        OpenAFileDialog();
        const QStringList written = Tree(home);
        QVERIFY2(written.contains(QStringLiteral(".config/QtProject.conf")),
                 qPrintable(written.join(u' ')));
        QVERIFY(QFile::remove(home + QStringLiteral("/.config/QtProject.conf")));

        const QStringList cleaned = Tree(home);
        {
            const RunOnlyDialogState state;
            OpenAFileDialog();
            OpenAFileDialog();
        }
        QCOMPARE(Tree(home), cleaned);
#endif
    }
};

QTEST_MAIN(TDialogStateTest)
#include "dialogstate_test.moc"
