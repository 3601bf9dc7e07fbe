#pragma once

#include "platform/report/DesignerCanvas.h"
#include "platform/report/Template.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace platform::report {

// The properties of what the designer has selected: the report's page, a
// band, or an object. Edits go straight into the template.
class DesignerProperties : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerProperties(QWidget *parent = nullptr);

    void setTarget(Template *definition, DesignerSelection selection);
    // Shows the template's values again (after the canvas moved something).
    void reload();
    // Puts a text at the cursor of the selected text object's content.
    bool insertIntoContent(const QString &text);

signals:
    // structural: the bands or objects must be drawn afresh.
    void changed(bool structural);

private:
    QWidget *buildReportPage();
    QWidget *buildBandPage();
    QWidget *buildObjectPage();
    void load();
    void loadReport();
    void loadBand(const Band &band);
    void loadObject(const ReportObject &object);
    void applyReport();
    void applyBand();
    void applyObject();
    void chooseImage();
    ReportObject *object();
    Band *band();

    Template *m_template = nullptr;
    DesignerSelection m_selection;
    bool m_loading = false;
    QStackedWidget *m_pages = nullptr;

    // Report.
    QLineEdit *m_title = nullptr;
    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_paperWidth = nullptr;
    QDoubleSpinBox *m_paperHeight = nullptr;
    QComboBox *m_orientation = nullptr;
    QDoubleSpinBox *m_margins[4] = {};
    QComboBox *m_defaultFamily = nullptr;
    QDoubleSpinBox *m_defaultSize = nullptr;

    // Band.
    QLabel *m_bandKind = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_links = nullptr;
    QLineEdit *m_group = nullptr;
    QLineEdit *m_groupKey = nullptr;
    QCheckBox *m_newPage = nullptr;
    QCheckBox *m_repeat = nullptr;
    QCheckBox *m_firstPage = nullptr;

    // Object.
    QWidget *m_textBox = nullptr;
    QWidget *m_lineBox = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_geometryLabels[4] = {};
    QDoubleSpinBox *m_geometry[4] = {};
    QPlainTextEdit *m_content = nullptr;
    QComboBox *m_family = nullptr;
    QDoubleSpinBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QComboBox *m_hAlign = nullptr;
    QComboBox *m_vAlign = nullptr;
    QComboBox *m_formatKind = nullptr;
    QLineEdit *m_formatPattern = nullptr;
    QCheckBox *m_hideZero = nullptr;
    QCheckBox *m_borders[4] = {};
    QDoubleSpinBox *m_borderWidth = nullptr;
    QCheckBox *m_wrap = nullptr;
    QCheckBox *m_shrink = nullptr;
    QDoubleSpinBox *m_lineWidth = nullptr;
    QCheckBox *m_dashed = nullptr;
    QPushButton *m_image = nullptr;
};

} // namespace platform::report
