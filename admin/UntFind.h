#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// The card file's search: one of the grid's columns and a text it contains.
class TFrmFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmFind(const QStringList &items);

    QComboBox *itemList() const { return CmbItem; }
    QLineEdit *contentEdit() const { return EdtContent; }
    int itemIndex() const;
    QString content() const;

    void OkClick();

private:
    QComboBox *CmbItem = nullptr;
    QLineEdit *EdtContent = nullptr;
};
