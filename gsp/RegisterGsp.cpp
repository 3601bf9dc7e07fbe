#include "gsp/RegisterGsp.h"

#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "gsp/UntGSPHealthExam.h"
#include "gsp/UntGSPMassAcceptNote.h"
#include "gsp/UntGspStoreManage.h"

namespace {

template <typename Window> void registerGspWindow(const char *className)
{
    WindowRegistry::registerWindow(QString::fromLatin1(className), [] {
        Window window;
        window.GspKind = MenuHandOver.GspKind;
        window.GspTitle = MenuHandOver.GspTitle;
        window.GspType = MenuHandOver.GspType;
        if constexpr (requires { window.NotebookPage; })
            window.NotebookPage = MenuHandOver.NotebookPage;
        MenuHandOver.ModalResult = window.exec();
    });
}

} // namespace

void RegisterGsp()
{
    registerGspWindow<TFrmGSPHealthExam>("TFrmGSPHealthExam");
    registerGspWindow<TFrmGSPMassAcceptNote>("TFrmGSPMassAcceptNote");
    registerGspWindow<TFrmGspStoreManage>("TFrmGspStoreManage");
}
