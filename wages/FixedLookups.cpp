#include "wages/FixedLookups.h"

#include "core/UntDm.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace wages {

namespace {

struct KindSql
{
    QString nameSql; // one "?" for the code, then the restriction
    CodeLookup lookup;
};

KindSql kindSql(FixedCodeKind kind, const QString &restrict)
{
    CodeLookup l;
    switch (kind) {
    case FixedCodeKind::Subject:
    case FixedCodeKind::FixedAccount:
    case FixedCodeKind::ClearAccount:
        l.caption = QStringLiteral("科目编码表");
        l.formName = QStringLiteral("Subject");
        l.codeField = QStringLiteral("SubjectCode");
        l.fields = QStringList { QStringLiteral("SubjectCode"), QStringLiteral("SubjectName") };
        l.captions = QStringList { QStringLiteral("科目编码"), QStringLiteral("科目名称") };
        l.baseSql = QStringLiteral("SELECT DetailFlag, SubjectCode, SubjectName FROM SubjectFile WHERE 1 = 1");
        l.recordDialog = QStringLiteral("TFrmSubjectInfo");
        l.often = kind == FixedCodeKind::FixedAccount
            ? QStringLiteral(" AND SubjectCode IN (SELECT FixedAccount FROM FixedList)")
            : kind == FixedCodeKind::ClearAccount
            ? QStringLiteral(" AND SubjectCode IN (SELECT ClearAccount FROM FixedList)")
            : QStringLiteral(" AND SubjectCode IN (SELECT SubjectCode FROM FixedCard)");
        return { QStringLiteral("SELECT SubjectName FROM SubjectFile WHERE SubjectCode = ?"), l };
    case FixedCodeKind::Catalogue:
        l.caption = QStringLiteral("固定资产编码表");
        l.codeField = QStringLiteral("FixedCode");
        l.fields
            = QStringList { QStringLiteral("FixedCode"), QStringLiteral("FixedName"), QStringLiteral("FixedAccount") };
        l.captions
            = QStringList { QStringLiteral("固资编码"), QStringLiteral("固资名称"), QStringLiteral("固资科目编码") };
        l.flagField.clear();
        if (restrict.isEmpty()) {
            l.baseSql = QStringLiteral("SELECT FixedCode, FixedName, FixedAccount FROM FixedList WHERE 1 = 1");
            l.often = QStringLiteral(" AND FixedCode IN (SELECT FixedCode FROM FixedCard)");
            return { QStringLiteral("SELECT FixedName FROM FixedList WHERE FixedCode = ?"), l };
        }
        l.baseSql = QStringLiteral("SELECT FixedCode, FixedName, FixedAccount FROM FixedList WHERE FixedAccount = ?");
        l.baseParams = { restrict };
        return { QStringLiteral("SELECT FixedName FROM FixedList WHERE FixedCode = ? AND FixedAccount = ?"), l };
    case FixedCodeKind::Dept:
        l.caption = QStringLiteral("部门编码表");
        l.formName = QStringLiteral("Dept");
        l.codeField = QStringLiteral("DeptCode");
        l.fields = QStringList { QStringLiteral("DeptCode"), QStringLiteral("DeptName") };
        l.captions = QStringList { QStringLiteral("部门编码"), QStringLiteral("部门名称") };
        l.flagField.clear();
        l.recordDialog = QStringLiteral("TFrmDeptInfo");
        if (restrict.isEmpty()) {
            l.baseSql = QStringLiteral("SELECT DeptCode, DeptName FROM DeptFile WHERE 1 = 1");
            l.often = QStringLiteral(" AND DeptCode IN (SELECT DeptCode FROM FixedCard)");
            return { QStringLiteral("SELECT DeptName FROM DeptFile WHERE DeptCode = ?"), l };
        }
        // A transfer goes to a department of another name than the one left.
        l.baseSql = QStringLiteral("SELECT DeptCode, DeptName FROM DeptFile WHERE DeptName <> "
                                   "COALESCE((SELECT DeptName FROM DeptFile WHERE DeptCode = ?), '')");
        l.baseParams = { restrict };
        return { QStringLiteral("SELECT DeptName FROM DeptFile WHERE DeptCode = ? AND DeptName <> "
                                "COALESCE((SELECT DeptName FROM DeptFile WHERE DeptCode = ?), '')"),
            l };
    case FixedCodeKind::Currency:
        l.caption = QStringLiteral("汇率编码表");
        l.formName = QStringLiteral("Money");
        l.codeField = QStringLiteral("MoneyCode");
        l.fields = QStringList { QStringLiteral("MoneyCode"), QStringLiteral("MoneyName"), QStringLiteral("ExchRate") };
        l.captions = QStringList { QStringLiteral("外币编码"), QStringLiteral("外币名称"), QStringLiteral("外币汇率") };
        l.flagField.clear();
        l.recordDialog = QStringLiteral("TFrmMoneyInfo");
        l.baseSql = QStringLiteral("SELECT MoneyCode, MoneyName, ExchRate FROM MoneyFile WHERE 1 = 1");
        l.often = QStringLiteral(" AND MoneyCode IN (SELECT MoneyCode FROM FixedCard)");
        return { QStringLiteral("SELECT MoneyName FROM MoneyFile WHERE MoneyCode = ?"), l };
    case FixedCodeKind::Person:
        l.caption = QStringLiteral("人员编码表");
        l.formName = QStringLiteral("Personnel");
        l.codeField = QStringLiteral("PersonnelCode");
        l.fields = QStringList { QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName") };
        l.captions = QStringList { QStringLiteral("人员编码"), QStringLiteral("人员姓名") };
        l.flagField.clear();
        l.recordDialog = QStringLiteral("TFrmPersonnelInfo");
        l.baseSql = QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE StopFlag = 0 "
                                   "AND PersonnelCode <> 'guanliyuan' AND PersonnelCode NOT IN "
                                   "(SELECT PersonelCode FROM MoveFile)");
        return { QStringLiteral("SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = ? AND StopFlag = 0 "
                                "AND PersonnelCode <> 'guanliyuan' AND PersonnelCode NOT IN "
                                "(SELECT PersonelCode FROM MoveFile)"),
            l };
    case FixedCodeKind::Shop:
        l.caption = QStringLiteral("调入店名列表");
        l.codeField = QStringLiteral("EnterpriseID");
        l.fields
            = QStringList { QStringLiteral("EnterpriseID"), QStringLiteral("FullName"), QStringLiteral("EasyName") };
        l.captions = QStringList { QStringLiteral("店号"), QStringLiteral("店名全称"), QStringLiteral("店名简称") };
        l.flagField.clear();
        l.baseSql = QStringLiteral("SELECT EnterpriseID, FullName, EasyName FROM EnterpriseShop WHERE DeleteFlag = 0");
        return { QStringLiteral("SELECT FullName FROM EnterpriseShop WHERE DeleteFlag = 0 AND "
                                "CAST(EnterpriseID AS VARCHAR(12)) = ?"),
            l };
    case FixedCodeKind::ReducibleCard:
        // In service and not an opening card; the field shows the number itself.
        l.caption = QStringLiteral("固定资产卡片编号");
        l.codeField = QStringLiteral("FixedCardCode");
        l.fields = QStringList { QStringLiteral("FixedCardCode"), QStringLiteral("FDate") };
        l.captions = QStringList { QStringLiteral("卡片编号"), QStringLiteral("增加日期") };
        l.flagField.clear();
        l.baseSql = QStringLiteral("SELECT FixedCardCode, FDate FROM FixedCard WHERE AlterType = 1 AND Init = 0");
        return { QStringLiteral("SELECT FixedCardCode FROM FixedCard WHERE FixedCardCode = ? AND AlterType = 1 "
                                "AND Init = 0"),
            l };
    }
    return {};
}

// A code that means nothing to a clerk ("benweibi" for the base currency)
// stays behind its name while the field has the focus; a typed code still
// chooses another record.
class NameShowingCodeField : public TCodeField
{
public:
    NameShowingCodeField(QLineEdit *edit, QToolButton *button, NameOfCode nameOf, QObject *parent)
        : TCodeField(edit, button, nameOf, parent)
        , m_edit(edit)
        , m_nameOf(std::move(nameOf))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The field's events may pass here twice (the field and the
        // application); the name is turned back into the code once.
        if (watched == m_edit && event->type() == QEvent::FocusOut && m_focused) {
            m_focused = false;
            if (!chosenCode().isEmpty() && m_edit->text() == m_nameOf(chosenCode()))
                m_edit->setText(chosenCode());
        }
        const bool handled = TCodeField::eventFilter(watched, event);
        if (watched == m_edit && event->type() == QEvent::FocusIn)
            m_focused = true;
        if (watched == m_edit && event->type() == QEvent::FocusIn && !chosenCode().isEmpty()) {
            m_edit->setText(m_nameOf(chosenCode()));
            // After the click that brought the focus has placed the caret:
            // a code typed then replaces the name.
            QTimer::singleShot(0, m_edit, [edit = m_edit] {
                if (edit->hasFocus())
                    edit->selectAll();
            });
        }
        return handled;
    }

private:
    QLineEdit *m_edit;
    NameOfCode m_nameOf;
    bool m_focused = false;
};

} // namespace

QString FixedCodeName(FixedCodeKind kind, const QString &code, const QString &restrict)
{
    if (code.trimmed().isEmpty())
        return {};
    const KindSql sql = kindSql(kind, restrict);
    QVariantList values { code.trimmed() };
    if (sql.nameSql.count(QLatin1Char('?')) > 1)
        values.append(restrict);
    return DM->accountSet().scalar(sql.nameSql, values).toString().trimmed();
}

TCodeField *NewFixedCodeField(
    QLineEdit *edit, QToolButton *button, FixedCodeKind kind, QObject *parent, const QString &restrict)
{
    const TCodeField::NameOfCode nameOf
        = [kind, restrict](const QString &code) { return FixedCodeName(kind, code, restrict); };
    auto *field = kind == FixedCodeKind::Currency ? new NameShowingCodeField(edit, button, nameOf, parent)
                                                  : new TCodeField(edit, button, nameOf, parent);
    field->setLookup(kindSql(kind, restrict).lookup);
    return field;
}

} // namespace wages
