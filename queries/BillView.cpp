/*
 * Maps a bill kind code to the window class that shows it and opens that window through
 * WindowRegistry. The window takes its parameters from the global MenuHandOver instead of from
 * arguments, so the hand-over is filled right before the call and put back right after it.
 * OpenBillView takes the same path with open mode 1 and no draft posting.
 */
#include "queries/BillView.h"

#include "core/MainMenuParameters.h"
#include "core/Rights.h"
#include "core/WindowRegistry.h"

#include <QStringList>

namespace {

struct KindGroup
{
    QStringList kinds;
    const char *className;
};

const QList<KindGroup> &KindGroups()
{
    static const QList<KindGroup> groups{
        {{"CGJHD", "XSJHD"}, "TFrmPlan"},
        {{"CGDD", "XSDD", "XJD", "BJD"}, "TFrmIndent"},
        {{"JHD", "JHTHD", "ZYJHD", "JRZJHD"}, "TFrmStockFade"},
        {{"XSD", "XSTHD", "ZYXSD", "JCZXSD"}, "TFrmSellFade"},
        {{"TJDBD", "YJDBD", "SPTJD", "BSD", "BYD", "JRD", "JCD", "JRHCD", "JCHRD", "JZD", "SZD", "ZYD", "YHD",
          "QHDJD", "PHDRD", "PHDCD"},
         "TFrmBorrowLoan"},
        {{"SPCFDA", "SPZZDA", "SPZZDB", "SPCFDB"}, "TFrmJoin"},
        {{"WTDXD", "STDXD", "WTDXTHD", "STDXTHD", "WTJSD", "STJSD"}, "TFrmTrust"},
        {{"SKD", "FKD", "YSD", "YFD"}, "TFrmGetpayment"},
    };
    return groups;
}

} // namespace

BillWindowChoice BillWindowOf(const QString &kind)
{
    const QString code = kind.trimmed();
    for (const KindGroup &group : KindGroups()) {
        if (!group.kinds.contains(code))
            continue;
        const QString className = QString::fromLatin1(group.className);
        // The last letter of a split or assembly code is cut off: "SPZZDA" and "SPZZDB" both give
        // "SPZZD".
        if (className == QLatin1String("TFrmJoin"))
            return {className, code.left(5)};
        return {className, code};
    }
    // A code found in no group, an empty one included, falls through to this window.
    return {QStringLiteral("TFrmIncomeCost"), code};
}

bool OpenBillView(const QString &kind, int listNo, int unitSign)
{
    return OpenBillWindow(kind, listNo, unitSign, 1, 0);
}

bool OpenBillWindow(const QString &kind, int listNo, int unitSign, int openMode, int postDraft)
{
    static const QStringList postingWindows{QStringLiteral("TFrmStockFade"), QStringLiteral("TFrmSellFade"),
                                            QStringLiteral("TFrmTrust"), QStringLiteral("TFrmBorrowLoan"),
                                            QStringLiteral("TFrmJoin")};
    const BillWindowChoice choice = BillWindowOf(kind);
    if (!WindowRegistry::isRegistered(choice.className) || !RequireBillRight(kind))
        return false;
    // The caller may itself run in a window that reads MenuHandOver, so its values are kept and
    // restored. Starting from an empty WindowHandOver keeps fields not set here from leaking into
    // the new window.
    const WindowHandOver kept = MenuHandOver;
    MenuHandOver = WindowHandOver();
    MenuHandOver.BillListType = choice.kind;
    MenuHandOver.BillOpenMode = openMode;
    MenuHandOver.BillListNo = listNo;
    MenuHandOver.BillUnitSign = unitSign;
    MenuHandOver.BillPostDraft = postingWindows.contains(choice.className) ? postDraft : 0;
    const bool opened = WindowRegistry::openWindow(choice.className);
    MenuHandOver = kept;
    return opened;
}
