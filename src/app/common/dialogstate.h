#pragma once

#include <QString>
#include <QVariant>
#include <map>

namespace radixel {

// Qt's file dialog keeps its state (the folder last seen, its history, its view) among the
// settings of Qt itself, which every Qt program of the user shares: ~/.config/QtProject.conf,
// or HKCU\Software\QtProject on Windows, written whenever a file dialog is destroyed. Radixel
// keeps no settings: for as long as one of these lives, what the dialogs remember lasts only
// until the program ends.
//   Linux and other systems of settings files: the user's settings files of the program's Qt
//   go nowhere they could be written (the program has none of its own).
//   Windows, whose registry cannot be pointed elsewhere: what the organization's file dialog
//   group held when this was made is put back when it goes, and an organization that was not
//   there is taken away again.
class RunOnlyDialogState {
public:
    // The organization whose settings the dialogs write; Qt's own unless a test names its own.
    explicit RunOnlyDialogState(QString organization = QStringLiteral("QtProject"));
    ~RunOnlyDialogState();

    RunOnlyDialogState(const RunOnlyDialogState&) = delete;
    RunOnlyDialogState& operator=(const RunOnlyDialogState&) = delete;

    // What Windows does, on any system: for the test of it with an organization of its own.
    static RunOnlyDialogState Restoring(QString organization);

private:
    struct RestoreTag {};
    RunOnlyDialogState(QString organization, RestoreTag);

    void Remember();
    void PutBack() const;

    QString organization_;
    bool restoring_ = false;
    bool organizationExisted_ = false;
    std::map<QString, QVariant> fileDialogGroup_;
};

} // namespace radixel
