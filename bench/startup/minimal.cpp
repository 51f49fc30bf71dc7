// The yardstick: the smallest Qt Widgets window with the four fields of the main window.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(353, 223);
    const QRect fields[] = {
        {277, 16, 70, 26}, {277, 66, 70, 26}, {176, 103, 171, 26}, {176, 144, 171, 26}};
    for (const QRect& geometry : fields) {
        auto* field = new QLineEdit(&window); // owned by the window
        field->setGeometry(geometry);
    }
    window.show();
    return app.exec();
}
