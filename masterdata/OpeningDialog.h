#pragma once

// What the opening-balance hub and its entry dialogs share: the public
// fields the hub sets before showing a dialog and reads after it, and the
// dialogs of each category by class name.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class TFrmInitEntryDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    QString DialogMode; // "New" or "Edit"
    // The entry to edit; after a save, the entry saved.
    QString EntryCode;
    QString EntryStoreRoomCode;
    QString EntryCorpCode;
    // Run after a save that keeps the dialog open for the next entry, so the
    // hub lists and selects the entry just saved.
    std::function<void()> EntrySaved;

protected:
    // Colours on every show, FormShow on the first.
    void showEvent(QShowEvent *event) override;
    // Fills the dialog once it is first shown.
    virtual void FormShow() { }

private:
    bool m_shown = false;
};

using InitEntryDialogFactory = std::function<std::unique_ptr<TFrmInitEntryDialog>()>;
void RegisterInitEntryDialog(const QString &className, InitEntryDialogFactory factory);
// A new dialog of that class; nullptr when none is registered.
std::unique_ptr<TFrmInitEntryDialog> CreateInitEntryDialog(const QString &className);
bool IsInitEntryDialogRegistered(const QString &className);
