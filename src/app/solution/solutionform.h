#pragma once

#include "solution/sheet/sheet.h"
#include "solution/variants/taskkind.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QDialog;
class QKeyEvent;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QResizeEvent;

namespace Ui {
class TSolutionForm;
}

namespace radixel {

class SheetWidget;

// The "Решение" window: how the result shown came about, drawn as the classroom writes it. It
// stays open beside its owner while the user works; the owner gives it each new solution and
// clears it when a field changes. The steps can be copied (text and picture), saved as PNG,
// SVG or PDF, and printed.
class TSolutionForm : public QWidget {
    Q_OBJECT

public:
    explicit TSolutionForm(QWidget* owner);
    ~TSolutionForm() override;

    // `name`: what a saved or printed copy is offered under (the task in words), without an
    // extension.
    void ShowSheet(sheet::Sheet sheet, const QString& text, const QString& name = {});
    // No solution for what the owner shows now: a hint in its place, nothing to copy or save.
    void Clear(const QString& hint);
    // A checked answer's verdict above the sheet shown, until the next sheet or hint.
    void ShowVerdict(const QString& verdict, bool right);
    QString Verdict() const; // empty while none is shown
    // The kind «Варианты…» offers first: tasks like the conversion shown; none once it is gone.
    void SetVariantKind(const std::optional<variants::KindRequest>& kind);
    // Opens the «Варианты» dialog, modal.
    void OpenVariants();

    // What the buttons do once a file or a printer is chosen; a failure is shown in a message
    // box, and the result says whether it worked.
    bool SaveTo(const QString& path);
    bool PrintTo(QPagedPaintDevice& printer);
    void CopyToClipboard();
    // The name of a copy, without an extension, and the print dialog's file named after it
    // (Qt names it only on X11, and only from the document's name).
    QString DocumentName() const;
    void NameOutputFile(QLineEdit& fileName) const;
    // What «Печать…» opens when there is a printer: Qt's preview of the pages as they will
    // print, whose print dialog (made when asked for) has its file named after the task; null
    // when printing is missing from the install.
    std::unique_ptr<QDialog> PrintPreview();

    SheetWidget& Sheet() const;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // In the order of their row.
    std::array<QPushButton*, 4> Buttons() const;
    void ApplyFonts();
    void EnableButtons(bool enabled);
    void BtnSaveClick();
    void BtnPrintClick();
    void ReportFailure(const QString& message);
    void PlaceInFrame();
    void PlaceForSheet();
    void StandAlone();
    // The window's size that shows the whole sheet at a width, a wide block widening it.
    QSize SizeForSheet(int width);
    bool ButtonsFitInARow(int width) const;
    void ArrangeButtons();
    void FitLinesToWindow();

    std::unique_ptr<::Ui::TSolutionForm> ui_;
    QString name_;
    std::optional<variants::KindRequest> variantKind_;
};

} // namespace radixel
