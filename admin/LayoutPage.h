#pragma once

#include <QWidget>

class QTableWidget;
class TKvPanel;

// One family's page of the bill layouts: the four grid-format buttons, the
// columns offered in the chosen format with their shown flags, and the
// buttons that show, hide and rename a column.
class TLayoutPage : public QWidget
{
    Q_OBJECT
public:
    // family 'A' (order bills) or 'B'; suffix "P" or "N" names the buttons.
    TLayoutPage(QChar family, const QString &suffix, QString &defaultSign, int editTarget, QWidget *parent = nullptr);

    TKvPanel *PanFormat[4] = {};
    QTableWidget *Grid = nullptr;
    TKvPanel *PanDisplay = nullptr;
    TKvPanel *PanUnDisplay = nullptr;
    TKvPanel *PanModifyName = nullptr;

    int Format() const;
    void ShowLayoutRows();
    void FormatClick(int format);
    void SetShown(bool shown);
    void ModifyNameClick();
    int CurrentId() const;

private:
    void refreshButtons();

    QChar m_family;
    QString &m_defaultSign;
    int m_editTarget;
};
