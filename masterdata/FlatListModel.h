#pragma once

#include "platform/dataset/DataSetModel.h"

#include <QIcon>

namespace masterdata {

struct FlatListInfo;

// The grid model of the flat list browser: the stop column shows a mark
// instead of its flag, coded columns show their texts, and a transferred
// staff member's row is drawn in the disabled font colour.
class TFlatListModel : public platform::DataSetModel
{
    Q_OBJECT
public:
    TFlatListModel(platform::DataSet *dataSet, QObject *parent = nullptr);

    // The list whose columns are shown; the staff list also carries the
    // hidden columns ImagePath and MoveFlag after the shown ones.
    void setList(const FlatListInfo &list, const QStringList &titles);
    // The text of column of row as the grid shows it.
    QString shownText(int row, int column) const;
    bool rowStopped(int row) const;
    bool rowMoved(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    bool isCoded(int column) const;
    QString codedText(int column, const QString &stored) const;

    const FlatListInfo *m_list = nullptr;
    int m_moveColumn = -1;
    QIcon m_stopMark;
};

// The coded texts the lists show.
QString QryPersonnelSexGetText(const QString &stored);
QString QryInOutModeKindGetText(const QString &stored);

} // namespace masterdata
