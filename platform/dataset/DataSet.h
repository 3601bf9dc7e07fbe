#pragma once

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class DataSet;
class DataSetModel;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class FieldKind { Data, Lookup, Calculated };

// One column of a DataSet. Its value is that of the current row (while the
// data set calculates, filters or sorts, that of the row being looked at).
// A field lives as long as its data set: a reference stays valid across
// close() and open(), and so do the events and properties set on it.
class Field
{
public:
    QString name() const { return m_name; }
    FieldKind kind() const { return m_kind; }
    QMetaType::Type type() const { return m_type; }
    // displayLabel when set, else the name; used in messages and titles.
    QString displayName() const { return displayLabel.isEmpty() ? m_name : displayLabel; }

    QVariant value() const;
    QVariant oldValue() const; // as read from the database (or before the edit)
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    Currency asCurrency() const;
    bool asBoolean() const;
    // The value as a grid shows it, with displayFormat applied.
    QString displayText() const;
    // "YYYY-MM-DD" text as stored; empty when null.
    QString asDateText() const;
    // The date of a "YYYY-MM-DD" text; invalid when null or not a date.
    QDate asDate() const;

    // Puts the row in edit state when browsing, converts the value to the
    // field's type (ConvertError when it cannot), then runs the field's
    // validation and change events. Lookup and calculated fields cannot be
    // set, except calculated fields from inside onCalcFields.
    void setValue(const QVariant &value);
    void setValue(Currency value) { setValue(QVariant::fromValue(value)); }
    void setNull() { setValue(QVariant()); }

    // Properties used by grids and checks.
    QString displayLabel;
    int displayWidth = 0; // characters
    bool visible = true;
    bool readOnly = false;
    bool required = false; // post() refuses a null value ("must have a value")
    QString displayFormat; // such as "0.00" or "#,##0.00"; empty shows the value as it is
    // The text shown for a value in place of displayFormat's, such as a
    // period number shown as its month's name.
    std::function<QString(const QVariant &)> getText;

    // Events of this field, run by setValue on data fields.
    std::function<void(Field &)> onValidate; // raise to refuse the value; the old value stays
    std::function<void(Field &)> onChange;

    DataSet *dataSet() const { return m_dataSet; }
    // Lookup definition (empty for other kinds).
    QString keyField() const { return m_keyField; }
    DataSet *lookupDataSet() const { return m_lookupDataSet; }

private:
    friend class DataSet;
    Field(DataSet *dataSet, QString name, FieldKind kind, QMetaType::Type type);

    DataSet *m_dataSet;
    QString m_name;
    FieldKind m_kind;
    QMetaType::Type m_type;
    bool m_declared = false; // added by code before open, so open() requires it
    bool m_active = false;   // one of the open data set's fields
    int m_column = -1;       // position in the row (data) or in its calculated values
    // Lookup definition.
    QString m_keyField;
    DataSet *m_lookupDataSet = nullptr;
    QString m_lookupKeyField;
    QString m_lookupResultField;
};

// Rows in memory with a current row, in the manner of a client-side cursor.
// open() runs the statement; post() and remove() write to tableName() at
// once, unless the data set is in batch mode, where inserts, updates and
// deletes wait until updateBatch(). Fields are found by name in any letter
// case. Events are plain callbacks; a before-event refuses by throwing
// (usually platform::SilentAbort after showing its message), which leaves
// the data set as it was (a refused post keeps the row in edit or insert
// state with nothing written).
//
// Leaving a row in edit or insert state (navigation, locate, append, insert,
// updateBatch) posts it when a field was changed and cancels it otherwise, so
// a new row that the user never touched disappears again. post() itself
// always writes.
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QString name = {}, QObject *parent = nullptr);
    ~DataSet() override;

    QString name() const { return m_name; }

    // Where rows come from and go to.
    void setConnection(db::Connection *connection);
    db::Connection *connection() const { return m_connection; }
    // Closes the data set when it is open: a new statement means new rows.
    void setSql(const QString &sql, const QVariantList &params = {});
    QString sql() const { return m_sql; }
    QVariantList params() const { return m_params; }
    // Table that post/remove/updateBatch write to; taken from the statement's
    // first FROM table when not set. Only columns of that table are written,
    // so a statement may join names from other tables.
    void setTableName(const QString &table);
    QString tableName() const;
    // Columns that identify a row for updates and deletes. When none are set,
    // the table's primary key is used; without one, a row is found by all its
    // original values.
    void setKeyFields(const QStringList &fields);
    QStringList keyFields() const { return m_keyFields; }
    // Columns that the database fills; never written, read back after an
    // insert. When none are set, the table's identity column is used.
    void setAutoFields(const QStringList &fields);

    void setBatchMode(bool batch);
    bool batchMode() const { return m_batchMode; }

    void open();
    void close();
    // Runs the statement again, keeping the current row by its key when it
    // can, else its position. Pending batch changes are dropped.
    void requery();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const; // rows that pass the filter, without a row being inserted
    int recNo() const;       // 0-based current row, -1 when empty
    void moveTo(int row);
    bool locate(const QStringList &fields, const QVariantList &values, bool caseInsensitive = false);
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false);

    // Editing.
    void append(); // new row at the end, insert state, new-record event
    void insert(); // new row before the current one
    void edit();   // on an empty data set, an insert
    void post();
    void cancel();
    void remove(); // the Delete of the current row; in insert state, a cancel
    bool modified() const;

    // Batch mode.
    void updateBatch(); // writes every pending insert, update and delete
    void cancelBatch(); // forgets them and restores the rows as read
    // Refuses (DatabaseError naming the field) a pending row whose text is
    // longer than its column, before any of them is written.
    void checkPendingRows();
    // The declared length of a text column of tableName(); 0 when the
    // column has none.
    int textLength(const QString &column);
    bool hasPendingChanges() const;

    // Fields.
    Field &fieldByName(const QString &name); // throws DatabaseError when missing
    const Field &fieldByName(const QString &name) const;
    Field *findField(const QString &name);
    const Field *findField(const QString &name) const;
    QList<Field *> fields() const;
    int fieldCount() const;
    Field &field(int index);
    QVariant value(const QString &name) const { return fieldByName(name).value(); }
    // A field's value in a row as shown, without moving there: the row being
    // edited shows its edits. Invalid outside the rows.
    QVariant valueAt(int row, const QString &name) const;
    void setValue(const QString &name, const QVariant &v) { fieldByName(name).setValue(v); }
    void setValue(const QString &name, Currency v) { fieldByName(name).setValue(v); }
    // A data field declared before open(), so events and properties can be
    // bound to it while the data set is closed. open() refuses a statement
    // whose result lacks it. The type is taken from the result.
    Field &addDataField(const QString &name);
    // A lookup field shows lookupResultField of the row of lookupDataSet whose
    // lookupKeyField equals this data set's keyField. Defined before open().
    Field &addLookupField(const QString &name, const QString &keyField, DataSet *lookupDataSet,
                          const QString &lookupKeyField, const QString &lookupResultField);
    // A calculated field gets its value from onCalcFields for each row.
    Field &addCalculatedField(const QString &name, QMetaType::Type type = QMetaType::QString);
    // Defines the data fields without a statement (a data set filled by code)
    // and opens it empty. Without a table name its rows stay in memory.
    void defineFields(const QStringList &names, const QList<QMetaType::Type> &types = {});

    // A row filter by predicate; rows it rejects are skipped by navigation.
    // It stays set across open() until cleared.
    void setFilter(std::function<bool(const DataSet &)> filter);
    void clearFilter();
    bool filtered() const;
    // Sorts the rows in memory by the given fields ("Name DESC, Code" allowed);
    // an empty text restores the order of the statement. Kept across open().
    void sortBy(const QString &sortText);
    QString sortText() const;

    // Controls: while disabled, the models over this data set do not follow
    // it; enabling them again makes the models show the data set afresh.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Events.
    std::function<void(DataSet &)> onNewRecord;
    std::function<void(DataSet &)> beforeInsert;
    std::function<void(DataSet &)> beforeEdit;
    std::function<void(DataSet &)> beforePost;
    std::function<void(DataSet &)> afterPost;
    std::function<void(DataSet &)> beforeDelete;
    std::function<void(DataSet &)> afterDelete;
    std::function<void(DataSet &)> beforeCancel;
    std::function<void(DataSet &)> afterOpen;
    std::function<void(DataSet &)> afterScroll;
    std::function<void(DataSet &)> onCalcFields;

signals:
    // For models and views. Rows are numbered as navigation sees them.
    void opened();
    void closed();
    void rowsChanged();       // many rows added, removed or reordered
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row); // values of one row changed
    void currentRowChanged(int row);
    void stateChanged(platform::DataSetState state);

private:
    friend class Field;
    friend class DataSetModel;
    struct Private;
    std::unique_ptr<Private> d;

    // Signals go through these, which hold them back while controls are disabled.
    void notifyRowsChanged();
    void notifyRowInserted(int row);
    void notifyRowRemoved(int row);
    void notifyRowChanged(int row);
    void notifyCurrentRow();
    void setState(DataSetState state);

    void checkActive() const;
    void checkBrowseMode();
    void scrolled(int previousRow);
    void beginNewRow(bool appendAtEnd);
    void dropNewRow();
    void writePost();
    void loadRows();

    QString m_name;
    db::Connection *m_connection = nullptr;
    QString m_sql;
    QVariantList m_params;
    QString m_tableName;
    QStringList m_keyFields;
    QStringList m_autoFields;
    bool m_batchMode = false;
    DataSetState m_state = DataSetState::Inactive;
    int m_controlsDisabled = 0;
};

} // namespace platform
