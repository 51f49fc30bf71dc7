#pragma once

#include <QPushButton>
#include <functional>

namespace radixel {

// A push button whose click handler is run by the application at the event-dispatch boundary,
// not in a slot. The handlers of the main window may throw ConvertError, which must reach the
// application's report through event dispatch alone: Qt forbids exceptions through signal-slot
// calls.
class ClickButton : public QPushButton {
    Q_OBJECT

public:
    explicit ClickButton(QWidget* parent = nullptr);

    void SetOnClick(std::function<void()> onClick);

protected:
    bool event(QEvent* event) override;

private:
    void NoteClick();

    std::function<void()> onClick_;
    bool inEvent_ = false;
    bool clickDue_ = false;
};

} // namespace radixel
