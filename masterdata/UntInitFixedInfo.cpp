/*
 * Manages the opening cards of one fixed-asset subject in a grid over the shared query
 * DM->QryInitFixed. Accepting a subject reloads the grid, and the buttons for new and changed
 * cards open the card window, passing mode, card and subject through global variables. After each
 * card action the list is loaded again. Closing writes the subject's total and hands the subject
 * back in EntryCode.
 */
#include "masterdata/UntInitFixedInfo.h"

#include "masterdata/OpeningEntries.h"
#include "masterdata/OpeningFixed.h"
#include "masterdata/OpeningWare.h"

#include "core/CodeField.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSetModel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace masterdata;

TFrmInitFixedInfo::TFrmInitFixedInfo(QWidget *parent)
    : TFrmInitEntryDialog(parent)
{
    setObjectName(QStringLiteral("FrmInitFixedInfo"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("固定资产科目"), this));
    EdtSubject = new QLineEdit(this);
    EdtSubject->setObjectName(QStringLiteral("EdtSubject"));
    BtnSubject = new QToolButton(this);
    BtnSubject->setText(QStringLiteral("…"));
    top->addWidget(EdtSubject);
    top->addWidget(BtnSubject);
    layout->addLayout(top);
    DBGrid = new QTableView(this);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGridZebra(DBGrid);
    m_model = new platform::DataSetModel(&DM->QryInitFixed, this);
    m_model->bindView(DBGrid);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &caption, void (TFrmInitFixedInfo::*handler)()) {
        auto *b = new TKvPanel(caption, this);
        b->setColorFamily(WindowFamily::Dialog);
        connect(b, &TKvPanel::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    PanNew = button(QStringLiteral("新增卡片(&A)"), &TFrmInitFixedInfo::PanNewClick);
    PanEdit = button(QStringLiteral("修改卡片(&M)"), &TFrmInitFixedInfo::PanEditClick);
    PanDelete = button(QStringLiteral("删除卡片(&D)"), &TFrmInitFixedInfo::PanDeleteClick);
    PanExit = button(QStringLiteral("退出(&Q)"), &TFrmInitFixedInfo::PanExitClick);
    layout->addLayout(buttons);
    connect(DBGrid, &QTableView::doubleClicked, this, [this] {
        if (m_readOnly)
            return;
        if (DM->QryInitFixed.isEmpty())
            PanNewClick();
        else
            PanEditClick();
    });
    m_subject = NewOpeningCodeField(EdtSubject, BtnSubject, OpeningCodeKind::Subject, this);
    CodeLookup lookup;
    lookup.caption = QStringLiteral("选择固定资产科目");
    lookup.formName = QStringLiteral("Subject");
    lookup.codeField = QStringLiteral("SubjectCode");
    lookup.recordDialog = QStringLiteral("TFrmSubjectInfo");
    lookup.fields
        = QStringList { QStringLiteral("SubjectCode"), QStringLiteral("SubjectName"), QStringLiteral("Propertiy") };
    lookup.captions
        = QStringList { QStringLiteral("科目编码"), QStringLiteral("科目名称"), QStringLiteral("科目属性") };
    lookup.baseSql
        = QStringLiteral("SELECT SubjectCode, SubjectName, Propertiy, DetailFlag FROM SubjectFile WHERE StopFlag = 0");
    // Narrows the list to subjects that already have an opening fixed-asset entry.
    lookup.often = QStringLiteral(" AND SubjectCode IN (SELECT Code FROM Initializtion WHERE Type = 'FixedAssets')");
    // Column 2, counted from 0, is Propertiy. Its letters and the texts below pair up by position,
    // so A reads 资产 and C, the third letter, reads 权益; both lists must keep the same order and
    // length.
    lookup.displayColumn = 2;
    lookup.factText = QStringLiteral("A,B,C,D,E");
    lookup.displayText = QStringLiteral("资产,负债,权益,成本,损益");
    m_subject->setLookup(lookup);
    // The lambda drops the accepted code on purpose: connected directly, the subject code would
    // arrive in loadCards as keepCard.
    connect(m_subject, &TCodeField::codeAccepted, this, [this] { loadCards(); });
    resize(640, 400);
}

QString TFrmInitFixedInfo::chosenSubject() const
{
    return m_subject->chosenCode();
}

void TFrmInitFixedInfo::FormShow()
{
    m_readOnly = OpeningReadOnly();
    m_subject->setReadOnly(m_readOnly);
    PanNew->setEnabled(!m_readOnly);
    PanEdit->setEnabled(!m_readOnly);
    PanDelete->setEnabled(!m_readOnly);
    if (DialogMode == QLatin1String("Edit")) {
        setWindowTitle(m_readOnly ? QStringLiteral("查看期初固定资产") : QStringLiteral("修改期初固定资产"));
        // The code first stands in for the name as well, and checkTyped then runs on it. If that
        // leaves no chosen code, the entry's own code is put back, so that loadCards still queries
        // the cards of this entry.
        m_subject->setChosen(EntryCode, EntryCode);
        m_subject->checkTyped();
        if (m_subject->chosenCode().isEmpty())
            m_subject->setChosen(EntryCode, EntryCode);
    } else {
        setWindowTitle(QStringLiteral("新增期初固定资产"));
        m_subject->clear();
    }
    loadCards();
}

// Reloads the cards of the chosen subject and, if keepCard is given, moves to that card. With no
// subject chosen the query runs with an empty code.
void TFrmInitFixedInfo::loadCards(const QString &keepCard)
{
    DM->QryInitFixed.setSql(OpeningFixedCardsSql(), { m_subject->chosenCode() });
    DM->QryInitFixed.open();
    if (!keepCard.isEmpty())
        DM->QryInitFixed.locate(QStringLiteral("FixedCardCode"), keepCard);
    m_model->setColumns({ { QStringLiteral("FixedCardCode"), QStringLiteral("卡片编号"), 100, true },
        { QStringLiteral("FixedCode"), QStringLiteral("固资编码"), 100, true },
        { QStringLiteral("FixedName"), QStringLiteral("固资名称"), 220, true },
        { QStringLiteral("FDate"), QStringLiteral("增加日期"), 100, true },
        { QStringLiteral("PersonnelName"), QStringLiteral("建卡人"), 140, true } });
}

// Tells whether a subject is chosen and, if not, shows a message and puts the cursor in the
// subject edit. The button handlers test m_readOnly first, so a read-only dialog does not show
// this message.
bool TFrmInitFixedInfo::needSubject()
{
    if (!m_subject->chosenCode().isEmpty())
        return true;
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("请先选择固定资产科目！"), QStringLiteral("确定"));
    EdtSubject->setFocus();
    return false;
}

// Opens the card window, with mode 4 for a new card and 5 for an existing one. ReportColumnCount
// carries the card code here, whatever its name says, and is empty for a new card.
void TFrmInitFixedInfo::openCardWindow(int mode, const QString &card)
{
    FormMode = mode;
    ReportColumnCount = card;
    const QString subject = m_subject->chosenCode();
    MenuHandOver.OpeningSubject = subject;
    // Cleared beforehand so that a code left from an earlier card is not taken for the result of
    // this one.
    MenuHandOver.SavedCardCode.clear();
    MenuHandOver.ModalResult = QDialog::Rejected;
    WindowRegistry::openWindow(QStringLiteral("TFrmNewFixed"));
    // Read as soon as openWindow returns, so the card window must have finished by then. The
    // opening subject is then cleared, so that a later card window does not find it.
    const QString saved = MenuHandOver.SavedCardCode;
    MenuHandOver.OpeningSubject.clear();
    loadCards(saved);
}

void TFrmInitFixedInfo::PanNewClick()
{
    if (m_readOnly || !needSubject())
        return;
    openCardWindow(4, {});
}

void TFrmInitFixedInfo::PanEditClick()
{
    if (m_readOnly || !needSubject() || DM->QryInitFixed.isEmpty())
        return;
    openCardWindow(5, DM->QryInitFixed.value(QStringLiteral("FixedCardCode")).toString().trimmed());
}

void TFrmInitFixedInfo::PanDeleteClick()
{
    if (m_readOnly || !needSubject() || DM->QryInitFixed.isEmpty())
        return;
    const QString card = DM->QryInitFixed.value(QStringLiteral("FixedCardCode")).toString().trimmed();
    PlayActionSound(5);
    // Any answer but 1 leaves the card in place.
    if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("真的要删除卡片【") + card + QStringLiteral("】？"),
            QStringLiteral("确定"), QStringLiteral("取消"))
        != 1)
        return;
    DeleteOpeningFixedCard(DM->accountSet(), card);
    loadCards();
}

// Marks the subject as used and then accepts, which leads into done, where the total is written. A
// read-only dialog or one without a subject skips the mark.
void TFrmInitFixedInfo::PanExitClick()
{
    const QString subject = m_subject->chosenCode();
    if (!subject.isEmpty() && !m_readOnly)
        DM->accountSet().exec(QStringLiteral("UPDATE SubjectFile SET UsedFlag = 1 WHERE SubjectCode = ?"), { subject });
    accept();
}

// Every way of closing that ends here reports Accepted, whatever result was passed.
void TFrmInitFixedInfo::done(int)
{
    // The closing work runs once per dialog object; a second call goes straight to QDialog::done.
    // The total is written only with a subject chosen and outside read-only mode, but EntryCode is
    // set in each case.
    if (!m_closed) {
        m_closed = true;
        const QString subject = m_subject->chosenCode();
        if (!m_readOnly && !subject.isEmpty())
            WriteOpeningFixedTotal(DM->accountSet(), subject);
        EntryCode = subject;
        DM->QryInitFixed.close();
    }
    QDialog::done(QDialog::Accepted);
}
