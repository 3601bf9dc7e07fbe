/*
 * Drives DataSet, an editable cursor over the rows of a query, and compares its state, its events
 * and the database after each action. A row goes from browsing into edit or insert and then
 * through post or cancel; in batch mode posted rows wait in memory until updateBatch writes them.
 * Many tests start from the two ProbeLine rows of the fixture or from its ProbeWare table, and
 * count rows with SQL to see what was really written. A handler that throws stops the action it
 * was called for, and the tests pin down what state remains afterwards.
 */
#include "tests/platform/tst_DataSetFixture.h"

#include "platform/dataset/FieldValues.h"
#include "platform/db/Connection.h"

using platform::Currency;
using platform::DatabaseError;
using platform::DataSet;
using platform::DataSetState;
using platform::Field;
using platform::SilentAbort;

namespace {

class DataSetTest : public DataSetFixture
{
protected:
    // Every data-set and field event appends its name to log.
    void recordEvents(DataSet &dataSet, QStringList &log)
    {
        // Filling a field here runs that field's own events, which is why an append logs a
        // validate and a change before its afterScroll.
        dataSet.onNewRecord = [&log](DataSet &ds) {
            log << "newRecord";
            ds.setValue(QStringLiteral("WareCode"), QStringLiteral("W01"));
        };
        dataSet.beforeInsert = [&log](DataSet &) { log << "beforeInsert"; };
        dataSet.beforeEdit = [&log](DataSet &) { log << "beforeEdit"; };
        dataSet.beforePost = [&log](DataSet &) { log << "beforePost"; };
        dataSet.afterPost = [&log](DataSet &) { log << "afterPost"; };
        dataSet.beforeDelete = [&log](DataSet &) { log << "beforeDelete"; };
        dataSet.afterDelete = [&log](DataSet &) { log << "afterDelete"; };
        dataSet.beforeCancel = [&log](DataSet &) { log << "beforeCancel"; };
        dataSet.afterOpen = [&log](DataSet &) { log << "afterOpen"; };
        dataSet.afterScroll = [&log](DataSet &) { log << "afterScroll"; };
        // The two fields are declared before the data set is opened, so that their handlers are in
        // place from the first row on. Names are logged in lower case because their spelling may
        // differ between the backends.
        for (const char *name : {"WareCode", "Numb"}) {
            Field &field = dataSet.addDataField(QString::fromLatin1(name));
            field.onValidate = [&log](Field &f) { log << "validate:" + f.name().toLower() + "=" + f.asString(); };
            field.onChange = [&log](Field &f) { log << "change:" + f.name().toLower(); };
        }
    }
};

} // namespace

// The steps form one sequence, each starting where the one before it stopped. After the append
// there are three rows; first goes to row 0, whose quantity becomes 5, is cancelled, becomes 6 and
// is posted by moving on. The last step removes that row.
TEST_P(DataSetTest, EventsRunInTheOrderOfTheEditCycle)
{
    auto ds = lines();
    QStringList log;
    recordEvents(*ds, log);
    struct Step
    {
        const char *what;
        std::function<void(DataSet &)> action;
        QStringList expected;
    };
    const Step steps[] = {
        {"open", [](DataSet &d) { d.open(); }, {"afterOpen", "afterScroll"}},
        {"append",
         [](DataSet &d) { d.append(); },
         {"beforeInsert", "newRecord", "validate:warecode=W01", "change:warecode", "afterScroll"}},
        {"set a field", [](DataSet &d) { d.setValue("Numb", 2); }, {"validate:numb=2", "change:numb"}},
        {"post", [](DataSet &d) { d.post(); }, {"beforePost", "afterPost"}},
        {"first", [](DataSet &d) { d.first(); }, {"afterScroll"}},
        {"setting a field while browsing edits",
         [](DataSet &d) { d.setValue("Numb", 5); },
         {"beforeEdit", "validate:numb=5", "change:numb"}},
        {"cancel", [](DataSet &d) { d.cancel(); }, {"beforeCancel"}},
        {"leaving a changed row posts it",
         [](DataSet &d) {
             d.setValue("Numb", 6);
             d.next();
         },
         {"beforeEdit", "validate:numb=6", "change:numb", "beforePost", "afterPost", "afterScroll"}},
        {"leaving an untouched new row cancels it",
         [](DataSet &d) {
             // The new row holds only what onNewRecord put there. That does not count as a change
             // by the user, so moving away cancels the row instead of posting it.
             d.append();
             d.first();
         },
         {"beforeInsert", "newRecord", "validate:warecode=W01", "change:warecode", "afterScroll", "beforeCancel",
          "afterScroll"}},
        {"remove", [](DataSet &d) { d.remove(); }, {"beforeDelete", "afterDelete", "afterScroll"}},
    };
    for (const Step &step : steps) {
        // Cleared before each step, so the log holds just the events of that step.
        log.clear();
        step.action(*ds);
        EXPECT_EQ(log, step.expected) << step.what << ": " << log.join(", ").toStdString();
    }
    EXPECT_EQ(count("ProbeLine"), 2); // one appended, one removed
    EXPECT_EQ(count("ProbeLine", "Numb = 2 AND WareCode = 'W01'"), 1);
    // The row with 6 was the first one, and the final step deleted it.
    EXPECT_EQ(count("ProbeLine", "Numb = 6"), 0);
}

TEST_P(DataSetTest, RefusedPostKeepsTheRowBeingEditedAndWritesNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(DataSet &)> start;
        DataSetState state;
    };
    const Case cases[] = {
        {"insert",
         [](DataSet &d) {
             d.append();
             d.setValue("WareCode", "W02");
         },
         DataSetState::Insert},
        {"edit", [](DataSet &d) { d.setValue("WareCode", "W09"); }, DataSetState::Edit},
    };
    for (const Case &c : cases) {
        auto ds = lines();
        // Refuses a quantity of zero. The exception leaves post before anything is written, and
        // the row stays open with the values typed so far.
        ds->beforePost = [](DataSet &d) {
            if (d.fieldByName("Numb").asFloat() == 0)
                refuse();
        };
        ds->open();
        c.start(*ds);
        ds->setValue("Numb", 0);
        EXPECT_THROW(ds->post(), SilentAbort) << c.what;
        EXPECT_EQ(ds->state(), c.state) << c.what;
        EXPECT_EQ(ds->value("Numb").toDouble(), 0.0) << c.what;
        EXPECT_EQ(count("ProbeLine"), 2) << c.what;
        EXPECT_EQ(count("ProbeLine", "WareCode = 'W09'"), 0) << c.what;
        // Moving away tries to post the changed row and is refused the same way.
        EXPECT_THROW(ds->first(), SilentAbort) << c.what;
        EXPECT_EQ(ds->state(), c.state) << c.what;
        // The same row is corrected and posted, which shows that a refusal does not block a later
        // attempt.
        ds->setValue("Numb", 7);
        ds->post();
        EXPECT_EQ(ds->state(), DataSetState::Browse) << c.what;
        EXPECT_EQ(count("ProbeLine", "Numb = 7"), 1) << c.what;
        // After the insert case this removes the added row, so the edit case again starts with
        // two. The edit case has to stay last, because there the deleted row is one of the
        // original two.
        db().exec("DELETE FROM ProbeLine WHERE Numb = 7");
    }
}

TEST_P(DataSetTest, RefusingBeforeEventsLeaveTheDataSetAsItWas)
{
    struct Case
    {
        const char *what;
        // A pointer to the event member lets one loop install the refusing handler on a different
        // event for each case.
        std::function<void(DataSet &)> DataSet::*event;
        std::function<void(DataSet &)> action;
        DataSetState state;
    };
    const Case cases[] = {
        {"before insert", &DataSet::beforeInsert, [](DataSet &d) { d.append(); }, DataSetState::Browse},
        {"new record", &DataSet::onNewRecord, [](DataSet &d) { d.insert(); }, DataSetState::Browse},
        {"before edit", &DataSet::beforeEdit, [](DataSet &d) { d.setValue("Memo", "x"); }, DataSetState::Browse},
        {"before delete", &DataSet::beforeDelete, [](DataSet &d) { d.remove(); }, DataSetState::Browse},
        {"before cancel",
         &DataSet::beforeCancel,
         [](DataSet &d) {
             d.edit();
             d.cancel();
         },
         DataSetState::Edit},
    };
    for (const Case &c : cases) {
        auto ds = lines();
        (*ds).*c.event = [](DataSet &) { refuse(); };
        ds->open();
        // Moves to the second row, so that recNo 1 afterwards shows that the position was kept and
        // not reset to the first.
        ds->next();
        EXPECT_THROW(c.action(*ds), SilentAbort) << c.what;
        // Four of the refusals end in Browse, including the one from onNewRecord, where the insert
        // has already begun and must be undone. A refused cancel leaves the row in Edit.
        EXPECT_EQ(ds->state(), c.state) << c.what;
        EXPECT_EQ(ds->recordCount(), 2) << c.what;
        EXPECT_EQ(ds->recNo(), 1) << c.what;
        EXPECT_TRUE(ds->fieldByName("Memo").isNull()) << c.what;
        EXPECT_EQ(count("ProbeLine"), 2) << c.what;
    }
}

TEST_P(DataSetTest, RequiredFieldIsRefusedAsADatabaseError)
{
    auto ds = lines();
    // Required is set on the field before opening. The append never fills WareCode, so the post
    // has to stop with the row still in Insert and the table unchanged.
    ds->addDataField("WareCode").required = true;
    ds->open();
    ds->append();
    ds->setValue("Numb", 4);
    try {
        ds->post();
        FAIL() << "a null required field was posted";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.className(), QLatin1String("EDatabaseError"));
        EXPECT_TRUE(error.message().contains("must have a value")) << error.message().toStdString();
        // Letter case is ignored because the backends may return the column name in different
        // spellings.
        EXPECT_TRUE(error.message().contains("WareCode", Qt::CaseInsensitive)) << error.message().toStdString();
    }
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(count("ProbeLine"), 2);
}

TEST_P(DataSetTest, RefusedValidationKeepsTheOldValue)
{
    auto ds = lines();
    QVariant seenInside;
    // The handler sees the value being set, not the one it replaces. If it throws, the field goes
    // back to what it held just before.
    ds->addDataField("Numb").onValidate = [&seenInside](Field &f) {
        seenInside = f.value();
        if (f.asFloat() < 0)
            refuse();
    };
    ds->open();
    ds->setValue("Numb", 8);
    EXPECT_THROW(ds->setValue("Numb", -1), SilentAbort);
    EXPECT_EQ(seenInside.toDouble(), -1.0); // the event reads the new value
    // After the refused -1 the field holds 8, the value typed earlier in the same edit, while
    // oldValue still gives the 1 that was read from the table.
    EXPECT_EQ(ds->fieldByName("Numb").asFloat(), 8.0);
    EXPECT_EQ(ds->fieldByName("Numb").oldValue().toDouble(), 1.0);
    // Text that is no number fails with a different exception, but leaves the field at 8 in the
    // same way.
    EXPECT_THROW(ds->setValue("Numb", "abc"), platform::ConvertError);
    EXPECT_EQ(ds->fieldByName("Numb").asFloat(), 8.0);
    ds->post();
    EXPECT_EQ(count("ProbeLine", "Numb = 8"), 1);
}

TEST_P(DataSetTest, FieldsAreFoundByNameInAnyLetterCase)
{
    auto ds = lines();
    ds->open();
    const Field &field = ds->fieldByName("WareCode");
    for (const char *name : {"WareCode", "warecode", "WARECODE", "wAREcODE"}) {
        const Field *found = ds->findField(QString::fromLatin1(name));
        // Compares addresses: each spelling must lead to the same Field object, not just to an
        // equal value.
        EXPECT_EQ(found, &field) << name;
        EXPECT_EQ(ds->value(QString::fromLatin1(name)).toString(), "W01") << name;
    }
    // findField answers an unknown name with a null pointer, while fieldByName throws.
    EXPECT_EQ(ds->findField("Ware_Code"), nullptr);
    EXPECT_THROW(ds->fieldByName("Ware_Code"), DatabaseError);
    // A field declared in the schema's spelling keeps it, whatever the server returns.
    auto declared = lines();
    declared->addDataField("WareCode");
    declared->open();
    EXPECT_EQ(declared->fieldByName("warecode").name(), "WareCode");
}

TEST_P(DataSetTest, TypedAccessReadsMoneyExactlyOnBothBackends)
{
    struct Case
    {
        const char *text;
        const char *twoDecimals;
    };
    const Case cases[] = {{"2.675", "2.68"}, {"-2.675", "-2.68"}, {"0.0001", "0.00"}, {"1234567.8912", "1234567.89"}};
    auto ds = lines();
    ds->open();
    for (const Case &c : cases) {
        ds->append();
        ds->setValue("Price", Currency::fromString(c.text));
        // Memo keeps the text of the price, so that a row read back can be matched to its case
        // whatever order the rows arrive in.
        ds->setValue("Memo", c.text);
        ds->post();
    }
    // The fixture's rows have no Memo, so the condition leaves just the rows added here.
    auto reread = makeDataSet("SELECT Memo, Price, Numb, Lsbz, WareCode FROM ProbeLine WHERE Memo IS NOT NULL");
    reread->open();
    int seen = 0;
    for (reread->first(); !reread->eof(); reread->next(), ++seen) {
        const QString text = reread->fieldByName("Memo").asString();
        const Case *c = std::find_if(std::begin(cases), std::end(cases), [&](const Case &k) { return text == k.text; });
        ASSERT_NE(c, std::end(cases)) << text.toStdString();
        const Currency price = reread->fieldByName("Price").asCurrency();
        EXPECT_EQ(price, Currency::fromString(c->text)) << c->text;
        EXPECT_EQ(price.toString(2), QLatin1String(c->twoDecimals)) << c->text;
        // The text form drops the trailing zeros of the fourth decimal: 2.675 comes back as
        // entered, not as 2.6750.
        EXPECT_EQ(reread->fieldByName("Price").asString(), text) << c->text;
        // Numb was never set and is null, yet reads as 0 through the typed access. The unset
        // WareCode likewise reads as empty text.
        EXPECT_TRUE(reread->fieldByName("Numb").isNull());
        EXPECT_EQ(reread->fieldByName("Numb").asFloat(), 0.0);
        EXPECT_EQ(reread->fieldByName("Lsbz").asInteger(), 0);
        EXPECT_FALSE(reread->fieldByName("Lsbz").asBoolean());
        EXPECT_EQ(reread->fieldByName("WareCode").asString(), QString());
    }
    // Guards against a query that returns too few rows, since the checks inside the loop would
    // then simply not run.
    EXPECT_EQ(seen, int(std::size(cases)));
}

// C++ counts bool and char among its integer types, but these functions do not. Currency is not a
// plain number either; its type id is taken through qMetaTypeId because it is not one of Qt's
// built-in types.
TEST(FieldValues, PlainNumbersAreTheWholeAndFloatingTypesOnly)
{
    using namespace platform::fieldvalues;
    struct Case
    {
        int typeId;
        bool whole;
        bool plain;
    };
    const Case cases[] = {
        {QMetaType::Int, true, true},        {QMetaType::ULongLong, true, true}, {QMetaType::UShort, true, true},
        {QMetaType::Double, false, true},    {QMetaType::Float, false, true},    {QMetaType::Bool, false, false},
        {QMetaType::Char, false, false},     {QMetaType::QString, false, false},
        {qMetaTypeId<platform::Currency>(), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isWholeNumberType(c.typeId), c.whole) << QMetaType(c.typeId).name();
        EXPECT_EQ(isPlainNumberType(c.typeId), c.plain) << QMetaType(c.typeId).name();
    }
}

TEST_P(DataSetTest, FieldTypesFollowTheDeclaredColumnTypesOnBothBackends)
{
    using platform::fieldvalues::ValueClass;
    // Twice is an expression and not a column of the table, yet it must still be recognised as a
    // floating value.
    auto ds = makeDataSet("SELECT Id, WareCode, Numb, Price, Lsbz, Numb * 2 AS Twice FROM ProbeLine ORDER BY Id");
    ds->open();
    struct Case
    {
        const char *field;
        ValueClass valueClass;
        // An invalid variant means there is nothing to refuse: the text field takes part only in
        // the check of its type.
        QVariant refused; // a value a field of that type cannot hold
    };
    const Case cases[] = {
        {"Id", ValueClass::Integer, "1.5"},     {"WareCode", ValueClass::Text, QVariant()},
        {"Numb", ValueClass::Float, "x"},       {"Price", ValueClass::Float, "2,67.5x"},
        {"Lsbz", ValueClass::Integer, "yes"},   {"Twice", ValueClass::Float, "x"},
    };
    for (const Case &c : cases) {
        const Field &field = ds->fieldByName(c.field);
        EXPECT_EQ(platform::fieldvalues::classOf(field.type()), c.valueClass) << c.field;
        if (c.refused.isValid())
            EXPECT_THROW(ds->setValue(c.field, c.refused), platform::ConvertError) << c.field;
    }
    // Values are converted to the field's type when they are set: true becomes 1 in the integer
    // field, and the text "0.5" a number.
    ds->setValue("Lsbz", true);
    ds->setValue("Numb", "0.5");
    EXPECT_EQ(ds->value("Lsbz").toInt(), 1);
    EXPECT_EQ(ds->fieldByName("Numb").asFloat(), 0.5);
    ds->post();
    EXPECT_EQ(count("ProbeLine", "Lsbz = 1 AND Numb = 0.5"), 1);
}

// A table changed (by an upgrade step) is read with its new columns' types
// when the data set opens again.
TEST_P(DataSetTest, ReopeningAfterTheTableChangedReadsItsNewColumnTypes)
{
    using platform::fieldvalues::ValueClass;
    auto ds = makeDataSet("SELECT * FROM ProbeLine ORDER BY Id");
    ds->open();
    // Closed before the ALTER, so that the next opening has to look at the table again.
    ds->close();
    db().exec(QStringLiteral("ALTER TABLE ProbeLine ADD COLUMN Extra SMALLINT"));
    ds->open();
    EXPECT_EQ(platform::fieldvalues::classOf(ds->fieldByName("Extra").type()), ValueClass::Integer);
    EXPECT_THROW(ds->setValue("Extra", "1.5"), platform::ConvertError);
    ds->cancel();
    ds->close();
    // The column comes back under the same name with another type. Types remembered by column name
    // from the previous opening would still say integer.
    db().exec(QStringLiteral("ALTER TABLE ProbeLine DROP COLUMN Extra"));
    db().exec(QStringLiteral("ALTER TABLE ProbeLine ADD COLUMN Extra VARCHAR(10)"));
    ds->open();
    EXPECT_EQ(platform::fieldvalues::classOf(ds->fieldByName("Extra").type()), ValueClass::Text);
}

TEST_P(DataSetTest, InsertFetchesIdentityAndColumnDefaults)
{
    auto ds = lines();
    ds->open();
    QList<int> ids;
    for (const char *code : {"W01", "W02"}) {
        ds->append();
        ds->setValue("WareCode", code);
        // The table hands out the number, so it is unknown until the post. The post then brings
        // back the Id and the column defaults without a requery.
        EXPECT_TRUE(ds->fieldByName("Id").isNull());
        ds->post();
        ASSERT_FALSE(ds->fieldByName("Id").isNull()) << code;
        ids << ds->fieldByName("Id").asInteger();
        EXPECT_EQ(ds->fieldByName("Lsbz").asInteger(), 0) << "column default read back";
        EXPECT_EQ(db().scalar("SELECT WareCode FROM ProbeLine WHERE Id = ?", {ids.last()}).toString(), code);
    }
    EXPECT_NE(ids[0], ids[1]);
    // The fetched key finds the row again for an update and a delete.
    ds->setValue("Memo", "changed");
    ds->post();
    EXPECT_EQ(db().scalar("SELECT Memo FROM ProbeLine WHERE Id = ?", {ids[1]}).toString(), "changed");
    ds->remove();
    EXPECT_EQ(count("ProbeLine", QStringLiteral("Id = %1").arg(ids[1])), 0);
    // Two original rows plus two inserted ones, less the one just removed. The update and the
    // delete both acted on the row inserted last.
    EXPECT_EQ(count("ProbeLine"), 3);
}

TEST_P(DataSetTest, WritesFindTheRowByKeyOrByItsOriginalValues)
{
    db().execScript("CREATE TABLE ProbeNoKey (Code VARCHAR(10), Qty DOUBLE PRECISION, Amount NUMERIC(19,4));\n"
                    "INSERT INTO ProbeNoKey VALUES ('A', 0.1, 2.675);\n"
                    "INSERT INTO ProbeNoKey VALUES ('A', 0.30000000000000004, 2.675);\n"
                    "INSERT INTO ProbeNoKey VALUES ('B', NULL, NULL);\n");
    auto ds = makeDataSet("SELECT Code, Qty, Amount FROM ProbeNoKey ORDER BY Code, Qty");
    ds->open();
    // 0.30000000000000004 is the double just above 0.3. Without a key the row is found by its
    // values, so a comparison at fewer digits would look for 0.3 and miss it.
    ASSERT_TRUE(ds->locate("Qty", 0.30000000000000004));
    ds->setValue("Code", "C");
    ds->post();
    EXPECT_EQ(count("ProbeNoKey", "Code = 'C'"), 1);
    // The other row with code A differs only in Qty and must be left alone.
    EXPECT_EQ(count("ProbeNoKey", "Code = 'A'"), 1);
    ASSERT_TRUE(ds->locate("Code", "B"));
    // Qty and Amount of this row are null. In SQL a comparison with = never matches a null, so the
    // search for the original row has to treat nulls separately.
    ds->setValue("Amount", Currency::fromString("1.5"));
    ds->post();
    EXPECT_EQ(Currency::fromVariant(db().scalar("SELECT Amount FROM ProbeNoKey WHERE Code = 'B'")),
              Currency::fromString("1.5"));
    // The post must also renew the remembered original values. A search for the null Amount of
    // before would find nothing now that it is 1.5.
    ds->remove(); // found by the values it now holds
    EXPECT_EQ(count("ProbeNoKey"), 2);

    // Keyed: the primary key finds the row even when a key column is changed.
    auto wares = makeDataSet("SELECT WareName, WareCode FROM ProbeWare ORDER BY WareCode");
    wares->open();
    wares->setValue("WareCode", "W05");
    wares->post();
    EXPECT_EQ(db().scalar("SELECT WareName FROM ProbeWare WHERE WareCode = 'W05'").toString(), "Aspirin");
    EXPECT_EQ(count("ProbeWare"), 2);
}

TEST_P(DataSetTest, APostByThePrimaryKeyIsOneStatementAndAnUpdateFindingTwoRowsWritesNeither)
{
    auto wares = makeDataSet("SELECT WareCode, WareName, Unit FROM ProbeWare ORDER BY WareCode");
    wares->open();
    // The first write reads the table's shape.
    wares->setValue("Unit", "tin");
    wares->post();
    // The difference of the counter around a post gives its cost. The table's description was
    // already read by the write above, so one statement is all that a keyed update may need.
    quint64 before = db().statementsRun();
    wares->setValue("WareName", "Aspirin 100");
    wares->post();
    EXPECT_EQ(db().statementsRun() - before, 1u) << "update";
    wares->append();
    wares->setValue("WareCode", "W07");
    // Read again after the row is filled in, so that only the post itself is measured.
    before = db().statementsRun();
    wares->post();
    EXPECT_EQ(db().statementsRun() - before, 1u) << "insert";
    EXPECT_EQ(count("ProbeWare", "WareName = 'Aspirin 100'"), 1);
    EXPECT_EQ(count("ProbeWare", "WareCode = 'W07'"), 1);

    // Without a key, two equal rows both answer to the row's values: the
    // update is undone and the row stays in edit.
    db().execScript("CREATE TABLE ProbeNoKey (Code VARCHAR(10), Qty DOUBLE PRECISION);\n"
                    "INSERT INTO ProbeNoKey VALUES ('A', 1);\n"
                    "INSERT INTO ProbeNoKey VALUES ('A', 1);\n");
    auto twins = makeDataSet("SELECT Code, Qty FROM ProbeNoKey");
    twins->open();
    twins->setValue("Code", "B");
    // The update would change both equal rows, since no value tells them apart. It has to be
    // rolled back, which the count of two rows with code A and the closed transaction confirm.
    EXPECT_THROW(twins->post(), DatabaseError);
    EXPECT_EQ(twins->state(), DataSetState::Edit);
    EXPECT_EQ(count("ProbeNoKey", "Code = 'A'"), 2);
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(DataSetTest, ValueAtReadsARowWithoutMovingAndShowsTheEditedRowAsEdited)
{
    auto ds = lines();
    ds->open();
    ds->first();
    ds->setValue("Numb", 7);
    // Row 0 is being edited and shows the typed 7, not the stored value.
    EXPECT_EQ(ds->valueAt(0, "Numb").toDouble(), 7.0);
    EXPECT_EQ(ds->valueAt(1, "numb").toDouble(), 3.0);
    EXPECT_EQ(ds->valueAt(1, "WareCode").toString(), "W02");
    // A row past the end gives an invalid variant and no exception.
    EXPECT_FALSE(ds->valueAt(2, "Numb").isValid());
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
}

TEST_P(DataSetTest, ARowChangedMeanwhileIsNotOverwritten)
{
    db().execScript("CREATE TABLE ProbeNoKey (Code VARCHAR(10), Qty DOUBLE PRECISION);\n"
                    "INSERT INTO ProbeNoKey VALUES ('A', 1);\n");
    auto ds = makeDataSet("SELECT * FROM ProbeNoKey");
    ds->open();
    auto other = testDb().openAnotherConnection();
    // A second connection changes Qty from 1 to 2 after the row was read. The update searches for
    // the original Qty of 1, finds no row, and reports that instead of passing in silence.
    other->exec("UPDATE ProbeNoKey SET Qty = 2");
    ds->setValue("Code", "Z");
    EXPECT_THROW(ds->post(), DatabaseError);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(count("ProbeNoKey", "Code = 'Z'"), 0);
    other->exec("DELETE FROM ProbeNoKey");
    // Leaves the edit first, so that remove works on the row as it was read. The table is empty by
    // now, so the delete finds nothing either, and the row stays in the data set.
    ds->cancel();
    EXPECT_THROW(ds->remove(), DatabaseError);
    EXPECT_EQ(ds->recordCount(), 1);
}

TEST_P(DataSetTest, BatchChangesWaitForUpdateBatch)
{
    // In this mode posts and deletes stay in memory. The steps leave an edited W01, a deleted W02
    // and a new W03, so the data set counts two rows while the table still holds its original two.
    auto ds = lines(true);
    ds->open();
    ds->setValue("Memo", "edited"); // row 1
    ds->next();
    ds->remove();                  // row 2
    ds->append();
    ds->setValue("WareCode", "W03");
    ds->setValue("Numb", 9);
    // Moving on to another new row posts W03 first, just as leaving a changed row does outside a
    // batch.
    ds->append();
    ds->setValue("WareCode", "W04");
    ds->post();
    ds->remove(); // an inserted row deleted before the batch never reaches the table
    EXPECT_TRUE(ds->hasPendingChanges());
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(count("ProbeLine"), 2);
    EXPECT_EQ(count("ProbeLine", "Memo IS NOT NULL"), 0);

    {
        // There is no commit, so leaving the block undoes the batch. updateBatch joins a
        // transaction that is already open and must not commit it.
        platform::db::Transaction transaction(db());
        ds->updateBatch();
        EXPECT_EQ(count("ProbeLine", "WareCode = 'W03'"), 1); // inside the caller's transaction
    } // rolled back
    EXPECT_EQ(count("ProbeLine"), 2);
    EXPECT_EQ(count("ProbeLine", "WareCode = 'W03' OR Memo IS NOT NULL"), 0);
    EXPECT_EQ(count("ProbeLine", "WareCode = 'W02'"), 1);
    // The rolled-back batch is pending again, so the save can be repeated.
    EXPECT_TRUE(ds->hasPendingChanges());
    EXPECT_EQ(ds->recordCount(), 2);
    ASSERT_TRUE(ds->locate("WareCode", "W03"));
    // The number fetched during the undone insert is no longer true, so the field must be null
    // again before the batch is repeated.
    EXPECT_TRUE(ds->fieldByName("Id").isNull());
    // With no transaction around it, this call has to see to its own commit.
    ds->updateBatch();
    EXPECT_FALSE(ds->hasPendingChanges());
    EXPECT_EQ(count("ProbeLine"), 2);
    EXPECT_EQ(count("ProbeLine", "WareCode = 'W03' AND Numb = 9"), 1);
    EXPECT_EQ(count("ProbeLine", "Memo = 'edited'"), 1);
    EXPECT_EQ(count("ProbeLine", "WareCode = 'W02'"), 0);
}

TEST_P(DataSetTest, UpdateBatchWritesInOrderAndCancelBatchRestores)
{
    auto ds = lines(true);
    ds->open();
    ds->setValue("Memo", "edited");
    ds->post();
    ds->last();
    ds->remove();
    ds->append();
    ds->setValue("WareCode", "W03");
    ds->post();
    // Takes back all three kinds of change at once: the edited memo, the deleted W02 and the new
    // W03.
    ds->cancelBatch();
    EXPECT_FALSE(ds->hasPendingChanges());
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    EXPECT_TRUE(ds->fieldByName("Memo").isNull());
    ds->last();
    EXPECT_EQ(ds->fieldByName("WareCode").asString(), "W02");

    // A key freed by a delete can be taken by a later insert of the same batch.
    auto wares = makeDataSet("SELECT * FROM ProbeWare ORDER BY WareCode", true);
    wares->open();
    wares->last();
    wares->remove();
    wares->insert(); // stored before W01, yet sent after the delete
    wares->setValue("WareCode", "W02");
    wares->setValue("WareName", "Vitamin C 2");
    wares->post();
    {
        // Here the caller commits, and the changes are then no longer pending. This is the
        // counterpart of the rolled-back batch in the test before.
        platform::db::Transaction transaction(db());
        wares->updateBatch();
        transaction.commit();
    }
    EXPECT_FALSE(wares->hasPendingChanges());
    EXPECT_EQ(db().scalar("SELECT WareName FROM ProbeWare WHERE WareCode = 'W02'").toString(), "Vitamin C 2");

    ds->setValue("Numb", 11);
    ds->append();
    ds->setValue("WareCode", "W05");
    ds->updateBatch(); // posts the row being edited first, then runs its own transaction
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("ProbeLine", "Numb = 11"), 1);
    EXPECT_EQ(count("ProbeLine", "WareCode = 'W05'"), 1);
    EXPECT_FALSE(ds->fieldByName("Id").isNull());
    // The number fetched by the batch insert must be the one the table gave to this very row.
    EXPECT_EQ(ds->fieldByName("Id").asInteger(), db().scalar("SELECT Id FROM ProbeLine WHERE WareCode = 'W05'").toInt());
}

TEST_P(DataSetTest, NewRowsOfABatchGoOutTogetherEachWithItsOwnStoredValues)
{
    auto ds = lines(true);
    ds->open();
    // What one row costs: the table's description, its transaction, its insert.
    ds->append();
    ds->setValue("WareCode", "W00");
    ds->updateBatch();
    // The first batch above also paid for what is needed once per table, so the cost of a single
    // row is measured on the second.
    const quint64 beforeOne = db().statementsRun();
    ds->append();
    ds->setValue("WareCode", "W00");
    ds->updateBatch();
    const quint64 oneRow = db().statementsRun() - beforeOne;
    constexpr int Rows = 250;
    for (int i = 0; i < Rows; ++i) {
        ds->append();
        ds->setValue("WareCode", QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')));
        ds->setValue("Numb", i);
        // The second half leaves its price to the table, so it names other columns.
        if (i < Rows / 2)
            ds->setValue("Price", i + 0.25);
        ds->post();
    }
    const quint64 before = db().statementsRun();
    ds->updateBatch();
    // A statement per hundred rows of a run that names the same columns,
    // instead of one per row: two runs of 125 rows.
    EXPECT_EQ(db().statementsRun() - before, oneRow - 1 + 4);
    // Besides the 250 rows there are the fixture's two and the two W00 rows used for measuring.
    EXPECT_EQ(count("ProbeLine"), Rows + 4);

    // The rows got their numbers in the order they were made, and each row of
    // the data set holds what the table holds for it.
    int previousId = 0;
    // Skips those four earlier rows, so that index i of the loop belongs to the i-th row of the
    // batch.
    ds->moveTo(4);
    for (int i = 0; i < Rows; ++i, ds->next()) {
        ASSERT_FALSE(ds->eof());
        const int id = ds->fieldByName("Id").asInteger();
        // Rising numbers show that the rows of a joint insert were stored in their order. If they
        // were mixed up, a row would carry the Id of another and the comparison below would fail.
        EXPECT_GT(id, previousId) << i;
        previousId = id;
        const auto stored = db().select(QStringLiteral("SELECT WareCode, Numb, Lsbz FROM ProbeLine WHERE Id = ?"), {id});
        ASSERT_EQ(stored.size(), 1u) << i;
        EXPECT_EQ(stored.front().value(0).toString(), ds->fieldByName("WareCode").asString()) << i;
        EXPECT_EQ(stored.front().value(1).toDouble(), double(i)) << i;
        EXPECT_EQ(ds->fieldByName("Price").isNull(), i >= Rows / 2) << i;
        EXPECT_EQ(ds->fieldByName("Lsbz").asInteger(), 0) << i; // the column default came back
    }
}

TEST_P(DataSetTest, FailedBatchKeepsEveryPendingChange)
{
    auto wares = makeDataSet("SELECT * FROM ProbeWare ORDER BY WareCode", true);
    wares->open();
    wares->setValue("WareName", "renamed");
    wares->append();
    wares->setValue("WareCode", "W02"); // duplicate key: the batch fails on it
    wares->post();
    // The error of the failing insert reaches the caller as a DbError. The rename sent before it
    // in the same batch is undone, so both changes are pending again.
    EXPECT_THROW(wares->updateBatch(), platform::db::DbError);
    EXPECT_TRUE(wares->hasPendingChanges());
    EXPECT_EQ(count("ProbeWare", "WareName = 'renamed'"), 0);
    // The appended row is still the current one, so correcting its key is enough for the second
    // attempt to write both changes.
    wares->setValue("WareCode", "W03");
    wares->updateBatch();
    EXPECT_EQ(count("ProbeWare", "WareName = 'renamed'"), 1);
    EXPECT_EQ(count("ProbeWare"), 3);
}

TEST_P(DataSetTest, LookupAndCalculatedFieldsFollowTheRow)
{
    // Declared before the data set that looks things up in it. Locals are destroyed in reverse
    // order, so the plain pointer handed over below stays valid for as long as it is used.
    auto wares = makeDataSet("SELECT * FROM ProbeWare");
    auto ds = lines();
    ds->addLookupField("WareName", "WareCode", wares.get(), "warecode", "WARENAME");
    ds->addCalculatedField("Amount", QMetaType::Double);
    // Amount is price times quantity, worked out in Currency: 2.5 × 1 for the first row and 4.25 ×
    // 3 = 12.75 for the second. Assigning to a calculated field works inside this event, while the
    // same attempt from outside is refused further down.
    ds->onCalcFields = [](DataSet &d) {
        const Currency amount = d.fieldByName("Price").asCurrency().multipliedBy(d.fieldByName("Numb").asFloat());
        d.fieldByName("Amount").setValue(amount);
    };
    wares->open();
    ds->open();
    EXPECT_EQ(ds->fieldByName("warename").asString(), "Aspirin");
    EXPECT_EQ(ds->fieldByName("Amount").asCurrency(), Currency::fromString("2.5"));
    ds->next();
    EXPECT_EQ(ds->fieldByName("WareName").asString(), "Vitamin C");
    EXPECT_EQ(ds->fieldByName("Amount").asCurrency(), Currency::fromString("12.75"));
    // While the row is edited both follow the typed values at once.
    ds->setValue("WareCode", "W01");
    ds->setValue("Numb", 2);
    EXPECT_EQ(ds->fieldByName("WareName").asString(), "Aspirin");
    EXPECT_EQ(ds->fieldByName("Amount").asCurrency(), Currency::fromString("8.5"));
    // A code with no match in the source gives null; the name found for the earlier code must not
    // linger.
    ds->setValue("WareCode", "W99");
    EXPECT_TRUE(ds->fieldByName("WareName").isNull());
    // Cancelling restores the typed code and quantity, so Amount has to return from 8.5 to 12.75.
    ds->cancel();
    EXPECT_EQ(ds->fieldByName("Amount").asCurrency(), Currency::fromString("12.75"));
    EXPECT_THROW(ds->setValue("WareName", "x"), DatabaseError);
    EXPECT_THROW(ds->setValue("Amount", 1), DatabaseError);
    // A change of the lookup source shows in the rows that refer to it.
    wares->locate("WareCode", "W02");
    wares->setValue("WareName", "Vitamin C 100");
    wares->post();
    EXPECT_EQ(ds->fieldByName("WareName").asString(), "Vitamin C 100");
    // Posting writes only the table's own columns.
    ds->setValue("Memo", "x");
    // ProbeLine has no WareName or Amount, so a statement that named them would fail.
    ds->post();
    EXPECT_EQ(count("ProbeLine", "Memo = 'x'"), 1);
}

TEST_P(DataSetTest, NavigationLocateFilterAndSort)
{
    db().execScript("INSERT INTO ProbeLine (WareCode, Numb, Price) VALUES ('w03', 3, 1);\n"
                    "INSERT INTO ProbeLine (WareCode, Numb, Price) VALUES ('W04', 0.5, 1);\n");
    auto ds = lines();
    // Moving in a data set that is not open is an error, not a move that does nothing.
    EXPECT_THROW(ds->next(), DatabaseError);
    ds->open();
    // Walks the rows from the first to the end, so a call also moves the cursor and leaves eof
    // set.
    const auto codes = [&ds] {
        QStringList seen;
        for (ds->first(); !ds->eof(); ds->next())
            seen << ds->fieldByName("WareCode").asString();
        return seen;
    };
    EXPECT_EQ(codes(), (QStringList {"W01", "W02", "w03", "W04"}));
    EXPECT_TRUE(ds->eof());
    // At the end the last row, index 3, is still the current one, so one step back gives 2.
    ds->prior();
    EXPECT_EQ(ds->recNo(), 2);
    ds->first();
    ds->prior();
    EXPECT_TRUE(ds->bof());
    EXPECT_EQ(ds->recNo(), 0);

    // Letter case counts unless the third argument says otherwise, and the row is stored as 'w03'.
    // A failed search leaves the position where it was.
    EXPECT_FALSE(ds->locate("WareCode", "W03"));
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_TRUE(ds->locate("WareCode", "W03", true));
    EXPECT_EQ(ds->recNo(), 2);
    // Quantity 3 fits both W02 and w03; the second field decides between them.
    EXPECT_TRUE(ds->locate({"Numb", "WareCode"}, {3, "W02"}));
    EXPECT_EQ(ds->recNo(), 1);

    // W02 and w03 share the quantity 3, so the second sort field puts W02 first. W01 follows with
    // 1 and W04 with 0.5.
    ds->sortBy("Numb DESC, WareCode");
    EXPECT_EQ(codes(), (QStringList {"W02", "w03", "W01", "W04"}));
    // Drops W04, whose quantity is 0.5. Filtered rows are missing from the count as well as from
    // the walk.
    ds->setFilter([](const DataSet &d) { return d.fieldByName("Numb").asFloat() >= 1; });
    EXPECT_EQ(codes(), (QStringList {"W02", "w03", "W01"}));
    EXPECT_EQ(ds->recordCount(), 3);
    ds->requery(); // the filter and the order stay
    EXPECT_EQ(codes(), (QStringList {"W02", "w03", "W01"}));
    ds->clearFilter();
    // An empty sort text brings back the order in which the query returned the rows.
    ds->sortBy(QString());
    EXPECT_EQ(codes(), (QStringList {"W01", "W02", "w03", "W04"}));
    EXPECT_THROW(ds->sortBy("NoSuchField"), DatabaseError);
    // The refused sort must not be remembered as the current one.
    EXPECT_EQ(ds->sortText(), QString());
}

TEST_P(DataSetTest, RequeryKeepsTheCurrentRowByItsKey)
{
    auto ds = makeDataSet("SELECT * FROM ProbeWare ORDER BY WareName DESC");
    ds->open();
    ds->locate("WareCode", "W01");
    EXPECT_EQ(ds->recNo(), 1);
    // Names run downwards, so Zinc lands in front and moves W01 from index 1 to 2. Keeping the
    // index instead of the key would leave the cursor on W02.
    db().exec("INSERT INTO ProbeWare (WareCode, WareName) VALUES ('W00', 'Zinc')");
    ds->requery();
    EXPECT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->fieldByName("WareCode").asString(), "W01");
    EXPECT_EQ(ds->recNo(), 2);
}

TEST_P(DataSetTest, InsertPutsTheNewRowBeforeTheCurrentOne)
{
    auto ds = lines();
    ds->open();
    ds->next();
    ds->insert();
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->recordCount(), 2); // the row being inserted is not counted yet
    EXPECT_FALSE(ds->isEmpty());
    ds->setValue("WareCode", "W03");
    ds->post();
    QStringList codes;
    for (ds->first(); !ds->eof(); ds->next())
        codes << ds->fieldByName("WareCode").asString();
    // After the post the row stays where it was inserted and does not move to the end.
    EXPECT_EQ(codes, (QStringList {"W01", "W03", "W02"}));
    // A cancelled insert goes back to the row that was current.
    ds->moveTo(2);
    ds->insert();
    // The insert had opened a place before row 2. Cancelling closes it and makes the same row
    // current again, with the count still at 3.
    ds->cancel();
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(ds->recordCount(), 3);
}

TEST_P(DataSetTest, ReopeningKeepsFieldsAndTheirEvents)
{
    auto ds = lines(true);
    int validations = 0;
    // The handler is attached once, before two different statements. Counting two calls at the end
    // shows that it outlived both setSql and the reopening.
    ds->addDataField("Numb").onValidate = [&validations](Field &) { ++validations; };
    ds->setSql("SELECT * FROM ProbeLine WHERE Id = -1"); // the placeholder selects nothing
    ds->open();
    EXPECT_TRUE(ds->isEmpty());
    ds->edit(); // on an empty data set, an insert
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    ds->setValue("Numb", 1);
    ds->post();
    ds->setSql("SELECT * FROM ProbeLine WHERE WareCode = ?", {"W02"});
    // A new statement closes the data set, so the old rows are not shown under it.
    EXPECT_FALSE(ds->isActive());
    ds->open(); // reopening drops the cached lines
    EXPECT_FALSE(ds->hasPendingChanges());
    EXPECT_EQ(ds->recordCount(), 1);
    ds->setValue("Numb", 2);
    EXPECT_EQ(validations, 2);
    auto narrow = lines();
    // A field that was declared but is missing from the query makes the opening fail, instead of
    // staying silently empty.
    narrow->addDataField("Numb");
    narrow->setSql("SELECT WareCode FROM ProbeLine");
    EXPECT_THROW(narrow->open(), DatabaseError);
}

TEST(DataSetInMemory, DataSetFilledByCodeKeepsItsRowsInMemory)
{
    DataSet ds("Work");
    // Defining the fields makes the data set active without a connection or a statement, and its
    // posts end in memory.
    ds.defineFields({"Code", "Qty"}, {QMetaType::QString, QMetaType::Double});
    ASSERT_TRUE(ds.isActive());
    for (int i = 0; i < 3; ++i) {
        ds.append();
        ds.setValue("Code", QString::number(i));
        // The text is converted, since the field was defined as a double.
        ds.setValue("Qty", "1.5");
        ds.post();
    }
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName("qty").asFloat(), 1.5);
    ds.first();
    ds.remove();
    // After the first row is removed, the row behind it becomes the current one.
    EXPECT_EQ(ds.fieldByName("Code").asString(), "1");
}

TEST_P(DataSetTest, DisabledControlsHoldSignalsUntilEnabled)
{
    auto ds = lines();
    ds->open();
    int resets = 0;
    int rowSignals = 0;
    QObject::connect(ds.get(), &DataSet::rowsChanged, [&resets] { ++resets; });
    QObject::connect(ds.get(), &DataSet::rowChanged, [&rowSignals] { ++rowSignals; });
    QObject::connect(ds.get(), &DataSet::rowInserted, [&rowSignals] { ++rowSignals; });
    ds->disableControls();
    // The calls nest: after two of them, the first enableControls must release nothing.
    ds->disableControls();
    // Moving on posts each changed row while the signals are held, so writing is not affected, as
    // the count at the end confirms.
    for (ds->first(); !ds->eof(); ds->next())
        ds->setValue("Lsbz", 0);
    ds->append();
    ds->cancel();
    ds->enableControls();
    EXPECT_EQ(resets + rowSignals, 0);
    ds->enableControls();
    // One reset stands for everything that happened meanwhile; the signals of single rows are not
    // delivered afterwards.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(rowSignals, 0);
    EXPECT_EQ(count("ProbeLine", "Lsbz = 0"), 2);
}

TEST_P(DataSetTest, OnlyPlainTableNamesReachTheStatements)
{
    auto ds = lines();
    // A table name cannot be bound like a value and becomes part of the statement's text. Opening
    // still works because the query does not use this name; the refusal comes when the post has to
    // build a statement from it.
    ds->setTableName("ProbeLine; DELETE FROM ProbeWare");
    ds->open();
    ds->setValue("Memo", "x");
    EXPECT_THROW(ds->post(), DatabaseError);
    EXPECT_EQ(count("ProbeWare"), 2);
    EXPECT_EQ(count("ProbeLine", "Memo = 'x'"), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(DataSetTest);
