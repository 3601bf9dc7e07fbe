/*
 * Describes five kinds of record that share the table sMassAcceptNote and the data set QryMassAcc,
 * told apart by a three-letter GspType. GspKind picks the code, the columns, the help page and the
 * print form in kindOf(). The urging record (UUT) adds two head edits, whose texts travel through
 * headValues() and loadHead() in the line columns AcceptConclude and PersonnelWrite. Leaving the
 * editing state through PnlEditClick() is refused while there are no lines.
 */
#include "gsp/UntGSPMassAcceptNote.h"

#include "core/Keys.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using A = GspCellAction;

namespace {

GspGridColumn col(const char *field, const char *caption, int width = 90, bool readOnly = false, A action = A::None)
{
    return { QString::fromLatin1(field), QString::fromUtf8(caption), width, readOnly, action };
}

// Indexed by GspKind, in the same order as helps and listTypes in kindOf(); a new kind needs an
// entry in all three and a wider clamp.
const char *const Codes[] = { "QAN", "CRN", "UUT", "MMA", "GAA" };

} // namespace

TFrmGSPMassAcceptNote::TFrmGSPMassAcceptNote(QWidget *parent)
    : TGspGridWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPMassAcceptNote"));
    FrmGSPMassAcceptNote = this;
    // The head is built for every kind, not just UUT, so clearHead() and enableHead() can use both
    // edits without testing the kind or a null pointer.
    m_head = new QWidget(this);
    auto *row = new QHBoxLayout(m_head);
    EdtStoreMan = new QLineEdit(m_head);
    EdtStoreMan->setObjectName(QStringLiteral("EdtStoreMan"));
    EdtSaveMan = new QLineEdit(m_head);
    EdtSaveMan->setObjectName(QStringLiteral("EdtSaveMan"));
    for (QLineEdit *edit : { EdtStoreMan, EdtSaveMan }) {
        edit->setMaxLength(20);
        InstallIllegalCharFilter(edit);
    }
    row->addWidget(new QLabel(QStringLiteral("仓库负责人"), m_head));
    row->addWidget(EdtStoreMan);
    row->addSpacing(40);
    row->addWidget(new QLabel(QStringLiteral("保 管 员"), m_head));
    row->addWidget(EdtSaveMan);
    row->addStretch(1);
    body()->addWidget(m_head);
    // GspKind is not a constructor argument, so the decision to show the head is left to
    // FormShow().
    m_head->hide();
}

TFrmGSPMassAcceptNote::~TFrmGSPMassAcceptNote()
{
    closeDown();
    // Another window may have registered itself since, and its pointer must survive this one's
    // end.
    if (FrmGSPMassAcceptNote == this)
        FrmGSPMassAcceptNote = nullptr;
}

void TFrmGSPMassAcceptNote::FormShow()
{
    // Evaluated on each call, so the head follows the current GspKind, and it is settled before
    // the base class does its own work.
    m_head->setVisible(isUrging());
    TGspGridWindow::FormShow();
}

GspGridRules TFrmGSPMassAcceptNote::rules() const
{
    GspGridRules rules;
    rules.deleteQuestion = QStringLiteral("您真的决定删除这条记录单吗？");
    return rules;
}

GspGridKind TFrmGSPMassAcceptNote::kindOf() const
{
    GspGridKind kind;
    // Keeps every array access below in range: -1 is treated as 0 (QAN) and 9 as 4 (GAA). Only a
    // GspKind of exactly 2 gives index 2, so this agrees with isUrging().
    const int index = std::clamp(GspKind, 0, 4);
    kind.code = QString::fromLatin1(Codes[index]);
    kind.lines = &DM->QryMassAcc;
    // The drug and reagent kinds caption the code 药品编码, the last two kinds 货品编码; everything else
    // about the column is the same.
    const auto ware = [](const char *caption) { return col("WareCode", caption, 90, false, A::Ware); };
    switch (index) {
    case 0:
    case 1:
        // Shared by QAN and CRN. Counting from zero, PassNo is at position 11, and CRN removes it
        // by that number below, going from 21 columns to 20. A column inserted ahead of PassNo
        // means changing that number too, or the wrong column disappears.
        kind.columns = { ware("药品编码"), col("WareName", "药品名称", 100, true), col("WareSta", "规格", 80, true),
            col("WareUnit", "单位", 50, true), col("WareNumb", "数量", 70),
            col("ComeDate", "到货日期", 66, true, A::Date), col("CorpCode", "供货单位编码", 90, false, A::Corp),
            col("CorpName", "供货单位名称", 80, true), col("WareAddr", "生产厂家", 80, true),
            col("BatchNumb", "生产批号", 90, false, A::Batch), col("UsefulLife", "有效期"),
            col("PassNo", "批准文号", 90, true), col("Trademark", "注册商标", 90, true),
            col("ValidTicket", "合格证", 80, true), col("LicenseName", "许可证号"), col("OutMass", "外观质量情况"),
            col("PackMass", "包装质量", 80), col("AcceptConclude", "验收结论", 80),
            col("PersonnelWrite", "验收员签字", 80), col("WriteDate", "签字日期", 66, true, A::Date),
            col("Remark", "备注") };
        // A reagent has no approval number.
        if (index == 1)
            kind.columns.removeAt(11);
        break;
    case 2:
        // AcceptConclude and PersonnelWrite are absent from this list because for UUT they carry
        // the two head texts.
        kind.columns = { ware("药品编码"), col("WareName", "药品名称", 100, true), col("WareSta", "规格", 80, true),
            col("WareUnit", "单位", 50, true), col("WareNumb", "数量", 80), col("StoreAddr", "储存地点", 100),
            col("BatchNumb", "生产批号", 100, false, A::Batch), col("UsefulLife", "有效期、使用期", 100),
            col("WareAddr", "生产厂家", 100, true), col("Remark", "备注", 100) };
        break;
    case 3:
        kind.columns = { ware("货品编码"), col("WareName", "货品名称", 100, true), col("WareSta", "规格", 80, true),
            col("WareUnit", "单位", 50, true), col("WareNumb", "数量", 70), col("PieceNumb", "抽验数量", 66),
            col("ComeDate", "到货日期", 90, false, A::Date), col("CorpCode", "供货单位编码", 80, false, A::Corp),
            col("CorpName", "供货单位名称", 80, true), col("OutDate", "出厂日期", 66, false, A::Date),
            col("MeasureSign", "计量标志"), col("LicenseName", "许可证号"), col("PassNo", "批准号", 90, true),
            col("UsefulLife", "有效期", 80), col("OutMass", "质量情况"), col("PackMass", "包装质量"),
            col("AcceptConclude", "验收结论", 80), col("PersonnelWrite", "验收员签字", 80),
            col("WriteDate", "签字日期", 66, false, A::Date), col("Remark", "备注", 20) };
        break;
    default:
        kind.columns = { ware("货品编码"), col("WareName", "货品名称", 100, true), col("WareSta", "规格", 80, true),
            col("WareUnit", "单位", 50, true), col("WareNumb", "数量", 70),
            col("ComeDate", "到货日期", 66, false, A::Date), col("WareAddr", "生产厂家", 90, true),
            col("Trademark", "商标", 80, true), col("ValidTicket", "合格证", 80, true),
            col("LicenseName", "计量许可证"), col("MeasureSign", "标志"), col("OutMass", "外观质量情况"),
            col("PackMass", "包装质量"), col("AcceptConclude", "验收结论", 100),
            col("PersonnelWrite", "验收员签字", 100), col("WriteDate", "签字日期", 66, false, A::Date),
            col("Remark", "备注", 100) };
        break;
    }
    // One list serves all five kinds, although OutDate is a column of MMA alone and UUT has none
    // of the three. Whatever reads the list must therefore accept names without a column in the
    // grid.
    kind.todayColumns = { QStringLiteral("ComeDate"), QStringLiteral("WriteDate"), QStringLiteral("OutDate") };
    const int helps[] = { 60106, 60108, 60109, 60201, 60202 };
    const char *listTypes[] = { "GSP_YPZLYSJL_DBGRID", "GSP_HXSJZLYSJL_DBGRID", "GSP_HXSJZLYSJL_DBGRID",
        "GSP_YLQJZLYSJL_DBGRID", "GSP_YLQJZLYSJL_DBGRID" };
    kind.helpContext = helps[index];
    // The supplier's name comes from a sub-select, so a record prints whatever the partner file holds.
    kind.print = { QString::fromLatin1(listTypes[index]),
        QStringLiteral("Select Distinct sMassAcceptNote.*,(select CorpName from CorpFile where "
                       "CorpFile.CorpCode=sMassAcceptNote.CorpCode) as CorpName,WareFile.* From "
                       "WareFile,sMassAcceptNote where sMassAcceptNote.WareCode=WareFile.WareCode and "
                       "sMassAcceptNote.GspType='%1'")
            .arg(kind.code),
        {}, QStringLiteral("GSPmassaccept_%1.frf").arg(kind.code), GspTitle, kind.code, {}, {} };
    return kind;
}

GspHeadValues TFrmGSPMassAcceptNote::headValues() const
{
    if (!isUrging())
        return {};
    // The two columns are borrowed: AcceptConclude carries the store-room head and PersonnelWrite
    // the keeper. In the other kinds they are ordinary columns filled in line by line, which is
    // why those return no head values.
    return { { QStringLiteral("AcceptConclude"), EdtStoreMan->text().trimmed() },
        { QStringLiteral("PersonnelWrite"), EdtSaveMan->text().trimmed() } };
}

void TFrmGSPMassAcceptNote::loadHead()
{
    // Without lines there is nothing to read, and the edits keep their present text.
    if (!isUrging() || Lines().isEmpty())
        return;
    // The first line speaks for the whole record. This moves the data set's current row, and the
    // row is not restored afterwards.
    Lines().first();
    EdtStoreMan->setText(Lines().fieldByName(QStringLiteral("AcceptConclude")).asString().trimmed());
    EdtSaveMan->setText(Lines().fieldByName(QStringLiteral("PersonnelWrite")).asString().trimmed());
}

void TFrmGSPMassAcceptNote::clearHead()
{
    EdtStoreMan->clear();
    EdtSaveMan->clear();
}

void TFrmGSPMassAcceptNote::enableHead(bool editable)
{
    // Read-only rather than disabled, so the text can still be selected and copied.
    EdtStoreMan->setReadOnly(!editable);
    EdtSaveMan->setReadOnly(!editable);
}

void TFrmGSPMassAcceptNote::PnlEditClick()
{
    if (State() == GspState::Editing) {
        // A row still being typed is posted first, so that the count below is taken after it has
        // gone in.
        PostLines();
        if (lineCount() == 0) {
            ShowMsgBox(
                QString(), QStringLiteral("W"), QStringLiteral("当前数据为空，请您输入！"), QStringLiteral("确 定"));
            // Returning here skips the base class, so the window stays in the editing state and
            // the user can go on entering lines.
            DBGrid1->setFocus();
            return;
        }
    }
    TGspGridWindow::PnlEditClick();
}
