#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QFileSystemModel;
class QTreeView;

class TKvPanel;

namespace acctkeeper {

// The folder picker: a volume box over a folder list.
class TFrmSetDir : public QDialog
{
public:
    explicit TFrmSetDir(const QString &startFolder, QWidget *parent = nullptr);

    // The chosen folder without a trailing separator (except the root).
    QString folder() const;
    void openFolder(const QString &folder);

    QComboBox *DriveComboBox1 = nullptr;
    QTreeView *DirectoryListBox1 = nullptr;
    TKvPanel *PanOk = nullptr;
    TKvPanel *PanCancel = nullptr;

private:
    void buildUi();
    void DriveComboBox1Change(int index);

    QFileSystemModel *m_model = nullptr;
    QString m_startFolder;
};

// Shows the picker modally on startFolder; the folder on "确定(&O)".
std::optional<QString> pickFolder(const QString &startFolder);

} // namespace acctkeeper
