#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QKeyEvent;

namespace Ui {
class TSolutionForm;
}

namespace radixel {

// The modal "Решение" window: how the last result came about, step by step, in a fixed-width
// font so that the columns of the step tables line up. The text can be selected or copied
// whole.
class TSolutionForm : public QDialog {
    Q_OBJECT

public:
    TSolutionForm(QWidget* owner, const QString& steps);
    ~TSolutionForm() override;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyFonts();
    void BtnCopyClick();

    std::unique_ptr<::Ui::TSolutionForm> ui_;
};

} // namespace radixel
