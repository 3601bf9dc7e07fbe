#include "core/UntHelp.h"

#include "core/UntMsgBox.h"

#include <QDesktopServices>
#include <QFileInfo>

QString HelpFile;

namespace {

std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

QString indexPage()
{
    return HelpFile + QStringLiteral("index.html");
}

} // namespace

QUrl HelpPageUrl(int command, const QString &data)
{
    if (HelpFile.isEmpty() || !QFileInfo::exists(indexPage()))
        return {};
    switch (command) {
    case HelpContextCommand:
    case HelpContextPopup: {
        bool ok = false;
        const int context = data.toInt(&ok);
        const QString page = HelpFile + QStringLiteral("%1.html").arg(context);
        if (ok && QFileInfo::exists(page))
            return QUrl::fromLocalFile(page);
        // A topic that was never written opens the first page at its entry.
        QUrl first = QUrl::fromLocalFile(indexPage());
        if (ok)
            first.setFragment(QString::number(context));
        return first;
    }
    case HelpKey: {
        QUrl url = QUrl::fromLocalFile(indexPage());
        url.setFragment(data);
        return url;
    }
    default:
        return QUrl::fromLocalFile(indexPage());
    }
}

bool TUseHTMLHelp::ApplicationHelp(int command, const QString &data)
{
    // The pages show in the desktop's own viewer, which closes by itself.
    if (command == HelpQuit)
        return true;
    const QUrl url = HelpPageUrl(command, data);
    if (url.isEmpty() || !urlOpener()(url))
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("没有安装帮助文件，无法显示帮助！"),
            QStringLiteral("确定"));
    return true;
}

void HelpContext(int context)
{
    TUseHTMLHelp().ApplicationHelp(HelpContextCommand, QString::number(context));
}

bool OpenUrlOnDesktop(const QUrl &url)
{
    return urlOpener()(url);
}

void SetHelpUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}
