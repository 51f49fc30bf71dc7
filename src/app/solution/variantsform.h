#pragma once

#include "solution/variants/taskkind.h"
#include "solution/variants/variantset.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QPagedPaintDevice;

namespace Ui {
class TVariantsForm;
}

namespace radixel {

// «Варианты»: a class set of variants of equal tasks made from the kinds, the counts and the
// set's number chosen here, saved as a PDF or printed: a page for each variant, the key, and
// the worked solutions when asked for. Opened from the "Решение" window, with tasks like the
// conversion it shows offered first and chosen.
class TVariantsForm : public QDialog {
    Q_OBJECT

public:
    TVariantsForm(QWidget* owner, const std::optional<variants::KindRequest>& current);
    ~TVariantsForm() override;

    // The set as chosen, or why it cannot be made.
    std::variant<variants::VariantSet, variants::VariantError> MakeSet() const;
    // What the buttons do once a file or a printer is chosen; a failure, or a set that cannot be
    // made, is shown in a message box, and the result says whether it worked.
    bool SaveTo(const QString& path);
    bool PrintTo(QPagedPaintDevice& printer);
    // The PDF's name without a folder, or empty while the set cannot be made.
    QString SuggestedFileName() const;

private:
    void FillKinds(const std::optional<variants::KindRequest>& current);
    void KeepTasksForKinds();
    void DrawSetNumber();
    void BtnSaveClick();
    void BtnPrintClick();
    std::optional<variants::VariantSet> MadeOrReported();
    void ReportFailure(const QString& message);

    std::unique_ptr<::Ui::TVariantsForm> ui_;
    std::vector<variants::KindRequest> kinds_; // by row of the kind list
};

} // namespace radixel
