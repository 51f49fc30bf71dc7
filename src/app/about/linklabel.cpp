#include "app/about/linklabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>

namespace radixel {

namespace {

// Tells assistive technology what a sighted user sees: a link named by its text that can be
// pressed.
class TLinkLabelAccessible : public QAccessibleWidget {
public:
    explicit TLinkLabelAccessible(TLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Link()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (Link()->isEnabled()) {
                Link()->Press();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            return {QKeySequence(Qt::Key_Return).toString(),
                    QKeySequence(Qt::Key_Space).toString()};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    TLinkLabel* Link() const { return static_cast<TLinkLabel*>(widget()); }
};

QAccessibleInterface* LinkLabelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1StringView(TLinkLabel::staticMetaObject.className())) {
        return new TLinkLabelAccessible(static_cast<TLinkLabel*>(object));
    }
    return nullptr;
}

bool IsPressKey(const QKeyEvent& event) {
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event.key();
    return plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

} // namespace

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    // Qt owns the interfaces the factory makes; installed once for every link.
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(&LinkLabelAccessible), true);
    setFocusPolicy(Qt::StrongFocus);
}

void TLinkLabel::Press() {
    emit clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
    if (!IsPressKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A held key opens the page once, not once per repeat.
    if (!event->isAutoRepeat()) {
        Press();
    }
    event->accept();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Press();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // The platform's dotted focus rectangle, in the link's own colour so that it shows on the
    // window's white whatever the colour scheme.
    QPainter painter(this);
    QPen pen(palette().color(foregroundRole()), 1);
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.drawRect(FocusFrame());
}

// Around the text rather than the whole label, which runs on past it; kept inside the label.
QRect TLinkLabel::FocusFrame() const {
    const QRect textRect =
        style()->itemTextRect(fontMetrics(), contentsRect(), alignment(), isEnabled(), text());
    // drawRect() covers one pixel more than the rectangle in each direction.
    return textRect.adjusted(-1, 0, 1, 0).intersected(rect()).adjusted(0, 0, -1, -1);
}

} // namespace radixel
