#pragma once

// The grid registers' window: a record is a set of lines edited in a data
// grid over a private scratch copy of the register's table.

#include "core/GspEvents.h"
#include "gsp/GspFrame.h"
#include "gsp/GspGridStore.h"

#include <QList>
#include <QStringList>

class QMenu;
class QTableView;
class TKvLookUp;
class TMiniCalc;

namespace platform {
class DataSet;
class DataSetModel;
} // namespace platform

// What a grid column's ellipsis button (F5, double click) does.
enum class GspCellAction { None, Person, Ware, Batch, Date, Calc, Corp, Operator };

struct GspGridColumn
{
    QString field;
    QString caption;
    int width = 90;
    bool readOnly = false;
    GspCellAction action = GspCellAction::None;
};

// One register kind of a grid window.
struct GspGridKind
{
    QString code;
    platform::DataSet *lines = nullptr;
    QList<GspGridColumn> columns;
    QStringList todayColumns; // an empty cell entered gets today
    QStringList serialColumns; // an empty cell entered gets the next line serial
    QString loginDateColumn; // entering any cell of a line without it sets the login date
    int helpContext = 0;
    QString pickCaption = QStringLiteral("记录表编号");
    GspPrintOrder print;
};

// How the window differs from the frame's common rules.
struct GspGridRules
{
    bool writesLog = true;
    bool okOnlyCloses = false;
    enum class Close { Silent, AskBeforeDropping, AskToSave } close = Close::Silent;
    QString deleteQuestion = QStringLiteral("您真的决定删除这条记录吗？");
    bool saveDateIsLoginDate = false;
};

class TGspGridWindow : public TGspFrame, public IGspGridWindow
{
    Q_OBJECT
public:
    explicit TGspGridWindow(QWidget *parent = nullptr);
    ~TGspGridWindow() override;

    QTableView *DBGrid1 = nullptr;
    QMenu *PmuAddandDel = nullptr;

    platform::DataSet &Lines() const { return *m_kind.lines; }
    const GspGridKind &Kind() const { return m_kind; }
    // Loads a saved record as the pick list does.
    void LoadRecord(const GspRecordStamp &record);
    // Line keys: F4, F3 and F5 (the current column's action).
    void AppendLine();
    void DeleteLine();
    void CellAction();
    // Moves to the first line, which posts the line being edited.
    bool PostLines();
    void SelectFirstGridColumn() override;
    // The next line serial: the largest whole serial of the scratch plus 1.
    QString NextLineSerial() const;

protected:
    virtual GspGridKind kindOf() const = 0;
    virtual GspGridRules rules() const { return {}; }
    virtual GspHeadValues headValues() const { return {}; }
    // The head fields of a kind that has any: fill from the loaded lines,
    // clear for a new record, enable by state.
    virtual void loadHead() { }
    virtual void clearHead() { }
    virtual void enableHead(bool) { }
    // A cell action the window handles itself.
    virtual bool cellAction(const GspGridColumn &) { return false; }

    void FormShow() override;
    void PnlFindClick() override;
    void PnlAddClick() override;
    void PnlEditClick() override;
    void PnlDelClick() override;
    void PnlOkClick() override;
    void PnlHelpClick() override;
    void PnlPrintClick() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void stateChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Saves the lines on screen as a new record; false when the save failed.
    bool saveNew();
    bool saveEdit();
    void startNew();
    void reopenLines();
    int lineCount() const;
    platform::db::Connection &db() const;
    const GspGridColumn *currentColumn() const;
    void setCell(const QString &field, const QVariant &value);
    QString cellText(const QString &field) const;

private:
    void columnEntered(int column);
    void columnLeft(int column);
    QString pickSql(QVariantList &params) const;

    GspGridKind m_kind;
    GspRecordStamp m_loaded;
    platform::DataSetModel *m_model = nullptr;
    TMiniCalc *m_calc = nullptr;
    int m_lastColumn = -1;
};
