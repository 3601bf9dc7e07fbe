/*
 * Declares a dialog that shows stored cards through a tree, an icon list and a grid. Tree nodes
 * lead to the views, while m_rows keeps the dialog's own list of cards and m_search records the
 * current mode. The action handlers are plain public methods, so they can be called directly as
 * well as connected to signals.
 */
#pragma once

#include "admin/CardStore.h"

#include <QDialog>

// Forward declarations are enough while this header only holds pointers to these widgets; a source
// file that calls their methods includes the Qt headers itself.
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The card file: a tree of boxes and cards, the boxes as icons, the cards of
// the box shown in a grid.
class TFrmCardCase : public QDialog
{
    Q_OBJECT
public:
    TFrmCardCase();

    enum NodeKind { RootNode, BoxNode, CardNode };

    QTreeWidget *tree() const { return TreeCards; }
    QTableWidget *grid() const { return GridCards; }
    QListWidget *boxIcons() const { return ListBoxes; }
    bool searchMode() const { return m_search; }
    // Hands out a reference to the dialog's own list, so a caller that must keep the rows across a
    // reload takes a copy.
    const QList<Card> &shownCards() const { return m_rows; }
    QTreeWidgetItem *boxNode(const QString &name) const;
    QTreeWidgetItem *cardNode(int cardId) const;

    void AddClick();
    void ModifyClick();
    void DeleteClick();
    void SearchClick();
    void PrintClick();
    void TitleClick(int column);
    // A card node dropped on a node; only another box takes it.
    void DropCard(QTreeWidgetItem *card, QTreeWidgetItem *target);

protected:
    void done(int result) override;

private:
    void buildUi();
    void BuildTree();
    void rebuildBoxCards(QTreeWidgetItem *box, int selectCardId);
    void loadBox(int boxId);
    void showGrid(const QList<Card> &cards);
    void showNode(QTreeWidgetItem *item);
    void selectNode(QTreeWidgetItem *item);
    void TreeChange();
    void GridRowChange();
    void GridDblClick();
    void setSearchMode(bool on);
    void afterEditor(QTreeWidgetItem *box, int cardId);
    void openEditor(const QString &mode, int boxId, int cardId, QTreeWidgetItem *box);
    bool refuse(const QString &message);
    // The optional keeps "no name given" apart from an empty string, so test it before reading the
    // value.
    std::optional<QString> askBoxName(const QString &caption, const QString &preset);
    QTreeWidgetItem *root() const;

    QTreeWidget *TreeCards = nullptr;
    QStackedWidget *Views = nullptr;
    QListWidget *ListBoxes = nullptr;
    QTableWidget *GridCards = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnModify = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnPrint = nullptr;

    CardOrder m_order;
    QList<Card> m_rows;
    CardStatement m_shown; // the statement m_rows were read with
    int m_shownBox = 0;
    bool m_search = false;
    bool m_guard = false;
    int m_logId = 0;
    bool m_closed = false;
};
