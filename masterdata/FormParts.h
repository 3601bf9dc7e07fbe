#pragma once

#include "masterdata/CodeRules.h"

#include <QString>
#include <QValidator>

#include <functional>

class QBoxLayout;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QWidget;
class TKvPanel;

namespace platform::db {
class Connection;
}

namespace masterdata {

// Keeps an edit's text within a number of GBK bytes and to the characters
// a predicate accepts; typing and pasting alike.
class TextRuleValidator : public QValidator
{
public:
    TextRuleValidator(int maxBytes, std::function<bool(QChar)> accepts, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    int m_maxBytes;
    std::function<bool(QChar)> m_accepts;
};

// A code-segment field: only the characters of the file's codes, no context
// menu, Insert ignored.
void SetUpCodeEdit(QLineEdit *edit, CodedFile file);
// A text field of at most maxBytes GBK bytes; refused characters cannot be
// typed or pasted. Its key presses pass FilterIllegalChar and its changes
// CheckIllegalChars.
void SetUpTextEdit(QLineEdit *edit, int maxBytes, const QString &refused = {});
// Changes only the limit and the refused characters of such a field.
void SetTextLimit(QLineEdit *edit, int maxBytes, const QString &refused = {});
// A field with no context menu that ignores the Insert key.
void SetUpPlainKeys(QLineEdit *edit);

// Keys of one control that the window's shared key handling must not see
// first (Enter that should turn a page rather than move on): handler gets
// the control's key presses before it and returns true when it used one.
void InterceptKeys(QWidget *control, std::function<bool(QKeyEvent *)> handler);

// Plain Enter, Return or Tab in control run leave instead of moving on: the
// last field of a page turns to the next page.
void OnLeaveKeys(QWidget *control, std::function<void()> leave);

// The keys of a browser beside its tree: F1 runs help, Alt+J goes to the
// tree; true when the key was one of them.
bool TreeBrowserKeys(QKeyEvent *event, QWidget *tree, const std::function<void()> &help);

// A named line edit added to a form under its label.
QLineEdit *AddEditRow(QFormLayout *form, const QString &label, const QString &name);
// A named button of owner at the end of a row of buttons.
TKvPanel *AddButton(QWidget *owner, QBoxLayout *row, const QString &caption, const QString &name);

// The two page buttons of a two-page dialog, "PanPage1" and "PanPage2", in a
// row that ends in a stretch; a click shows that page.
QHBoxLayout *MakePageButtons(QWidget *owner, TKvPanel *&first, TKvPanel *&second, const QString &firstCaption,
                             const QString &secondCaption, std::function<void(int)> show);
// Turns to page 0 or 1 with its sound; the button of the page shown is off.
void TurnPage(QStackedWidget *pages, TKvPanel *first, TKvPanel *second, int page);

// A refusal: the warning sound, the message with one button, the focus on
// the field to mend.
void Refuse(const QString &icon, const QString &text, QWidget *focus = nullptr);
// A question: the warning sound and "确定"/"取消"; true for "确定".
bool ConfirmAction(const QString &icon, const QString &text);

// A drop-down list shown through a read-only edit beside a small button: a
// double click on the edit, Up or Down in it, or the button drop the list.
struct MirrorCombo
{
    QComboBox *combo = nullptr;
    QLineEdit *mirror = nullptr;
    QToolButton *button = nullptr;
    QWidget *container = nullptr;
    void setEnabled(bool enabled) const;
    // The mirror shows the list's chosen entry.
    void showSelected() const;
};
// Names the parts "ComboBox" + role, "Edit" + role and "Btn" + role.
MirrorCombo MakeMirrorCombo(QWidget *parent, const QString &role);

// The category list of a record dialog: the entry "ALL" with noneText, then
// the active categories of the file, codes lined up by IndentByLevel.
void FillCategoryList(QComboBox *combo, platform::db::Connection &db, CodedFile file, const CodeLevels &levels,
                      const QString &noneText);
// The category of a list entry: its trimmed text before ":".
QString CategoryOfEntry(const QString &entry);
// Selects the entry of category (the first one when none has it).
void SelectCategory(QComboBox *combo, const QString &category);

} // namespace masterdata
