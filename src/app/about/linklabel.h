#pragma once

#include <QLabel>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace radixel {

// A label that works as a link for every way of reaching it: a left click, the keyboard
// (it takes the focus, frames its text while it has it, and opens on Enter, keypad Enter or
// Space) and assistive technology, which is told it is a link with a press action.
class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* parent = nullptr);

    // What a click, a key or an assistive tool's press does.
    void Press();

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect FocusFrame() const;
};

} // namespace radixel
