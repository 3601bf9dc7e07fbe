#pragma once

// What every wage window does alike: its buttons, its log row, its look and
// its keys.

#include <QDialog>
#include <QString>

#include <functional>

class QBoxLayout;
class QLineEdit;
class TKvPanel;

namespace wages {

// A button of the window that runs handler when clicked.
TKvPanel *AddButton(QWidget *window, QBoxLayout *layout, const QString &caption, std::function<void()> handler);

// The wage windows' common frame: colours when shown, the common keys and
// the illegal-character filter, and the operation-log row from creation to
// closing.
class TWageDialog : public QDialog
{
public:
    TWageDialog(
        const QString &objectName, const QString &caption, const QString &logContent, QWidget *parent = nullptr);
    ~TWageDialog() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // The window's own keys; true when used up.
    virtual bool formKeyDown(QKeyEvent *) { return false; }
    // Runs when the window closes, once.
    virtual void closing() { }

private:
    int m_logId = 0;
    bool m_closed = false;
    bool m_filtersInstalled = false;
};

// A read-only date edit that opens the date picker on a double click, Space
// or F5 and takes the picked date.
void InstallDatePicker(QLineEdit *edit);

// The message of a refusal: icon "W", one button.
void Warn(const QString &text, const QString &button = QStringLiteral("确 定"));
// A question with "确 定" and "取 消"; true on the first.
bool Confirm(const QString &text, const QString &icon = QStringLiteral("Q"));

} // namespace wages
