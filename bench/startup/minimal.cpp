// The yardstick: the smallest Qt Widgets window with the widgets of the main window: its labels,
// fields and buttons, at their places, with their texts; with Qt's own Russian texts loaded, as a
// program with a Russian interface loads them (its fields' context menus, its message boxes).
//   minimal WIDTH,HEIGHT [KIND X,Y,WIDTH,HEIGHT TEXT]...     KIND: label, edit or button
// The window's size and the widgets are given by run.sh, as the main window's form lays them out.
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <optional>

namespace {

std::optional<QList<int>> Numbers(const QString& text, const qsizetype count) {
    const QStringList parts = text.split(u',');
    if (parts.size() != count) {
        return std::nullopt;
    }
    QList<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        numbers.append(part.toInt(&ok));
        if (!ok) {
            return std::nullopt;
        }
    }
    return numbers;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTranslator russian;
    if (russian.load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&russian);
    }
    const QStringList arguments = app.arguments().mid(1);
    const std::optional<QList<int>> size =
        arguments.isEmpty() ? std::nullopt : Numbers(arguments.first(), 2);
    if (!size) {
        std::fputs("usage: minimal WIDTH,HEIGHT [KIND X,Y,WIDTH,HEIGHT TEXT]...\n", stderr);
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize((*size)[0], (*size)[1]);
    const QStringList widgets = arguments.mid(1);
    if (widgets.size() % 3 != 0) {
        std::fputs("minimal: each widget is KIND X,Y,WIDTH,HEIGHT TEXT\n", stderr);
        return 2;
    }
    for (qsizetype i = 0; i < widgets.size(); i += 3) {
        const QString& kind = widgets[i];
        const std::optional<QList<int>> rect = Numbers(widgets[i + 1], 4);
        const QString& text = widgets[i + 2];
        QWidget* widget = nullptr; // owned by the window
        if (kind == u"label") {
            widget = new QLabel(text, &window);
        } else if (kind == u"edit") {
            widget = new QLineEdit(text, &window);
        } else if (kind == u"button") {
            widget = new QPushButton(text, &window);
        }
        if (widget == nullptr || !rect) {
            std::fprintf(stderr, "minimal: not a widget: %s %s\n", qPrintable(kind),
                         qPrintable(widgets[i + 1]));
            return 2;
        }
        widget->setGeometry((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    }
    window.show();
    return app.exec();
}
