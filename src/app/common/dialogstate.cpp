/*
 * Snapshots one settings group on construction and writes it back on destruction, or else points
 * the user's settings paths where no write succeeds. restoring_ records which of the two applies,
 * and the destructor calls PutBack() only when it is set. Remember() has to run before a dialog
 * writes, since whatever it reads becomes the state to return to.
 */
#include "app/common/dialogstate.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <utility>

namespace radixel {

namespace {

const QString kFileDialogGroup = QStringLiteral("FileDialog");

bool OrganizationExists(const QString& organization) {
#ifdef Q_OS_WIN
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat)
        .childGroups()
        .contains(organization, Qt::CaseInsensitive);
#else
    return QFileInfo::exists(QSettings(QSettings::UserScope, organization).fileName());
#endif
}

void RemoveOrganization(const QString& organization) {
#ifdef Q_OS_WIN
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat)
        .remove(organization);
#else
    QFile::remove(QSettings(QSettings::UserScope, organization).fileName());
#endif
}

} // namespace

RunOnlyDialogState::RunOnlyDialogState(QString organization)
    : organization_(std::move(organization)) {
#ifdef Q_OS_WIN
    restoring_ = true;
    Remember();
#else
    // A folder inside a file cannot be made: every write of the user's settings fails there,
    // quietly, and nothing is read from the user's own.
    const QString nowhere = QStringLiteral("/dev/null/radixel-keeps-no-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
#endif
}

RunOnlyDialogState::RunOnlyDialogState(QString organization, RestoreTag)
    : organization_(std::move(organization)), restoring_(true) {
    Remember();
}

RunOnlyDialogState RunOnlyDialogState::Restoring(QString organization) {
    // Copying is deleted, so the result must be built in place from this temporary; returning a
    // named local would not compile.
    return RunOnlyDialogState(std::move(organization), RestoreTag{});
}

RunOnlyDialogState::~RunOnlyDialogState() {
    if (restoring_) {
        PutBack();
    }
}

void RunOnlyDialogState::Remember() {
    organizationExisted_ = OrganizationExists(organization_);
    QSettings settings(QSettings::UserScope, organization_);
    settings.beginGroup(kFileDialogGroup);
    // allKeys() gives names relative to the open group, so PutBack() has to prefix them: "history"
    // goes back as "FileDialog/history".
    for (const QString& key : settings.allKeys()) {
        fileDialogGroup_.emplace(key, settings.value(key));
    }
}

void RunOnlyDialogState::PutBack() const {
    {
        QSettings settings(QSettings::UserScope, organization_);
        // Clearing first drops keys added since Remember(), which the loop alone would leave.
        settings.remove(kFileDialogGroup);
        for (const auto& [key, value] : fileDialogGroup_) {
            settings.setValue(kFileDialogGroup + u'/' + key, value);
        }
        // Flushed and closed before the organization is removed, so that no late write brings it
        // back.
        settings.sync();
    }
    if (!organizationExisted_) {
        RemoveOrganization(organization_);
    }
}

} // namespace radixel
