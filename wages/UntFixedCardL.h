#pragma once

#include "wages/WageForms.h"

class QAction;
class QMenu;
class QTabWidget;
class TKvPanel;

namespace wages {
class FixedGrid;
}

// The hub of the asset cards: the cards in service and the reduction
// records; opens the card window, undoes and deletes reductions, filters,
// prints and starts the asset reports and the depreciation table.
class TFrmFixedCardL : public wages::TWageDialog
{
    Q_OBJECT
public:
    explicit TFrmFixedCardL(QWidget *parent = nullptr);

    QTabWidget *Pages = nullptr;
    wages::FixedGrid *Cards = nullptr;
    wages::FixedGrid *Reductions = nullptr;
    TKvPanel *PanEdit = nullptr;
    TKvPanel *PanReport = nullptr;
    TKvPanel *PanRestore = nullptr;
    TKvPanel *PanDelete = nullptr;
    QMenu *PopupEdit = nullptr;
    QMenu *PopupReport = nullptr;
    QAction *ActView = nullptr;
    QAction *ActEdit = nullptr;
    QAction *ActReduce = nullptr;

    void ViewClick();
    void EditClick();
    void ReduceClick();
    void FilterClick();
    void LoadCardList();
    void LoadReductionList();
    void RestoreClick();
    void DeleteClick();
    void PrintClick();
    // The edit entries as the menu shows them over the current card.
    void refreshEditMenu();

protected:
    void closing() override;

private:
    void openCard(int mode);
    void openReport(const QString &title, const QString &kind, bool chooseColumns);
};
