#include "platform/app/FileDialogText.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

// The columns of Qt's file model: name, size, kind, date modified.
enum Column { SizeColumn = 1, KindColumn = 2, DateColumn = 3 };

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    static const char *const units[] = { "KB", "MB", "GB", "TB" };
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

class ChineseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid() || index.column() < SizeColumn)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case SizeColumn:
            return info.isDir() ? QString() : sizeText(info.size());
        case KindColumn:
            if (info.isRoot())
                return QStringLiteral("驱动器");
            if (info.isDir())
                return QStringLiteral("文件夹");
            return info.suffix().isEmpty() ? QStringLiteral("文件")
                                           : QStringLiteral("%1 文件").arg(info.suffix().toUpper());
        case DateColumn:
            return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt sizes the detail columns for its own English texts ("10/29/81 02:02PM");
// the texts above are wider, so each column is widened to what it shows,
// and the date column to a date even before the folder is read.
void widenDetailColumns(QTreeView *view)
{
    QHeaderView *header = view->header();
    const int dateWidth = view->fontMetrics().horizontalAdvance(
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
    for (int column = SizeColumn; column <= DateColumn && column < header->count(); ++column) {
        int wanted = std::max(
            static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (column == DateColumn)
            wanted = std::max(wanted, dateWidth);
        if (wanted > header->sectionSize(column))
            header->resizeSection(column, wanted);
    }
}

} // namespace

void LocalizeFileDialog(QWidget *window)
{
    auto *dialog = qobject_cast<QFileDialog *>(window);
    // Only Qt's own dialog has a file model; a desktop's dialog speaks the
    // desktop's language.
    if (!dialog || !dialog->findChild<QFileSystemModel *>())
        return;
    if (dynamic_cast<ChineseFileColumns *>(dialog->proxyModel()))
        return;
    dialog->setProxyModel(new ChineseFileColumns(dialog));
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    widenDetailColumns(view);
    QObject::connect(dialog->findChild<QFileSystemModel *>(), &QFileSystemModel::directoryLoaded, view,
        [view] { widenDetailColumns(view); });
}

} // namespace platform
