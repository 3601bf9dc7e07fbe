#pragma once

// What the three print dialogs share: the period and number boxes, the
// checks on a template file, and the prepare-and-preview sequence with its
// wait window and messages.

#include "platform/report/PreparedDocument.h"

#include <QSpinBox>
#include <QString>

#include <functional>

class QGroupBox;
class QLineEdit;
class QWidget;

// A spin box that changes only by its arrows and keys, never by typing.
class TArrowSpin : public QSpinBox
{
public:
    explicit TArrowSpin(QWidget *parent);
};

// A bill or record number box: shows the number padded to ten digits.
class TListNoSpin : public QSpinBox
{
public:
    explicit TListNoSpin(QWidget *parent);

protected:
    QString textFromValue(int value) const override;
};

// The period box "请您选择打印范围": year and month spins with read-only
// boxes laid over their text (Edit4, Edit3), and the hidden period dates
// (Edit1, Edit2).
struct PeriodControls
{
    QGroupBox *group = nullptr;
    QSpinBox *year = nullptr;
    QSpinBox *month = nullptr;
    QLineEdit *firstDate = nullptr; // Edit1
    QLineEdit *lastDate = nullptr;  // Edit2
    QLineEdit *monthText = nullptr; // Edit3
    QLineEdit *yearText = nullptr;  // Edit4

    // Mirrors the spins into their overlays.
    void mirror() const;
};
PeriodControls BuildPeriodControls(QWidget *parent);

// The dialog caption every print message carries.
QString PrintCaption();
// An information message with the single button "确定".
void TellPrint(const QString &text, const QString &caption = PrintCaption());

// The begin and end of preparing: the wait window "正在准备，请稍等..." over
// the dialog, which is disabled meanwhile.
struct PrintWait
{
    std::function<void()> begin;
    std::function<void()> end;
};

// Whether the template file exists; else tells missingText.
bool TemplateFilePresent(const QString &path, const QString &missingText, const QString &caption = PrintCaption());

// Prepares the document through prepare, which hands the wait to its
// report's events, and previews it over dialog. A template that cannot be
// read or prepared is told and nothing is shown; false then.
bool PrepareAndPreview(QWidget *dialog, const std::function<platform::report::PreparedDocument(const PrintWait &)> &prepare,
                       const QString &caption = PrintCaption());

// Colours a widget's background with a palette entry of the program.
void PaintPrintWidget(QWidget *widget, int colour);
