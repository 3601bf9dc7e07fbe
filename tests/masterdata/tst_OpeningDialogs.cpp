/*
 * Works the two opening amount dialogs, one for subjects and one for partners, the way a user
 * would, and checks the fields, messages and stored rows. The open helper sets the kind, mode and
 * entry code that decide what a dialog shows. Typing passes through key filters, and leaving a
 * field formats its content, so the tests move focus before they read an amount. Entries are
 * compared through the stored helper, which reads the table itself.
 */
#include "tst_OpeningWindowFixture.h"

#include "masterdata/UntInitSubjectInfo.h"

#include <QLabel>
#include <QToolButton>

namespace {

class OpeningDialogsTest : public OpeningWindowTest
{
protected:
    // The caller owns the dialog, and it is already shown and active on return. With the default
    // arguments it starts a new entry.
    template <typename Dialog>
    std::unique_ptr<Dialog> open(const QString &type, const QString &mode = QStringLiteral("New"),
                                 const QString &code = {})
    {
        // FormKind is set before construction, and the mode and code before showing. A dialog
        // shown first would open without knowing which entry to load.
        FormKind = type;
        auto dialog = std::make_unique<Dialog>();
        dialog->DialogMode = mode;
        dialog->EntryCode = code;
        showActive(dialog.get());
        return dialog;
    }
    // The key filter of an amount refuses Ctrl+A, so the field is emptied
    // first and then typed into.
    static void typeAmount(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The second amount is appended after a slash only when it is not null. A partner reads "C1
    // 500.00/12.50" and a subject reads "1002 -250.75".
    QString stored(const QString &type)
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT Code, Qian, MoneyOut FROM Initializtion WHERE Type = ? "
                                                          "ORDER BY Code"),
                                           {type}))
            rows << QStringLiteral("%1 %2%3").arg(row.value(0).toString(),
                                                  platform::Currency::fromVariant(row.value(1)).toString(2),
                                                  row.value(2).isNull()
                                                      ? QString()
                                                      : QLatin1Char('/')
                                                          + platform::Currency::fromVariant(row.value(2)).toString(2));
        return rows.join(QLatin1Char(';'));
    }
};

TEST_P(OpeningDialogsTest, ACashBalanceTakesOnlyCashOrBankSubjectsAndMayBeNegative)
{
    auto dialog = open<TFrmInitSubjectInfo>(QStringLiteral("CashBank"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增期初现金银行"));
    EXPECT_EQ(dialog->EdtMoney->text(), QStringLiteral("0.00"));
    // The last argument is the field that takes focus afterwards. Leaving the code field is what
    // makes the dialog look the code up and accept or clear it.
    enterCode(dialog.get(), QStringLiteral("EdtCode"), QStringLiteral("1122"), dialog->EdtMoney);
    EXPECT_EQ(dialog->EdtCode->text(), QString()) << "a receivable subject is no cash";
    // The reply must be queued before the click, since the message box opens inside it.
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("选择科目不能为空，请填写"));

    enterCode(dialog.get(), QStringLiteral("EdtCode"), QStringLiteral("1002"), dialog->EdtMoney);
    EXPECT_EQ(dialog->EdtCode->text(), QStringLiteral("银行存款"));
    // The currency label appears because subject 1002 is kept in a foreign currency.
    EXPECT_EQ(dialog->LabCurrency->text(), QStringLiteral("( 美元 )"));
    EXPECT_FALSE(dialog->LabCurrency->isHidden());
    // The filter accepts a leading minus but drops the second one and the letter, so "-2-50.7x5"
    // ends as -250.75.
    typeAmount(dialog->EdtMoney, QStringLiteral("-2-50.7x5"));
    dialog->EdtCode->setFocus();
    EXPECT_EQ(dialog->EdtMoney->text(), QStringLiteral("-250.75"));
    click(dialog->PanOk);
    EXPECT_EQ(stored(QStringLiteral("CashBank")), QStringLiteral("1002 -250.75"));
    EXPECT_EQ(number(QStringLiteral("SELECT UsedFlag FROM SubjectFile WHERE SubjectCode = '1002'")), 1);
}

TEST_P(OpeningDialogsTest, PartnerAmountsCannotBeTypedNegative)
{
    auto dialog = open<TFrmInitOughtInOutInfo>(QStringLiteral("OughtInOut"));
    int saved = 0;
    // The callback counts successful saves, so a refused save can be told from a stored one.
    dialog->EntrySaved = [&] { ++saved; };
    enterCode(dialog.get(), QStringLiteral("EdtCode"), QStringLiteral("C1"), dialog->EdtMoney);
    EXPECT_EQ(dialog->EdtCode->text(), QStringLiteral("华北医药公司"));
    // For partners the minus itself is dropped: "-500" leaves 500, shown as 500.00 once focus has
    // moved on.
    typeAmount(dialog->EdtMoney, QStringLiteral("-500"));
    typeAmount(dialog->EdtMoneyOut, QStringLiteral("12.5"));
    dialog->EdtCode->setFocus();
    EXPECT_EQ(dialog->EdtMoney->text(), QStringLiteral("500.00"));
    // PanNew stores the entry, reports it once and then resets the fields for the next one.
    click(dialog->PanNew);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(stored(QStringLiteral("OughtInOut")), QStringLiteral("C1 500.00/12.50"));
    EXPECT_EQ(dialog->EdtCode->text(), QString());
    EXPECT_EQ(dialog->EdtMoneyOut->text(), QStringLiteral("0.00"));

    // The same partner is entered again on the reset form. It is refused as a duplicate, and the
    // count staying at 1 proves that nothing was reported as saved.
    enterCode(dialog.get(), QStringLiteral("EdtCode"), QStringLiteral("C1"), dialog->EdtMoney);
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("已经存在相同单位的应收应付，请重新录入！"));
    EXPECT_EQ(saved, 1);
    dialog->PanExitClick();
}

TEST_P(OpeningDialogsTest, EditingShowsTheEntryAndMayMoveItOnlyToAFreeSubject)
{
    // The CostWait row uses a different subject, so moving it later onto 1001 tests a code already
    // taken by CashBank only.
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Qian) VALUES "
                             "('CashBank', '1001', '', '', 5), ('CashBank', '1002', '', '', 6), "
                             "('CostWait', '1122', '', '', 7)"));
    auto dialog = open<TFrmInitSubjectInfo>(QStringLiteral("CashBank"), QStringLiteral("Edit"), QStringLiteral("1001"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改期初现金银行"));
    EXPECT_EQ(dialog->EdtCode->text(), QStringLiteral("1001")) << "the focused field shows the code";
    // The code field shows the code while it has focus and the name otherwise, so focus must leave
    // it before the name can be checked.
    dialog->EdtMoney->setFocus();
    EXPECT_EQ(dialog->EdtCode->text(), QStringLiteral("现金"));
    EXPECT_EQ(dialog->EdtMoney->text(), QStringLiteral("5.00"));
    // Moving 1001 onto 1002 collides with the other cash entry, and the dialog refuses it.
    enterCode(dialog.get(), QStringLiteral("EdtCode"), QStringLiteral("1002"), dialog->EdtMoney);
    answer({1});
    click(dialog->PanOk);
    EXPECT_EQ(shownTexts().last(), QStringLiteral("已经存在相同的期初现金银行 ，请重新录入！"));
    dialog->PanExitClick();

    FormKind = QStringLiteral("CostWait");
    auto other = open<TFrmInitSubjectInfo>(QStringLiteral("CostWait"), QStringLiteral("Edit"), QStringLiteral("1122"));
    // Only the subject changes here. The amount 7 is carried over from the loaded entry and must
    // survive the move.
    enterCode(other.get(), QStringLiteral("EdtCode"), QStringLiteral("1001"), other->EdtMoney);
    click(other->PanOk);
    EXPECT_EQ(stored(QStringLiteral("CostWait")), QStringLiteral("1001 7.00"));
    // Both cash entries are as inserted, which covers the refused move as well as the CostWait
    // save that reused code 1001.
    EXPECT_EQ(stored(QStringLiteral("CashBank")), QStringLiteral("1001 5.00;1002 6.00"));
}

TEST_P(OpeningDialogsTest, AfterActivationTheDialogOnlyShows)
{
    db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Qian, MoneyOut) VALUES "
                             "('OughtInOut', 'C1', '', '', 5, 1)"));
    // The flag has to be set before opening. It overrides the "Edit" mode passed in, so the title
    // says view.
    SystemActivated = true;
    auto dialog = open<TFrmInitOughtInOutInfo>(QStringLiteral("OughtInOut"), QStringLiteral("Edit"), QStringLiteral("C1"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查看期初应收应付"));
    dialog->EdtMoney->setFocus();
    EXPECT_EQ(dialog->EdtCode->text(), QStringLiteral("华北"));
    EXPECT_TRUE(dialog->EdtMoney->isReadOnly());
    EXPECT_FALSE(dialog->BtnCode->isEnabled());
    EXPECT_FALSE(dialog->PanOk->isEnabled());
    EXPECT_FALSE(dialog->PanNew->isEnabled());
    dialog->PanExitClick();
    // Exit gives Accepted in view mode too, so this result does not mean that something was saved.
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
}

INSTANTIATE_ON_BOTH_BACKENDS(OpeningDialogsTest);

} // namespace
