#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class QKeyEvent;

namespace radixel {

namespace Ui {
class TAboutForm;
}

// Pushes an application-wide cursor for its lifetime, so the cursor cannot outlive the
// window that set it.
class TOverrideCursor {
public:
    explicit TOverrideCursor(const QCursor& cursor);
    ~TOverrideCursor();
    TOverrideCursor(const TOverrideCursor&) = delete;
    TOverrideCursor& operator=(const TOverrideCursor&) = delete;
};

// The modal About window: the version text and the link to the developer's web site.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* owner);
    ~TAboutForm() override;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyFonts();
    bool FitMemoToText();
    void FormCreate();
    bool FormKeyPress(const QKeyEvent& event); // true when it used the key
    void LblProgSiteMouseEnter();
    void LblProgSiteMouseLeave();
    void LblProgSiteClick();
    void SetLinkColor(const QColor& color);

    std::unique_ptr<Ui::TAboutForm> ui;
    // Set while the pointer is over the link; dropping it restores the previous cursor.
    std::optional<TOverrideCursor> HandCursor;
};

} // namespace radixel
