/*
 * Supplies the texts, code lookup and type key that turn the general opening-amount dialog into
 * two concrete ones, one for subjects and one for partners. Each class answers texts() with a
 * filled structure that the base class works from. Beyond that, the subject dialog shows the
 * currency of the accepted code, and the partner dialog limits typing in the code edit.
 */
#include "masterdata/UntInitSubjectInfo.h"

#include "core/MainMenuParameters.h"
#include "core/UntDm.h"
#include "masterdata/OpeningAccounts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace masterdata;

TFrmInitSubjectInfo::TFrmInitSubjectInfo(QWidget *parent)
    : TFrmInitAmountDialog(QStringLiteral("FrmInitSubjectInfo"), parent)
{
}

TFrmInitAmountDialog::Texts TFrmInitSubjectInfo::texts() const
{
    // Any FormKind other than "CostWait" counts as cash and bank.
    const bool cashBank = FormKind != QLatin1String("CostWait");
    const QString name = cashBank ? QStringLiteral("现金银行") : QStringLiteral("待摊费用");
    const QString group = cashBank ? QStringLiteral(" 期初现金银行 ") : QStringLiteral(" 期初待摊费用 ");
    CodeLookup lookup;
    lookup.caption = QStringLiteral("选择科目");
    lookup.formName = QStringLiteral("Subject");
    lookup.codeField = QStringLiteral("SubjectCode");
    lookup.recordDialog = QStringLiteral("TFrmSubjectInfo");
    // The placeholder is filled from oftenParams, set further down once the type is known;
    // together they narrow the list to subjects that already have an opening entry of this type.
    lookup.often = QStringLiteral(" AND SubjectCode IN (SELECT Code FROM Initializtion WHERE Type = ?)");
    if (cashBank) {
        lookup.fields = QStringList{QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"), QStringLiteral("Kind"),
                                    QStringLiteral("SubjectGradeName")};
        lookup.captions = QStringList{QStringLiteral("科目编码"), QStringLiteral("科目名称"), QStringLiteral("科目性质"),
                                      QStringLiteral("分级名称")};
        lookup.baseSql = QStringLiteral("SELECT SubjectCode, SubjectName, Kind, SubjectGradeName, DetailFlag "
                                        "FROM SubjectFile WHERE StopFlag = 0 AND Kind IN ('A', 'B')");
        // Column 2, counted from 0, is Kind. Letters and texts pair by position, A with 现金 and B
        // with 银行. The query admits only these two kinds, so the remaining pairs do not come up
        // here.
        lookup.displayColumn = 2;
        lookup.factText = QStringLiteral("A,B,C,D,E,F");
        lookup.displayText = QStringLiteral("现金,银行,应收,应付,存货,其它");
    } else {
        lookup.fields = QStringList{QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"),
                                    QStringLiteral("Propertiy")};
        lookup.captions = QStringList{QStringLiteral("科目编码"), QStringLiteral("科目名称"), QStringLiteral("科目属性")};
        lookup.baseSql = QStringLiteral(
            "SELECT SubjectCode, SubjectName, Propertiy, DetailFlag FROM SubjectFile WHERE StopFlag = 0");
        // The same column number means Propertiy in this field list, so the letters get a
        // different set of texts.
        lookup.displayColumn = 2;
        lookup.factText = QStringLiteral("A,B,C,D,E");
        lookup.displayText = QStringLiteral("资产,负债,权益,成本,损益");
    }
    const QString type = cashBank ? QStringLiteral("CashBank") : QStringLiteral("CostWait");
    lookup.oftenParams = {type};
    // The values are matched to the members of Texts by position, so their order must follow its
    // declaration. The group title starts with a blank for the box frame, which mid(1) drops
    // inside the message. The empty text after 期初金额 is the place where the partner dialog names
    // its second amount.
    return {type,
            cashBank ? OpeningCodeKind::CashBankSubject : OpeningCodeKind::Subject,
            QStringLiteral("选择科目"),
            group,
            QStringLiteral("新增期初") + name,
            QStringLiteral("修改期初") + name,
            QStringLiteral("查看期初") + name,
            QStringLiteral("选择科目不能为空，请填写"),
            QStringLiteral("已经存在相同的") + group.mid(1) + QStringLiteral("，请重新录入！"),
            QStringLiteral("期初金额"),
            {},
            3,
            lookup};
}

// Shows the currency name in brackets beside the amount. A subject without one hides the label, so
// that empty brackets do not appear.
void TFrmInitSubjectInfo::codeAccepted(const QString &code)
{
    const QString currency = subjectCurrencyName(DM->accountSet(), code);
    LabCurrency->setText(QStringLiteral("( ") + currency + QStringLiteral(" )"));
    LabCurrency->setVisible(!currency.isEmpty());
}

TFrmInitOughtInOutInfo::TFrmInitOughtInOutInfo(QWidget *parent)
    : TFrmInitAmountDialog(QStringLiteral("FrmInitOughtInOutInfo"), parent)
{
    // The base constructor must have created EdtCode by now.
    EdtCode->installEventFilter(this);
}

// Does not depend on FormKind. Both amounts are labelled, receivable and payable, and since code
// and name are shown as stored, the lookup needs no display column or letter texts.
TFrmInitAmountDialog::Texts TFrmInitOughtInOutInfo::texts() const
{
    CodeLookup lookup;
    lookup.caption = QStringLiteral("选择单位");
    lookup.formName = QStringLiteral("Corp");
    lookup.codeField = QStringLiteral("CorpCode");
    lookup.fields = QStringList{QStringLiteral("CorpCode"), QStringLiteral("CorpName")};
    lookup.captions = QStringList{QStringLiteral("单位编码"), QStringLiteral("单位名称")};
    lookup.baseSql = QStringLiteral("SELECT CorpCode, CorpName, DetailFlag FROM CorpFile WHERE StopFlag = 0");
    lookup.often = QStringLiteral(" AND CorpCode IN (SELECT Code FROM Initializtion WHERE Type = ?)");
    lookup.oftenParams = {QStringLiteral("OughtInOut")};
    lookup.recordDialog = QStringLiteral("TFrmCorpInfo");
    return {QStringLiteral("OughtInOut"),
            OpeningCodeKind::Partner,
            QStringLiteral("选择单位"),
            QStringLiteral(" 应收应付金额 "),
            QStringLiteral("新增期初应收应付"),
            QStringLiteral("修改期初应收应付"),
            QStringLiteral("查看期初应收应付"),
            QStringLiteral("选择单位不能为空，请填写"),
            QStringLiteral("已经存在相同单位的应收应付，请重新录入！"),
            QStringLiteral("应收金额"),
            QStringLiteral("应付金额"),
            1,
            lookup};
}

// Swallows a printable key once the code edit holds two characters. With 01 in the edit and
// nothing selected, typing 2 has no effect; with the text selected the key passes, because it
// replaces the selection.
bool TFrmInitOughtInOutInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Typed partner codes hold two characters; longer ones come from the
    // pick list.
    if (watched == EdtCode && event->type() == QEvent::KeyPress && !EdtCode->isReadOnly()) {
        // Keys without printable text, such as the arrows or Backspace, pass through, so a full
        // edit can still be corrected.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !EdtCode->hasSelectedText() && EdtCode->text().size() >= 2)
            return true;
    }
    return TFrmInitAmountDialog::eventFilter(watched, event);
}
