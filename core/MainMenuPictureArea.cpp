// The main window's picture area: the wallpaper, seven category pictures that
// open the pages of a flow chart of picture buttons and text links, six
// shortcut pictures and the warnings panel, all bound to menu commands.

#include "core/GlobalSettings.h"
#include "core/MainMenuItems.h"
#include "core/MainMenuParameters.h"
#include "core/Rights.h"
#include "core/UntColor.h"
#include "core/UntMain.h"
#include "core/WindowRegistry.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStackedWidget>

namespace {

// One picture button with its caption, or one title entry when used in FlowPage::titles. The
// number becomes part of the object names and must fall inside the page's row of Ranges in
// PageChange, or its picture is not loaded.
struct FlowButton
{
    int number; // Img<n>a
    const char *caption;
    int menuNo;
};

// A text link has no number of its own: buildPictureArea names its label after the menu number
// plus a letter, so one command may appear several times on a page.
struct FlowLink
{
    const char *caption;
    int menuNo;
};

// One page of the flow chart. The name becomes the object name of the page widget.
struct FlowPage
{
    const char *name;
    QList<FlowButton> buttons;
    QList<FlowLink> links;
    QList<FlowButton> titles; // LblTitle<n>
};

// The order of the entries is the page number: the first becomes page 1 of Notebook1, after the
// empty page 0. Adding, moving or renumbering an entry also means adapting Categories, ArrowTops
// and the Ranges table in PageChange.
const QList<FlowPage> &flowPages()
{
    static const QList<FlowPage> pages{
        {"JinHuo",
         {{1, "进货单", 4}, {2, "仓　库", 827}, {3, "进货退货单", 5}, {4, "预付单", 604}, {5, "付款单", 602}},
         {{"单据查询", 803}, {"单据统计", 804}, {"库存状况", 827}, {"进货分析", 812}, {"采购订单完成计划状况", 819},
          {"采购订单执行状况", 822}, {"采购计划执行状况", 825}, {"草稿过账", 801}, {"红字冲销", 802}},
         {{1, "单位档案", 1012}, {2, "库存货品", 1011}}},
        {"Xiaohuo",
         {{6, "销售单", 104}, {7, "仓　库", 827}, {8, "销售退货单", 105}, {9, "预收单", 603}, {10, "收款单", 601}},
         {{"单据查询", 803}, {"单据统计", 804}, {"库存状况", 827}, {"销售状况", 809}, {"销售排行榜", 810},
          {"货品成本表", 811}, {"销售订单完成计划状况", 820}, {"销售订单执行状况", 823}, {"销售计划执行状况", 826},
          {"草稿过账", 801}, {"红字冲销", 802}},
         {{3, "单位档案", 1012}, {4, "库存货品", 1011}}},
        {"KuCun",
         {{11, "同价调拨单", 201}, {12, "成本调价单", 203}, {13, "异价调拨单", 202}, {14, "仓　库", 827},
          {15, "报溢单", 207}, {16, "报损单", 206}},
         {{"单据查询", 803}, {"单据统计", 804}, {"库存状况", 827}, {"库存分布", 828}, {"库存报警", 829},
          {"有效期报警", 830}, {"红字冲销", 802}, {"草稿过账", 801}},
         {{5, "仓库档案", 1010}, {6, "库存货品", 1011}}},
        {"QiTa",
         {{17, "委托代销单", 501}, {18, "受托代销单", 504}, {19, "自用单", 515}, {20, "仓　库", 827},
          {21, "借入单", 507}, {22, "借出单", 510}},
         {{"单据查询", 803}, {"单据统计", 804}, {"草稿过账", 801}, {"红字冲销", 802}},
         {{7, "单位档案", 1012}, {8, "库存货品", 1011}}},
        {"GongGu",
         {{23, "增工资表", 701}, {24, "录入工资", 702}, {25, "固资目录", 704}, {26, "固资增加", 705},
          {27, "固资减少", 706}, {28, "固资列表", 707}},
         {{"工资汇总表", 702}, {"固定资产清单", 707}, {"固定资产汇总表", 707}, {"固定变动情况", 707}},
         {{9, "部门档案", 1002}, {10, "员工档案", 1003}}},
        {"CaiWu",
         {{29, "一般费用单", 605}, {30, "现金费用单", 606}, {31, "其他收入单", 607}, {32, "收款单", 601},
          {33, "付款单", 602}, {34, "生成凭证", 611}},
         {{"单据查询", 803}, {"单据统计", 804}, {"回款统计", 805}, {"其他收入", 806}, {"费用支出", 807},
          {"应收对帐", 814}, {"应付对帐", 815}, {"客户价格跟踪", 817}, {"现金银行", 831}, {"查询凭证", 832},
          {"草稿过账", 801}, {"红字冲销", 802}},
         {{11, "科目表", 1013}, {12, "凭证类别", 1009}, {13, "收支方式", 1008}, {14, "收入编码", 1007},
          {15, "费用编码", 1006}}},
        {"XiTong",
         {{35, "更换操作员", 1104}, {36, "更换帐套", 1103}, {37, "更换日期", 1106}, {38, "系统参数设置", 1107},
          {39, "系统基本设置", 1108}, {40, "总店分店设置", 1109}, {41, "配伍禁忌设置", 1113}, {42, "权限设置", 1111}},
         {},
         {{16, "科目表", 1013}, {17, "凭证类别", 1009}, {18, "收支方式", 1008}, {19, "收入编码", 1007},
          {20, "费用编码", 1006}}},
    };
    return pages;
}

// Category pictures Image3..Image9: their page, caption and top menu.
struct Category
{
    // The image number is always the page plus 2, and CategoryClick relies on that: it works out
    // the page from the image instead of reading the page field.
    int image;
    int page;
    const char *caption;
    int menuNo;
};
// A menu number of 0 is a real top menu here, unlike in Shortcuts, where 0 means that the picture
// has no command.
const Category Categories[] = {{3, 1, "进货业务", 0},   {4, 2, "销售业务", 100}, {5, 3, "库存业务", 200},
                               {6, 4, "其他业务", 500}, {7, 5, "工资固资", 700}, {8, 6, "财务管理", 600},
                               {9, 7, "系统管理", 1100}};

// Shortcut pictures Image10..Image15 and the command each runs (0: none).
struct Shortcut
{
    int image;
    const char *caption;
    int menuNo;
};
// Image14 is the one entry without a command: ShortcutClick opens the warnings panel for it
// instead of calling MiClick.
const Shortcut Shortcuts[] = {{10, "单据查询", 803}, {11, "库存状况", 827}, {12, "往来分析", 816},
                              {13, "现金银行", 831}, {14, "预警信息", 0},   {15, "退出系统", 1117}};

// These links fill Panel2, and each opens the ordinary window of its menu command.
const FlowLink WarningLinks[] = {{"往来分析报警", 816}, {"库存限度报警", 829}, {"现金银行报警", 831}, {"有效期报警", 830}};

// Where the arrow points for pages 1 to 7.
const int ArrowTops[] = {42, 73, 96, 120, 144, 168, 192};

// Tile n of the category column starts at 24 + (n - 1) * 56, so the seventh starts at 360 and ends
// at 408, above the shortcut row at 470.
constexpr int CategoryLeft = 24;
constexpr int CategoryTop = 24;
constexpr int CategoryWidth = 128;
constexpr int CategoryHeight = 48;
constexpr int CategoryStep = 56;
constexpr int PanelLeft = 168;

// The face and text arguments are indexes into ColorPalette; the border and the disabled text
// always take entries 21 and 32. The colours are fixed in the style sheet, so a changed palette
// shows only after this is called again.
void setTileStyle(QLabel *label, int face, int text)
{
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; }"
                                        "QLabel:disabled { color: %4; }")
                             .arg(ColorPalette[face].name(), ColorPalette[text].name(), ColorPalette[21].name(),
                                  ColorPalette[32].name()));
}

// Stands in for a scheme's button picture that was not installed: a
// document on a tile of the button colour.
QPixmap buttonTile(const QWidget *widget)
{
    QPixmap tile(64, 56);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ColorPalette[21]);
    painter.setBrush(ColorPalette[3]);
    // The half-pixel offset puts the one-pixel outline on pixel centres, so it stays sharp and
    // inside the 64 by 56 tile.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 63, 55), 8, 8);
    const QPixmap icon = widget->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32);
    painter.drawPixmap((64 - icon.width()) / 2, (56 - icon.height()) / 2, icon);
    return tile;
}

// The wallpaper when the scheme has none: a soft gradient of the window
// colour with the program's name where the flow chart opens.
QPixmap wallpaper(const QSize &size, const QFont &font)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, ColorPalette[1].lighter(104));
    gradient.setColorAt(1, ColorPalette[1].darker(106));
    painter.fillRect(picture.rect(), gradient);
    QFont title = font;
    title.setPointSize(font.pointSize() + 10);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(ColorPalette[21]);
    // The title is centred in the space right of the category column, not in the whole picture: at
    // 800 pixels wide the area starts at 168 and is 612 wide.
    const QRect titleArea(PanelLeft, 150, size.width() - PanelLeft - 20, 60);
    painter.drawText(titleArea, Qt::AlignCenter, AppTitle);
    QFont subtitle = font;
    subtitle.setPointSize(font.pointSize() + 3);
    painter.setFont(subtitle);
    painter.drawText(titleArea.translated(0, 56), Qt::AlignCenter, QStringLiteral("总店版"));
    return picture;
}

// Works on a copy of the label's font and sets it back, so size and family stay as they are and
// only bold and underline change.
void setLinkFont(QLabel *label, bool highlighted)
{
    QFont font = label->font();
    font.setBold(highlighted);
    font.setUnderline(highlighted);
    label->setFont(font);
}

} // namespace

// Builds every control of the picture area once, from the tables above. Each clickable control
// gets a dynamic property (category, shortcut or menuNo) that eventFilter reads to choose the
// action. m_pictures finds picture labels by object name, and m_bound lists the controls that
// applyPictureRights enables or disables per menu number.
void TFrmMain::buildPictureArea()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // Created first so that it lies beneath its siblings; later children of the same parent are
    // stacked above it.
    ImageBackGround = new QLabel(client);
    ImageBackGround->setObjectName(QStringLiteral("ImageBackGround"));
    ImageBackGround->setGeometry(0, 0, 800, 560);
    ImageBackGround->setScaledContents(true);
    ImageBackGround->installEventFilter(this);
    m_pictures.insert(ImageBackGround->objectName(), ImageBackGround);

    for (const Category &category : Categories) {
        auto *picture = new QLabel(QString::fromUtf8(category.caption), client);
        picture->setObjectName(QStringLiteral("Image%1").arg(category.image));
        picture->setAlignment(Qt::AlignCenter);
        picture->setGeometry(CategoryLeft, CategoryTop + (category.page - 1) * CategoryStep, CategoryWidth,
                             CategoryHeight);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setProperty("category", category.image);
        picture->installEventFilter(this);
        m_pictures.insert(picture->objectName(), picture);
        // A category is bound to its top menu, so it is enabled and disabled by the right to that
        // menu.
        m_bound[category.menuNo] << picture;
    }
    int left = 24;
    for (const Shortcut &shortcut : Shortcuts) {
        auto *picture = new QLabel(QString::fromUtf8(shortcut.caption), client);
        picture->setObjectName(QStringLiteral("Image%1").arg(shortcut.image));
        picture->setAlignment(Qt::AlignCenter);
        picture->setGeometry(left, 470, 112, 40);
        // Six pictures of 112 pixels with a gap of 14: the last starts at 24 + 5 * 126 = 654 and
        // ends at 766.
        left += 126;
        picture->setCursor(Qt::PointingHandCursor);
        picture->setProperty("shortcut", shortcut.image);
        picture->installEventFilter(this);
        m_pictures.insert(picture->objectName(), picture);
        // Image14 stays out of m_bound. Bound under 0 it would follow the rights of the first top
        // menu, which has that number.
        if (shortcut.menuNo > 0)
            m_bound[shortcut.menuNo] << picture;
    }

    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The strip fills the gap between the category column, which ends at 152, and the flow chart
    // at 168, and is as tall as the seven category steps.
    Panel1->setGeometry(PanelLeft - 16, CategoryTop, 16, 7 * CategoryStep);
    Panel1->installEventFilter(this);
    ImgArrow = new QLabel(QStringLiteral("▶"), Panel1);
    ImgArrow->setObjectName(QStringLiteral("ImgArrow"));
    ImgArrow->setGeometry(0, ArrowTops[0], 16, 20);
    m_pictures.insert(ImgArrow->objectName(), ImgArrow);

    Notebook1 = new QStackedWidget(client);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setGeometry(PanelLeft, CategoryTop, 600, 420);
    Notebook1->installEventFilter(this);
    // The empty page takes index 0, so the flow pages get the indexes 1 to 7, and switching to it
    // makes PageChange drop the loaded pictures.
    auto *defaultPage = new QWidget(Notebook1);
    defaultPage->setObjectName(QStringLiteral("Default"));
    Notebook1->addWidget(defaultPage);
    int pageNumber = 0;
    for (const FlowPage &flow : flowPages()) {
        ++pageNumber;
        auto *page = new QWidget(Notebook1);
        page->setObjectName(QString::fromLatin1(flow.name));
        page->installEventFilter(this);
        auto *background = new QLabel(page);
        // Pages 1 to 7 get the backgrounds ImgNB3 to ImgNB9, the same numbers as their category
        // pictures.
        background->setObjectName(QStringLiteral("ImgNB%1").arg(pageNumber + 2));
        background->setGeometry(0, 0, 600, 420);
        background->setScaledContents(true);
        background->installEventFilter(this);
        m_pictures.insert(background->objectName(), background);
        int column = 0;
        for (const FlowButton &button : flow.buttons) {
            // Four buttons to a row. The sixth has column 5, so x is 16 + 1 * 140 = 156 and y is
            // 60 + 1 * 110 = 170.
            const int x = 16 + (column % 4) * 140;
            const int y = 60 + (column / 4) * 110;
            ++column;
            auto *picture = new QLabel(page);
            picture->setObjectName(QStringLiteral("Img%1a").arg(button.number));
            picture->setGeometry(x + 30, y, 64, 56);
            picture->setScaledContents(true);
            picture->setCursor(Qt::PointingHandCursor);
            picture->setProperty("menuNo", button.menuNo);
            // Only the picture carries the button property, so hovering over it raises the button;
            // the caption runs the same command without that effect.
            picture->setProperty("button", button.number);
            picture->installEventFilter(this);
            auto *caption = new QLabel(QString::fromUtf8(button.caption), page);
            caption->setObjectName(QStringLiteral("Lbl%1a").arg(button.number));
            caption->setGeometry(x, y + 60, 124, 22);
            caption->setAlignment(Qt::AlignCenter);
            caption->setCursor(Qt::PointingHandCursor);
            caption->setProperty("menuNo", button.menuNo);
            caption->installEventFilter(this);
            m_buttons.insert(button.number, picture);
            m_buttonLabels.insert(button.number, caption);
            m_bound[button.menuNo] << picture << caption;
        }
        // Counts the links per command on this page; a missing key starts at 0. The three links to
        // 707 on one page become Label707la, Label707lb and Label707lc. The count starts afresh on
        // the next page, so a label name is unique only within its page.
        QHash<int, int> letters;
        int row = 0;
        for (const FlowLink &link : flow.links) {
            const QChar letter(QLatin1Char('a' + letters[link.menuNo]++));
            auto *label = new QLabel(QString::fromUtf8(link.caption), page);
            label->setObjectName(QStringLiteral("Label%1l").arg(link.menuNo) + letter);
            // Three links to a row. The twelfth link of a page has row 11, which gives x = 16 + 2
            // * 190 = 396 and y = 290 + 3 * 26 = 368.
            label->setGeometry(16 + (row % 3) * 190, 290 + (row / 3) * 26, 180, 22);
            ++row;
            label->setCursor(Qt::PointingHandCursor);
            label->setProperty("menuNo", link.menuNo);
            label->setProperty("link", true);
            label->installEventFilter(this);
            m_bound[link.menuNo] << label;
        }
        int titleColumn = 0;
        for (const FlowButton &title : flow.titles) {
            auto *titlePicture = new QLabel(page);
            titlePicture->setObjectName(QStringLiteral("ImgTitle%1").arg(title.number));
            titlePicture->setGeometry(16 + titleColumn * 116, 12, 16, 22);
            auto *label = new QLabel(QString::fromUtf8(title.caption), page);
            label->setObjectName(QStringLiteral("LblTitle%1").arg(title.number));
            label->setGeometry(34 + titleColumn * 116, 12, 96, 22);
            ++titleColumn;
            label->setCursor(Qt::PointingHandCursor);
            label->setProperty("menuNo", title.menuNo);
            label->setProperty("link", true);
            label->installEventFilter(this);
            m_pictures.insert(titlePicture->objectName(), titlePicture);
            // The small title picture is bound so that it is disabled together with its label, but
            // the label alone has the menu number and the event filter.
            m_bound[title.menuNo] << label << titlePicture;
        }
        Notebook1->addWidget(page);
    }
    // Connected only after all pages exist. The first addWidget already makes a page current and
    // emits currentChanged, and PageChange expects every ImgNB and ImgTitle label to be in
    // m_pictures.
    connect(Notebook1, &QStackedWidget::currentChanged, this, &TFrmMain::PageChange);

    Panel2 = new QWidget(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The warnings panel takes the same place as Notebook1, so the methods that show one of them
    // hide the other.
    Panel2->setGeometry(PanelLeft, CategoryTop, 600, 200);
    Panel2->installEventFilter(this);
    int row = 0;
    for (const FlowLink &link : WarningLinks) {
        auto *label = new QLabel(QString::fromUtf8(link.caption), Panel2);
        // The increment comes before the next line uses row, so the first link is LabWarn1 at y =
        // 20 + 32 = 52 and the fourth is at 148.
        label->setObjectName(QStringLiteral("LabWarn%1").arg(++row));
        label->setGeometry(24, 20 + row * 32, 200, 24);
        label->setCursor(Qt::PointingHandCursor);
        label->setProperty("menuNo", link.menuNo);
        label->setProperty("link", true);
        label->installEventFilter(this);
        m_bound[link.menuNo] << label;
    }
    // Comes last because it looks up the pictures and panels created above.
    ShowOverview();
}

// Takes a picture by the object name of its control; names that are not in m_pictures are ignored.
// Once a wallpaper has been given this way, applyPictureRights no longer paints its own over it.
void TFrmMain::loadSchemePicture(const QString &controlName, const QString &filePath)
{
    if (QLabel *picture = m_pictures.value(controlName))
        picture->setPixmap(QPixmap(filePath));
    if (controlName == ImageBackGround->objectName())
        m_wallpaperFromScheme = true;
}

// Returns to the bare wallpaper with all categories on view. Image14 is shown again because
// ShortcutClick leaves it hidden while the warnings panel is open. Hiding Notebook1 also turns
// HideFlowPanel and RestoreFlowPanel into no-ops for the flow chart.
void TFrmMain::ShowOverview()
{
    for (const Category &category : Categories)
        m_pictures.value(QStringLiteral("Image%1").arg(category.image))->show();
    m_pictures.value(QStringLiteral("Image14"))->show();
    Notebook1->hide();
    ImgArrow->hide();
    Panel1->hide();
    Panel2->hide();
}

// k is the image number, 3 to 9. For k = 5 the page is 3 and the arrow goes to ArrowTops[2], which
// is 96. The chosen category's picture is hidden and the other six are shown.
void TFrmMain::CategoryClick(int k)
{
    Panel2->hide();
    m_pictures.value(QStringLiteral("Image14"))->show();
    for (const Category &category : Categories)
        m_pictures.value(QStringLiteral("Image%1").arg(category.image))->setVisible(category.image != k);
    Notebook1->show();
    // A change of page emits currentChanged, and PageChange then loads the pictures. If the page
    // is already current there is no signal, and the pictures loaded earlier stay.
    Notebook1->setCurrentIndex(k - 2);
    Panel1->show();
    ImgArrow->show();
    ImgArrow->move(0, ArrowTops[k - 3]);
}

// Hides the clicked picture while its command runs and shows the other five. The picture returns
// once MiClick is back, except for Image14, which stays hidden as long as the warnings panel
// replaces the flow chart.
void TFrmMain::ShortcutClick(int k)
{
    QLabel *clicked = m_pictures.value(QStringLiteral("Image%1").arg(k));
    for (const Shortcut &shortcut : Shortcuts)
        m_pictures.value(QStringLiteral("Image%1").arg(shortcut.image))->setVisible(shortcut.image != k);
    // Returns before the final show(), so Image14 comes back only through ShowOverview,
    // CategoryClick or a click on another shortcut.
    if (k == 14) {
        ImgArrow->hide();
        Panel1->hide();
        Notebook1->hide();
        for (const Category &category : Categories)
            m_pictures.value(QStringLiteral("Image%1").arg(category.image))->show();
        Panel2->show();
        return;
    }
    // The flag must be set before MiClick, because the window reads it while it opens. It goes
    // back to -1 afterwards, so the same command run from the menu is not affected.
    if (k == 10)
        BusinessHistoryFlag = 0;
    for (const Shortcut &shortcut : Shortcuts)
        if (shortcut.image == k)
            MiClick(shortcut.menuNo);
    BusinessHistoryFlag = -1;
    clicked->show();
}

// Blanks the flow chart for a while without closing it. The page is saved before the switch to
// page 0, whose PageChange clears the pictures. Pair it with RestoreFlowPanel: a second call in a
// row would save page 0 as the page to return to.
void TFrmMain::HideFlowPanel()
{
    Panel2->hide();
    if (Notebook1->isHidden())
        return;
    ImgArrow->hide();
    SavedPage = Notebook1->currentIndex();
    Notebook1->setCurrentIndex(0);
}

// Going back to the saved page fires PageChange again, which reloads the pictures that
// HideFlowPanel let go. The warnings panel is not brought back.
void TFrmMain::RestoreFlowPanel()
{
    if (Notebook1->isHidden())
        return;
    Notebook1->setCurrentIndex(SavedPage);
    ImgArrow->show();
}

void TFrmMain::PageChange(int page)
{
    // Each row holds first button, last button, last title, first title, in the parameter order of
    // LoadFlowButtons, with the last title before the first. Page 6 has the buttons 29 to 34 and
    // the titles 11 to 15. The rows must match the numbers in flowPages.
    static const int Ranges[][4] = {{1, 5, 2, 1},     {6, 10, 4, 3},    {11, 16, 6, 5},  {17, 22, 8, 7},
                                    {23, 28, 10, 9}, {29, 34, 15, 11}, {35, 42, 20, 16}};
    // Page 0, or -1 for no page, needs no pictures, so all button, background and title pictures
    // are released.
    if (page < 1 || page > 7) {
        for (QLabel *button : std::as_const(m_buttons))
            button->clear();
        for (int nb = 3; nb <= 9; ++nb)
            m_pictures.value(QStringLiteral("ImgNB%1").arg(nb))->clear();
        for (int title = 1; title <= 20; ++title)
            m_pictures.value(QStringLiteral("ImgTitle%1").arg(title))->clear();
        return;
    }
    const int *range = Ranges[page - 1];
    LoadFlowButtons(range[0], range[1], range[2], range[3]);
}

// Loads the pictures of the current page from the colour scheme's folder and clears those of all
// other pages, so only one page holds pictures at a time. Both ranges include their ends. Without
// a file, buttons get a drawn tile, while backgrounds and titles stay empty.
void TFrmMain::LoadFlowButtons(int firstButton, int lastButton, int lastTitle, int firstTitle)
{
    const QString folder = SchemePictureFolder(ColorSchemeIndex);
    const QString button = folder + QStringLiteral("BtnA.bmp");
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        it.value()->clear();
        if (it.key() < firstButton || it.key() > lastButton)
            continue;
        it.value()->setPixmap(QFileInfo::exists(button) ? QPixmap(button) : buttonTile(this));
    }
    const QString desk = folder + QStringLiteral("Desk.jpg");
    for (int nb = 3; nb <= 9; ++nb) {
        QLabel *background = m_pictures.value(QStringLiteral("ImgNB%1").arg(nb));
        background->clear();
        // The current index gives the background number: page 3 uses ImgNB5.
        if (nb == Notebook1->currentIndex() + 2 && QFileInfo::exists(desk))
            background->setPixmap(QPixmap(desk));
    }
    const QString title = folder + QStringLiteral("Title.bmp");
    for (int t = 1; t <= 20; ++t) {
        QLabel *picture = m_pictures.value(QStringLiteral("ImgTitle%1").arg(t));
        picture->clear();
        if (t >= firstTitle && t <= lastTitle && QFileInfo::exists(title))
            picture->setPixmap(QPixmap(title));
    }
}

// Lifts or lowers a button with its caption. One flag serves all buttons, so at most one is
// raised, and a call that asks for the present state returns early; otherwise the 5-pixel shifts
// would add up. An unknown number does nothing.
void TFrmMain::raiseButton(int n, bool raised)
{
    QLabel *button = m_buttons.value(n);
    QLabel *caption = m_buttonLabels.value(n);
    if (!button || ButtonRaised == raised)
        return;
    const QString file = SchemePictureFolder(ColorSchemeIndex) + (raised ? QStringLiteral("BtnB.bmp") : QStringLiteral("BtnA.bmp"));
    // Without the scheme's file the picture stays as it is, and the movement alone shows the
    // raised state.
    if (QFileInfo::exists(file))
        button->setPixmap(QPixmap(file));
    const int shift = raised ? -5 : 5;
    button->move(button->x(), button->y() + shift);
    caption->move(caption->x(), caption->y() + shift);
    ButtonRaised = raised;
    RaisedButton = n;
}

// Enables the bound controls by the user's rights and recolours the tiles. Run it again after a
// change of rights, of registered windows or of palette, since nothing here follows those by
// itself.
void TFrmMain::applyPictureRights()
{
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it) {
        const MenuItemEntry *item = FindMenuItem(it.key());
        bool usable = MenuCommandAllowed(it.key());
        // A command that opens a window also needs that window's class to be registered. Menus and
        // window-less commands depend on the right alone.
        if (item && IsMenuCommand(*item) && !item->windowClass.isEmpty())
            usable = usable && WindowRegistry::isRegistered(item->windowClass);
        for (QWidget *widget : it.value())
            widget->setEnabled(usable);
    }
    for (const Category &category : Categories)
        setTileStyle(m_pictures.value(QStringLiteral("Image%1").arg(category.image)), 19, 31);
    for (const Shortcut &shortcut : Shortcuts)
        setTileStyle(m_pictures.value(QStringLiteral("Image%1").arg(shortcut.image)), 20, 31);
    // Painted anew on each call, so the drawn wallpaper takes up the current palette.
    if (!m_wallpaperFromScheme)
        ImageBackGround->setPixmap(wallpaper(ImageBackGround->size(), font()));
}

// Handles clicks and hovering for all controls of the picture area, telling them apart by the
// properties set in buildPictureArea. Clicks act on release of the left button. Events it does not
// consume go on to QMainWindow.
bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QMainWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The click on a disabled control is consumed here, so its command does not start.
        if (!widget->isEnabled())
            return true;
        if (widget->property("category").isValid()) {
            CategoryClick(widget->property("category").toInt());
            return true;
        }
        if (widget->property("shortcut").isValid()) {
            ShortcutClick(widget->property("shortcut").toInt());
            return true;
        }
        if (widget->property("menuNo").isValid()) {
            // The button is lowered before the command runs, so it does not stand raised while the
            // command's window is open.
            if (widget->property("button").isValid())
                raiseButton(widget->property("button").toInt(), false);
            MiClick(widget->property("menuNo").toInt());
            return true;
        }
        if (widget == ImageBackGround || widget == Panel1) {
            ShowOverview();
            return true;
        }
    } else if (type == QEvent::Enter) {
        // While one button is raised, entering another changes nothing. Leave lowers the button
        // noted in RaisedButton, which need not be the one the mouse has just left.
        if (widget->property("button").isValid() && !ButtonRaised)
            raiseButton(widget->property("button").toInt(), true);
        else if (widget->property("link").isValid())
            setLinkFont(qobject_cast<QLabel *>(widget), true);
    } else if (type == QEvent::Leave) {
        if (widget->property("button").isValid() && ButtonRaised)
            raiseButton(RaisedButton, false);
        else if (widget->property("link").isValid())
            setLinkFont(qobject_cast<QLabel *>(widget), false);
    }
    return QMainWindow::eventFilter(watched, event);
}
