/*
 * Fills the window registry with openers for the ware and shop windows and the four record
 * dialogs. Registering opens nothing: each lambda builds its window when it is run.
 */
#include "masterdata/RegisterMasterData.h"

#include "masterdata/RecordDialogs.h"
#include "masterdata/UntShop.h"
#include "masterdata/UntWare.h"
#include "core/FormHelpers.h"
#include "core/WindowRegistry.h"

using masterdata::CodedFile;

void RegisterMasterData()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmWare"), [] { ShowFormModal<TFrmWare>(); });
    // canOpen() is asked on the built window just before exec(); when it refuses, the window goes
    // out of scope without being shown.
    WindowRegistry::registerWindow(QStringLiteral("TFrmShop"), [] {
        TFrmShop window;
        if (window.canOpen())
            window.exec();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWareInfo"), [] { OpenRecordDialog(CodedFile::Ware); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmSubjectInfo"), [] { OpenRecordDialog(CodedFile::Subject); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCorpInfo"), [] { OpenRecordDialog(CodedFile::Corp); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmSRoomInfo"), [] { OpenRecordDialog(CodedFile::StoreRoom); });
}
