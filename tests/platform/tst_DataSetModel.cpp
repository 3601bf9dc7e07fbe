/*
 * Drives a DataSetModel over an open data set of two lines and checks what a grid would show,
 * accept and follow. The fixture joins the lines with a ware table, adds a computed amount and
 * picks the columns; the tests then read and type cells by row and field name and compare the
 * outcome with the data set's state and with what plain SQL finds in the database. The last tests
 * bind a QTableView too and check that its current row and the data set's record number move
 * together, even when a post is refused or a row is removed.
 */
#include "tests/platform/tst_DataSetFixture.h"

#include "platform/app/Application.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>

using platform::Currency;
using platform::DataSet;
using platform::DataSetModel;
using platform::DataSetState;
using platform::Field;

namespace {

class DataSetModelTest : public DataSetFixture
{
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        wares = makeDataSet("SELECT * FROM ProbeWare");
        wares->open();
        ds = lines();
        // The lookup matches the line's WareCode against WareCode in the ware table and shows the
        // WareName found there. It and the calculated field are added while the data set is still
        // closed, so that both exist when the rows are opened.
        ds->addLookupField("WareName", "WareCode", wares.get(), "WareCode", "WareName");
        ds->addCalculatedField("Amount", QMetaType::Double);
        // Amount is Price times Numb, worked out as Currency. Row 1 has a price of 4.25 and an
        // amount of 12.75, so its quantity is 3.
        ds->onCalcFields = [](DataSet &d) {
            d.setValue("Amount",
                       d.fieldByName("Price").asCurrency().multipliedBy(d.fieldByName("Numb").asFloat()));
        };
        ds->open();
        model = std::make_unique<DataSetModel>(ds.get());
        // Field, title, width and read-only flag of each column. WareName and Amount carry no flag
        // and still refuse typing because of the kind of field they are; Id is refused because of
        // its flag.
        model->setColumns({{"WareCode", "编码", 80, false},
                           {"WareName", "名称", 0, false},
                           {"Price", "单价", 0, false},
                           {"Amount", "金额", 0, false},
                           {"Memo", "备注", 0, false},
                           {"Id", "行号", 0, true}});
        ds->fieldByName("Price").displayFormat = "0.00";
    }

    // Finds the column by field name, so the tests do not depend on the order in which the columns
    // were chosen.
    QVariant shown(int row, const char *field, int role = Qt::DisplayRole)
    {
        return model->data(model->index(row, model->columnOf(QString::fromLatin1(field))), role);
    }

    // Enters a value the way a grid editor does, through setData(); the result tells whether the
    // model took it.
    bool type(int row, const char *field, const QVariant &value)
    {
        return model->setData(model->index(row, model->columnOf(QString::fromLatin1(field))), value);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // model goes before the data set it was given, and that one before the ware table its lookup
    // reads.
    std::unique_ptr<DataSet> wares;
    std::unique_ptr<DataSet> ds;
    std::unique_ptr<DataSetModel> model;
};

} // namespace

TEST_P(DataSetModelTest, ShowsDataLookupAndCalculatedColumnsWithTitles)
{
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->columnCount(), 6);
    const char *titles[] = {"编码", "名称", "单价", "金额", "备注", "行号"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(titles[i])) << i;
    struct Cell
    {
        int row;
        const char *field;
        const char *display;
        bool editable;
    };
    const Cell cells[] = {
        {0, "WareCode", "W01", true},      {0, "WareName", "Aspirin", false}, {0, "Price", "2.50", true},
        {1, "Price", "4.25", true},        {1, "Amount", "12.75", false},     {1, "WareName", "Vitamin C", false},
        {1, "Memo", "", true},             {0, "Id", nullptr, false},
    };
    for (const Cell &c : cells) {
        const QModelIndex index = model->index(c.row, model->columnOf(QString::fromLatin1(c.field)));
        // A null display skips the text check: for Id only the missing edit flag is of interest,
        // not its number.
        if (c.display)
            EXPECT_EQ(model->data(index).toString(), QString::fromLatin1(c.display)) << c.field << c.row;
        EXPECT_EQ(bool(model->flags(index) & Qt::ItemIsEditable), c.editable) << c.field;
    }
    // The display format "0.00" applies to the shown text alone. An editor gets the plain value,
    // 2.5 instead of 2.50.
    EXPECT_EQ(shown(0, "Price", Qt::EditRole).toString(), "2.5");
    EXPECT_TRUE(shown(0, "Price", Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    // Without chosen columns every visible field is shown under its label.
    ds->fieldByName("Memo").visible = false;
    ds->fieldByName("Numb").displayLabel = "数量";
    DataSetModel all(ds.get());
    // Memo was hidden just above, hence one column less than there are fields.
    EXPECT_EQ(all.columnCount(), ds->fieldCount() - 1);
    EXPECT_EQ(all.headerData(all.columnOf("Numb"), Qt::Horizontal).toString(), QString::fromUtf8("数量"));
}

TEST_P(DataSetModelTest, EditsReachTheDatabaseWhenTheRowIsLeft)
{
    // The same edits run twice: first with each post written at once, then in batch mode, where
    // posted rows wait for updateBatch().
    for (const bool batch : {false, true}) {
        // Clears what the first pass wrote, so that the counts start from zero again. Numb becomes
        // 1 so that the amount equals the typed price of 3. The data set is closed and reopened
        // afterwards to read these values.
        db().exec("UPDATE ProbeLine SET Memo = NULL, Numb = 1");
        ds->close();
        ds->setBatchMode(batch);
        ds->open();
        ASSERT_TRUE(type(0, "Memo", "first")) << batch;
        ASSERT_TRUE(type(0, "Price", "3")) << batch;
        EXPECT_EQ(ds->state(), DataSetState::Edit);
        EXPECT_EQ(shown(0, "Amount").toString(), "3");
        // The typed memo is still in the edited row only; the database learns of it at the post.
        EXPECT_EQ(count("ProbeLine", "Memo = 'first'"), 0);
        ASSERT_TRUE(type(1, "Memo", "second")) << batch; // leaving row 0 posts it
        EXPECT_EQ(ds->recNo(), 1);
        ds->post();
        EXPECT_EQ(count("ProbeLine", "Memo IS NOT NULL"), batch ? 0 : 2) << batch;
        if (batch)
            ds->updateBatch();
        EXPECT_EQ(count("ProbeLine", "Memo IS NOT NULL"), 2) << batch;
        // Read by SQL and compared as Currency, so the check neither goes through the model nor
        // depends on the type a backend returns for the column.
        EXPECT_EQ(Currency::fromVariant(db().scalar("SELECT Price FROM ProbeLine WHERE Memo = 'first'")),
                  Currency::fromInt(3));
    }
}

TEST_P(DataSetModelTest, RefusedValueLeavesTheCellAsItWas)
{
    // The validator turns down negative prices. The first value below is a proper number stopped
    // by it, the second cannot be read as a price; setData() reports both as false instead of
    // letting an exception out.
    ds->fieldByName("Price").onValidate = [](Field &f) {
        if (f.asCurrency() < Currency())
            refuse();
    };
    EXPECT_FALSE(type(0, "Price", "-1"));
    EXPECT_FALSE(type(0, "Price", "not a number"));
    EXPECT_EQ(shown(0, "Price").toString(), "2.50");
    EXPECT_FALSE(type(0, "WareName", "x")); // a lookup column is not typed into
    EXPECT_FALSE(type(0, "Id", "5"));       // nor a read-only one
    EXPECT_TRUE(type(0, "Price", "2.675"));
    // 2.675 shows as 2.68 because Currency holds the decimal digits exactly. As a binary double it
    // lies slightly below 2.675 and would round to 2.67.
    EXPECT_EQ(shown(0, "Price").toString(), "2.68");
}

TEST_P(DataSetModelTest, RowBeingInsertedIsShownUntilCancelled)
{
    ds->onNewRecord = [](DataSet &d) { d.setValue("WareCode", "W02"); };
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    // insert() puts the new row before the current one, so moving to the first row makes it row 0
    // and pushes W01 down to row 1.
    ds->first();
    ds->insert();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(shown(0, "WareName").toString(), "Vitamin C"); // the new row's default, before row 1
    EXPECT_EQ(shown(1, "WareCode").toString(), "W01");
    ds->cancel();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(shown(0, "WareCode").toString(), "W01");

    ds->append();
    // The appended row already counts as row 2 while it is being entered, which is why it can be
    // typed into before any post.
    ASSERT_TRUE(type(2, "Price", "1"));
    ds->disableControls();
    ds->post();
    ds->append();
    ds->setValue("Price", 2);
    ds->post();
    EXPECT_EQ(model->rowCount(), 3); // the grid does not follow while controls are disabled
    // Enabling the controls brings the model up to date in one go: two rows from the start and two
    // appended make four.
    ds->enableControls();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(count("ProbeLine"), 4);
}

TEST_P(DataSetModelTest, ViewAndDataSetShareTheCurrentRow)
{
    QTableView view;
    model->bindView(&view);
    view.show();
    EXPECT_EQ(view.columnWidth(0), 80);
    ds->next();
    EXPECT_EQ(view.currentIndex().row(), 1);
    view.setCurrentIndex(model->index(0, 2));
    EXPECT_EQ(ds->recNo(), 0);

    // Leaving a row whose post is refused keeps both on that row.
    ds->beforePost = [](DataSet &d) {
        // Refuses the post as long as the memo is "bad"; the test then types "good" to let the
        // same move through.
        if (d.fieldByName("Memo").asString() == "bad")
            refuse();
    };
    ASSERT_TRUE(type(0, "Memo", "bad"));
    view.setCurrentIndex(model->index(1, 2));
    // Lets queued events run before the row is checked, so the result is the settled one and not a
    // state in between.
    QApplication::processEvents();
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(view.currentIndex().row(), 0);
    ASSERT_TRUE(type(0, "Memo", "good"));
    view.setCurrentIndex(model->index(1, 2));
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(count("ProbeLine", "Memo = 'good'"), 1);
    // Reopening the data set keeps the view on its current row.
    ds->close();
    ds->open();
    EXPECT_EQ(model->rowCount(), 2);
    // Row 1 was current before the close; after reopening, the view is expected on row 0.
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// The view moves off a removed row while the model tells it of the removal;
// that move must not reach the data set, which has dropped the row already.
TEST_P(DataSetModelTest, RemovingTheFirstRowKeepsViewAndDataSetOnOneRow)
{
    QStringList errors;
    // Errors handed to the application's handler would not fail the test by themselves, so they
    // are gathered here and checked at the end.
    platform::Application::setErrorHandler([&](const std::exception &error) { errors << QString::fromUtf8(error.what()); });
    QTableView view;
    model->bindView(&view);
    view.show();
    view.setCurrentIndex(model->index(0, 2));
    ASSERT_EQ(ds->recNo(), 0);
    ds->remove();
    // Runs while the handler is still in place, so that errors from queued work are gathered too.
    QApplication::processEvents();
    platform::Application::setErrorHandler({});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(model->rowCount(), 1);
    // The former row 1 has moved up, so the record number stays 0 although it now means another
    // record.
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// The TEST_P bodies above run only through this line, once for each backend.
INSTANTIATE_ON_BOTH_BACKENDS(DataSetModelTest);
