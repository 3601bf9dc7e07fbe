/*
 * Shows the CorpQuery rows stored under one key, which a ranking procedure produces for a rank
 * code and a date range. FormShow() and the search button both end in Fill(), which replaces the
 * rows and has the base class open the grid; the base works with GridSql(), GridParams() and
 * GridOpened() from here. QueryKey, RankProcedure and RankCode must be set before FormShow().
 * Closing the window deletes stored rows again.
 */
#include "queries/UntCorpQuerySell.h"

#include "core/KvPanel.h"
#include "core/Sound.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "queries/SellSort.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Zero-based place of the bill number, both in SetColumnLayout() and in GridSql(); it has to move
// along if a column is put in before it.
const int ListNoColumn = 2;

// Year first with fixed widths, so such dates compare correctly as plain text, which
// PanelSearchClick() relies on.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

TFrmCorpQuerySell::TFrmCorpQuerySell(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Dialog, parent)
{
    setObjectName(QStringLiteral("FrmCorpQuerySell"));
    setWindowTitle(QStringLiteral("销售明细"));
    LblCaption->hide();
    LblDate->hide();
    LblSum->hide();
    SetInitialOrder(QStringLiteral("HappenDate"));
    SetSortKeys({QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("WareCode")});
    // The eleven titles belong to the first eleven columns of GridSql() in the same order.
    // ListType, ListNo, ANo and RedNo follow without a title and serve sorting and the red rows.
    SetColumnLayout({QStringLiteral("店别"), QStringLiteral("单据类型"), QStringLiteral("单据号"), QStringLiteral("日期"),
                     QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("数量"),
                     QStringLiteral("不含税价"), QStringLiteral("销售金额"), QStringLiteral("税额"),
                     QStringLiteral("折扣额")},
                    {80, 80, 80, 70, 70, 100, 70, 70, 70, 70, 70});
    if (DM)
        SetGridDataSet(&DM->QryGeneral);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The colour is asked for by row when it is needed, so it follows m_redRows after each refill.
    // Other rows get an invalid QColor, meaning no colour of their own.
    if (auto *zebra = dynamic_cast<TZebraDelegate *>(DBGrid->itemDelegate()))
        zebra->rowTextColor = [this](int row) { return IsRedRow(row) ? ColorPalette[33] : QColor(); };

    auto *dates = new QHBoxLayout;
    // Makes one date field with its button. The edit and button parameters are references to the
    // members, so the call itself fills them in.
    auto dateEdit = [this, dates](const QString &label, const char *name, QLineEdit *&edit, TKvPanel *&button,
                                  const char *buttonName) {
        dates->addWidget(new QLabel(label, this));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // Dates cannot be typed; they come from FormShow() or PickDate().
        edit->setReadOnly(true);
        edit->setFixedWidth(100);
        edit->installEventFilter(this);
        dates->addWidget(edit);
        button = new TKvPanel(QStringLiteral("…"), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setColorFamily(WindowFamily::Dialog);
        button->setFixedWidth(26);
        QLineEdit *target = edit;
        // The handler outlives this call, so it holds a copy of the pointer.
        connect(button, &QPushButton::clicked, this, [this, target] { PickDate(target); });
        dates->addWidget(button);
    };
    dateEdit(QStringLiteral("起始日期"), "EditFirst", EditFirst, SBtnFirst, "SBtnFirst");
    dateEdit(QStringLiteral("终止日期"), "EditEnd", EditEnd, SBtnEnd, "SBtnEnd");
    dates->addStretch();
    MainLayout->insertLayout(0, dates);

    PanelSearch = AddButton(QStringLiteral("执行查询(&S)"), [this] { PanelSearchClick(); });
    PanelExit = AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    resize(900, 480);
}

void TFrmCorpQuerySell::FormShow()
{
    EditFirst->setText(DateFrom.isEmpty() ? Today() : DateFrom);
    EditEnd->setText(DateTo.isEmpty() ? Today() : DateTo);
    SetInitialOrder(QStringLiteral("HappenDate"));
    RunWithWait([this] { Fill(); });
}

// Runs the procedure anew for the dates now in the fields. With an empty RankCode the old rows are
// still deleted and none are added, which gives an empty grid. The inner block ends the
// transaction before the grid reads the table.
void TFrmCorpQuerySell::Fill()
{
    platform::db::Connection &db = DM->accountSet();
    {
        // The key's old lines go only when the new ones are in.
        platform::db::Transaction transaction(db);
        db.exec(QStringLiteral("DELETE FROM CorpQuery WHERE ComputerName = ?"), {QueryKey});
        if (!RankCode.isEmpty())
            CorpQuerySellExec(db, QueryKey, RankProcedure, RankCode, EditFirst->text(), EditEnd->text());
        transaction.commit();
    }
    OpenGrid();
}

// Worked example for ListNo 123: ten zeros and the number make 13 characters, reading starts at 3
// + 1 = 4, and the ten characters from there are 0000000123.
QString TFrmCorpQuerySell::GridSql() const
{
    // The number left-padded with zeros to ten digits.
    return QStringLiteral("SELECT FullName, CNListType, SUBSTR('0000000000' || CAST(ListNo AS VARCHAR(10)), "
                          "LENGTH(CAST(ListNo AS VARCHAR(10))) + 1, 10) AS ListNoNew, HappenDate, WareCode, WareName, "
                          "Numb, ExTaxPrice, PaymentAndTax, Tax, AgioSum, ListType, ListNo, ANo, RedNo "
                          "FROM CorpQuery WHERE ComputerName = ?");
}

QVariantList TFrmCorpQuerySell::GridParams() const
{
    return {QueryKey};
}

void TFrmCorpQuerySell::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    rows->fieldByName(QStringLiteral("Numb")).displayFormat = QtyFormat;
    for (const char *name : {"ExTaxPrice", "PaymentAndTax", "Tax", "AgioSum"})
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
    // These are row positions, so they must be collected again on every opening, as a new sort
    // order moves the rows.
    m_redRows = RowsWithFlag(QStringLiteral("RedNo"));
}

QString TFrmCorpQuerySell::TitleSortField(int column) const
{
    // The padded number sorts as the number it is.
    if (column == ListNoColumn)
        return QStringLiteral("ListNo");
    return TFrmQueryBase::TitleSortField(column);
}

// Sorting goes through Fill() and not just OpenGrid(), so the procedure runs again.
void TFrmCorpQuerySell::Resort()
{
    Fill();
}

void TFrmCorpQuerySell::PanelSearchClick()
{
    // A text comparison, valid for yyyy-MM-dd: 2024-09-30 comes before 2024-10-01. Equal dates
    // pass and ask for a single day. A new search also returns to the order by date.
    if (EditEnd->text() >= EditFirst->text()) {
        SetInitialOrder(QStringLiteral("HappenDate"));
        RunWithWait([this] { Fill(); });
        return;
    }
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("起始日期不能大于终止日期！"), QStringLiteral("确定"));
    EditFirst->setFocus();
}

void TFrmCorpQuerySell::PickDate(QLineEdit *edit)
{
    const QString typed = edit->text().trimmed();
    QString picked;
    // The calendar starts from the date in the field, or from today if that is blank.
    SelectDate(typed.isEmpty() ? Today() : typed, picked);
    edit->setText(picked);
}

bool TFrmCorpQuerySell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == EditFirst || watched == EditEnd)) {
        PickDate(static_cast<QLineEdit *>(watched));
        return true;
    }
    return TFrmQueryBase::eventFilter(watched, event);
}

void TFrmCorpQuerySell::done(int result)
{
    // Clean-up needs a data module with a database source and is skipped otherwise. It runs before
    // the base class finishes closing the window.
    if (DM && DM->DbSource())
        platform::Application::runGuarded([] {
            DM->accountSet().exec(QStringLiteral("DELETE FROM CorpQuery WHERE ComputerName = ?"),
                                  {GetLocalComputerName()});
        });
    TFrmQueryBase::done(result);
}
