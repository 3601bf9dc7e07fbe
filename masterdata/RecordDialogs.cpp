/*
 * Maps each coded file to its dialog class and runs that dialog modally, with the dialog's global
 * pointer set only while it is open.
 */
#include "masterdata/RecordDialogs.h"

#include "masterdata/UntCorpInfo.h"
#include "masterdata/UntSRoomInfo.h"
#include "masterdata/UntSubjectInfo.h"
#include "masterdata/UntWareInfo.h"

#include <memory>

using masterdata::CodedFile;

namespace {

// instance refers to the global pointer itself, so code running inside exec() can reach the open
// dialog through it. It is cleared before the dialog is destroyed at the end of the scope.
template <typename Dialog>
void runDialog(Dialog *&instance, QWidget *parent)
{
    auto dialog = std::make_unique<Dialog>(parent);
    instance = dialog.get();
    dialog->exec();
    instance = nullptr;
}

} // namespace

void OpenRecordDialog(CodedFile file, QWidget *parent)
{
    switch (file) {
    case CodedFile::Ware:
        runDialog(FrmWareInfo, parent);
        break;
    case CodedFile::Subject:
        runDialog(FrmSubjectInfo, parent);
        break;
    case CodedFile::Corp:
        runDialog(FrmCorpInfo, parent);
        break;
    case CodedFile::StoreRoom:
        runDialog(FrmSRoomInfo, parent);
        break;
    }
}
