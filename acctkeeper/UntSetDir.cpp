/*
 * Lets the user choose a folder from a tree, with a box of mounted volumes to jump between them.
 * pickFolder is the way in: it first looks for an answer prepared in PromptSeam and otherwise runs
 * the dialog modally. Both ways return the path in the same cleaned form, or no value when the
 * choice was cancelled.
 */
#include "acctkeeper/UntSetDir.h"

#include "acctkeeper/FormKeys.h"
#include "acctkeeper/ServiceLook.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace acctkeeper {

namespace {
const QString Caption = QStringLiteral("设置帐套备份目录");

// cleanPath removes a trailing separator but keeps the root: "/data/backup/" becomes
// "/data/backup" and "/" stays "/". An empty path becomes "/".
QString withoutTrailingSeparator(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}
} // namespace

TFrmSetDir::TFrmSetDir(const QString &startFolder, QWidget *parent)
    : QDialog(parent)
    , m_startFolder(startFolder)
{
    buildUi();
    // Needs the model and the tree, so it has to follow buildUi.
    openFolder(startFolder);
}

void TFrmSetDir::buildUi()
{
    setWindowTitle(Caption);
    resize(320, 360);
    auto *layout = new QVBoxLayout(this);
    DriveComboBox1 = new QComboBox(this);
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready are left out, and a root path that is mounted more than once
        // is listed once.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    roots.sort();
    DriveComboBox1->addItems(roots);
    layout->addWidget(DriveComboBox1);

    m_model = new QFileSystemModel(this);
    // Only folders and drives are listed, without the "." and ".." entries.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setModel(m_model);
    // Column 0 holds the name; the model's other columns, such as size and date, are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    layout->addWidget(DirectoryListBox1, 1);

    auto *buttons = new QHBoxLayout;
    PanOk = makeButton(QStringLiteral("确定(&O)"), this, WindowFamily::Dialog);
    PanCancel = makeButton(QStringLiteral("退出(&Q)"), this, WindowFamily::Dialog);
    buttons->addStretch();
    buttons->addWidget(PanOk);
    buttons->addWidget(PanCancel);
    layout->addLayout(buttons);

    connect(PanOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(PanCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the box was filled: adding the first entries changes the current index,
    // which would otherwise call openFolder before the start folder is set.
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, &TFrmSetDir::DriveComboBox1Change);
    installFormKeys(this);
    applyServiceLook(this);
}

void TFrmSetDir::DriveComboBox1Change(int index)
{
    // The index is -1 when the box has no current entry.
    if (index >= 0)
        openFolder(DriveComboBox1->itemText(index));
}

void TFrmSetDir::openFolder(const QString &folder)
{
    // A path that is missing or is a file falls back to the home folder; a relative one is made
    // absolute before the model looks it up.
    const QString path = QFileInfo(folder).isDir() ? QFileInfo(folder).absoluteFilePath() : QDir::homePath();
    const QModelIndex index = m_model->index(path);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
    DirectoryListBox1->expand(index);
}

QString TFrmSetDir::folder() const
{
    const QModelIndex index = DirectoryListBox1->currentIndex();
    // With nothing selected in the tree, the folder given to the constructor is returned.
    return withoutTrailingSeparator(index.isValid() ? m_model->filePath(index) : m_startFolder);
}

std::optional<QString> pickFolder(const QString &startFolder)
{
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("folder"), Caption)) {
        // A null answer stands for a cancelled dialog, so it gives no value instead of a path.
        if (answer->isNull())
            return std::nullopt;
        return withoutTrailingSeparator(answer->toString());
    }
    TFrmSetDir form(startFolder, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.folder();
}

} // namespace acctkeeper
