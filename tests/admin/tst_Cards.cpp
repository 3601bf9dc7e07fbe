/*
 * Checks the card file from its storage functions up to its two windows, the card editor and the
 * tree with its grid. Boxes and cards share the table CardCase, where a box is a row with BoxId 0
 * and a card carries the id of its box. The tests prepare rows through the storage functions, act
 * on the windows by calling their click handlers, and then compare both the table and what the
 * window shows. Prompts are answered from a queue that must be filled before the click that raises
 * them.
 */
#include "admin/CardStore.h"
#include "admin/UntCard.h"
#include "admin/UntCardCase.h"

#include "DeskWindowFixture.h"

#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class CardsTest : public DeskWindowTest
{
protected:
    // Fields 0, 1 and 7 are the name, the post and the unit. The returned number is the new row's
    // CardId, which the tests use to find the card in the table and the tree.
    int addCard(int boxId, const QString &name, const QString &unit = {})
    {
        Card card;
        card.boxId = boxId;
        card.fields[0] = name;
        card.fields[1] = QStringLiteral("经理");
        card.fields[7] = unit;
        return SaveCard(db(), card);
    }
    // Needs at least one box, because first() may not be called on an empty list.
    int firstBox() { return ReadBoxes(db()).first().id; }
};

// The box functions return the refusal text, so an empty optional means that the step was done or
// is allowed.
TEST_P(CardsTest, BoxNamesAreUniqueAndTheLastBoxStays)
{
    ASSERT_EQ(ReadBoxes(db()).size(), 1);
    EXPECT_EQ(ReadBoxes(db()).first().name, QStringLiteral("常用名片"));
    const int box = firstBox();
    // The box already bears this name, so even renaming a box to its own name is refused.
    EXPECT_EQ(RenameBox(db(), box, QStringLiteral("常用名片")),
        std::optional<QString>(QStringLiteral("已存在相同名称的名片盒，不能重复创建！")));
    // Two blanks count as an empty name.
    EXPECT_EQ(AddBox(db(), QStringLiteral("  ")), std::optional<QString>(QStringLiteral("名片盒名字不能为空！")));
    EXPECT_EQ(DeleteBoxRefusal(db(), box), std::optional<QString>(QStringLiteral("不允许删除所有名片盒！")));
    int second = 0;
    EXPECT_FALSE(AddBox(db(), QStringLiteral("客户"), &second));
    addCard(second, QStringLiteral("张三"));
    // The second box is refused for the card in it. The first box may go now, since it is empty
    // and no longer the only one.
    EXPECT_EQ(
        DeleteBoxRefusal(db(), second), std::optional<QString>(QStringLiteral("名片盒内尚有名片，不能删除名片盒！")));
    EXPECT_FALSE(DeleteBoxRefusal(db(), box));
    // the index refuses a duplicate that passed the check on another workstation
    EXPECT_THROW(
        db().exec(QStringLiteral("INSERT INTO CardCase (BoxId, CardName) VALUES (0, '客户')")), platform::db::DbError);
    // a card may share a box's name
    EXPECT_NO_THROW(addCard(second, QStringLiteral("客户")));
}

TEST_P(CardsTest, SearchFindsCardsOfEveryBoxLiterally)
{
    int second = 0;
    AddBox(db(), QStringLiteral("供应商"), &second);
    addCard(firstBox(), QStringLiteral("王五"), QStringLiteral("华北_医药"));
    addCard(second, QStringLiteral("赵六"), QStringLiteral("华北医药"));
    addCard(second, QStringLiteral("钱七"), QStringLiteral("华南100%"));
    const auto names = [](const QList<Card> &cards) {
        QStringList out;
        for (const Card &card : cards)
            out << card.fields[0];
        return out;
    };
    // A search by unit goes through all boxes: 王五 is in the first one and 赵六 in the second.
    EXPECT_EQ(names(SearchCards(db(), 7, QStringLiteral("华北"), {})), (QStringList { "王五", "赵六" }));
    // The underscore and the percent sign are wildcards in SQL LIKE and would match all three
    // units. Here each finds only the card that really contains the character.
    EXPECT_EQ(names(SearchCards(db(), 7, QStringLiteral("_"), {})), QStringList { "王五" });
    EXPECT_EQ(names(SearchCards(db(), 7, QStringLiteral("%"), {})), QStringList { "钱七" });
    EXPECT_TRUE(SearchCards(db(), 0, QStringLiteral("供应"), {}).isEmpty()); // a box name is no card
}

TEST_P(CardsTest, EditorNewTwiceThenQuitKeepsBothCards)
{
    TFrmCard editor;
    editor.CardMode = QStringLiteral("New");
    editor.BoxId = firstBox();
    editor.show();
    editor.setFieldText(QStringLiteral("DutyName"), QStringLiteral("经理"));
    editor.setFieldText(QStringLiteral("Unit"), QStringLiteral("同一公司"));
    editor.setFieldText(QStringLiteral("CardName"), QStringLiteral("甲"));
    // Saves the card and empties the name but keeps the post and the unit. That is why the second
    // card needs only a new name and still counts under the same unit below.
    editor.NewClick();
    const int first = editor.CardId;
    EXPECT_EQ(static_cast<QLineEdit *>(editor.field(QStringLiteral("CardName")))->text(), QString());
    editor.setFieldText(QStringLiteral("CardName"), QStringLiteral("乙"));
    editor.NewClick();
    EXPECT_NE(editor.CardId, first);
    editor.reject();
    // Quitting counts as accepted because cards were saved before, so a caller can tell that there
    // is something new to show.
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CardCase WHERE Unit = ?"), { QStringLiteral("同一公司") }), 2);
    // CardId still names the second card after its fields were cleared. The comparison inside the
    // SELECT yields 1 when the name matches.
    EXPECT_EQ(count(QStringLiteral("SELECT CardName = '乙' FROM CardCase WHERE CardId = ?"), { editor.CardId }), 1);
}

TEST_P(CardsTest, EditorRefusesACardWithoutPost)
{
    // The refusal is a modal message, so its answer has to be waiting before OkClick.
    platform::PromptSeam::queueAnswer(1);
    TFrmCard editor;
    editor.BoxId = firstBox();
    editor.show();
    editor.setFieldText(QStringLiteral("CardName"), QStringLiteral("甲"));
    editor.OkClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("职务不能为空，请填写！") });
    // BoxId <> 0 leaves out the box rows, so the count covers cards alone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CardCase WHERE BoxId <> 0")), 0);
}

TEST_P(CardsTest, DragMovesACardAndTitleSortsDescending)
{
    int second = 0;
    AddBox(db(), QStringLiteral("客户"), &second);
    const int a = addCard(firstBox(), QStringLiteral("A"));
    addCard(firstBox(), QStringLiteral("B"));
    TFrmCardCase cards;
    cards.show();
    EXPECT_EQ(cards.tree()->topLevelItem(0)->childCount(), 2);

    cards.DropCard(cards.cardNode(a), cards.boxNode(QStringLiteral("客户")));
    EXPECT_EQ(count(QStringLiteral("SELECT BoxId FROM CardCase WHERE CardId = ?"), { a }), second);
    // The node is looked up again by card id after the drop, so the check doesn't depend on the
    // old tree item surviving the move.
    EXPECT_EQ(cards.cardNode(a)->parent(), cards.boxNode(QStringLiteral("客户")));
    EXPECT_EQ(cards.tree()->currentItem(), cards.cardNode(a));

    addCard(second, QStringLiteral("C"));
    cards.tree()->setCurrentItem(cards.boxNode(QStringLiteral("客户")));
    // The first click sorts ascending and the second turns it round. The box holds A, moved in
    // above, and C, so C comes first in the grid and in the tree.
    cards.TitleClick(0);
    cards.TitleClick(0);
    EXPECT_EQ(cards.grid()->horizontalHeaderItem(0)->text(), QStringLiteral("姓名▼"));
    ASSERT_EQ(cards.shownCards().size(), 2);
    EXPECT_EQ(cards.shownCards().at(0).fields[0], QStringLiteral("C"));
    EXPECT_EQ(cards.boxNode(QStringLiteral("客户"))->child(0)->text(0), QStringLiteral("C"));
}

TEST_P(CardsTest, NewBoxThroughTheCardFile)
{
    TFrmCardCase cards;
    cards.show();
    // Two answers are used up in order: the name typed for the box, then the button that closes
    // the refusal.
    platform::PromptSeam::queueAnswer(QStringLiteral("常用名片"));
    platform::PromptSeam::queueAnswer(1);
    cards.AddClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts().last(), QStringLiteral("已存在相同名称的名片盒，不能重复创建！"));
    // An accepted name raises no message, so one answer is enough here.
    platform::PromptSeam::queueAnswer(QStringLiteral("同行"));
    cards.AddClick();
    ASSERT_NE(cards.boxNode(QStringLiteral("同行")), nullptr);
    EXPECT_EQ(cards.tree()->currentItem(), cards.boxNode(QStringLiteral("同行")));
}

TEST_P(CardsTest, EmptiedCardFileGetsItsFirstBoxBack)
{
    // Boxes are rows of the same table, so this removes them along with the cards. Creating the
    // window is enough to bring the first box back; it is never shown.
    db().exec(QStringLiteral("DELETE FROM CardCase")); // as a rebuild leaves it
    TFrmCardCase cards;
    EXPECT_NE(cards.boxNode(QStringLiteral("常用名片")), nullptr);
    EXPECT_EQ(ReadBoxes(db()).size(), 1);
}

// The print dialog gets the rows the grid shows in QryCard, in the grid's
// order, and the editor's texts in the print request.
TEST_P(CardsTest, PrintHandsOverTheShownCardsAndTheEditorsTexts)
{
    int second = 0;
    AddBox(db(), QStringLiteral("客户"), &second);
    addCard(firstBox(), QStringLiteral("B"), QStringLiteral("华北医药"));
    addCard(firstBox(), QStringLiteral("A"));
    addCard(second, QStringLiteral("C"), QStringLiteral("华北商贸"));
    QList<QStringList> handed;
    // Takes the place of the print dialog and notes what it would have received: the FormKind
    // first, then either the names in QryCard or the texts of the request.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBasePrint"), [&handed] {
        QStringList seen { FormKind };
        if (FormKind == QLatin1String("CardList")) {
            for (DM->QryCard.first(); !DM->QryCard.eof(); DM->QryCard.next())
                seen << DM->QryCard.fieldByName(QStringLiteral("CardName")).asString();
        } else {
            seen << BasePrintRequest.PrintValues;
        }
        handed << seen;
    });
    {
        TFrmCardCase cards;
        cards.show();
        cards.tree()->setCurrentItem(cards.boxNode(QStringLiteral("常用名片")));
        // One click sorts by name ascending, so A comes before B although B was saved first. C is
        // in the other box and must not be handed over.
        cards.TitleClick(0);
        cards.PrintClick();
    }
    TFrmCard editor;
    editor.BoxId = firstBox();
    editor.show();
    editor.setFieldText(QStringLiteral("CardName"), QStringLiteral("甲"));
    editor.setFieldText(QStringLiteral("Unit"), QStringLiteral("某公司"));
    editor.setFieldText(QStringLiteral("TaxNo"), QStringLiteral("12-34"));
    for (QPushButton *button : editor.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("打印预览(&P)"))
            button->click();
    // The registered function refers to the local list, so it has to leave the registry before
    // this test ends.
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmBasePrint"));

    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed.at(0), (QStringList { "CardList", "A", "B" }));
    // Drops the leading FormKind, so that the Card... constants index the texts directly.
    const QStringList card = handed.at(1).mid(1);
    EXPECT_EQ(handed.at(1).first(), QStringLiteral("OneCardList"));
    ASSERT_EQ(card.size(), int(CardTextCount));
    EXPECT_EQ(card.at(CardName), QStringLiteral("甲"));
    EXPECT_EQ(card.at(CardUnitName), QStringLiteral("某公司"));
    EXPECT_EQ(card.at(CardTaxNo), QStringLiteral("12-34"));
}

INSTANTIATE_ON_BOTH_BACKENDS(CardsTest);

} // namespace
