// The yardstick: the smallest Qt Widgets window with the four fields of the main window.
//   minimal WIDTH,HEIGHT X,Y,WIDTH,HEIGHT...
// The window's size and the fields' rectangles are given by run.sh, as the main window's form
// lays them out.
#include <QApplication>
#include <QLineEdit>
#include <QList>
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
    const QStringList arguments = app.arguments().mid(1);
    const std::optional<QList<int>> size =
        arguments.isEmpty() ? std::nullopt : Numbers(arguments.first(), 2);
    if (!size) {
        std::fputs("usage: minimal WIDTH,HEIGHT X,Y,WIDTH,HEIGHT...\n", stderr);
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize((*size)[0], (*size)[1]);
    for (const QString& argument : arguments.mid(1)) {
        const std::optional<QList<int>> rect = Numbers(argument, 4);
        if (!rect) {
            std::fprintf(stderr, "minimal: not X,Y,WIDTH,HEIGHT: %s\n", qPrintable(argument));
            return 2;
        }
        auto* field = new QLineEdit(&window); // owned by the window
        field->setGeometry((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    }
    window.show();
    return app.exec();
}
