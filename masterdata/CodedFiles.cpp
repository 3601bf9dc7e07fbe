/*
 * Holds one fixed description per coded file, with its table, columns, texts and use view, and
 * finds it by enum value or by form word. The entries are static, so the references and pointers
 * handed out stay valid while the program runs.
 */
#include "masterdata/CodedFiles.h"

namespace masterdata {

// The entries must stay in the order of the CodedFile values, because codedFileInfo uses the value
// as the index. Values follow the member order of CodedFileInfo; Subject and StoreRoom have no
// separate short name, so their name column appears twice.
static const CodedFileInfo infos[] = {
    {CodedFile::Ware, QStringLiteral("Ware"), QStringLiteral("WareFile"), QStringLiteral("WareCode"),
     QStringLiteral("WareName"), QStringLiteral("ShortName"), QStringLiteral("货品"), QStringLiteral("库存货品"),
     QStringLiteral("不分类特殊货品"), QStringLiteral("VerifyWare"), 30, 30302},
    {CodedFile::Subject, QStringLiteral("Subject"), QStringLiteral("SubjectFile"), QStringLiteral("SubjectCode"),
     QStringLiteral("SubjectName"), QStringLiteral("SubjectName"), QStringLiteral("科目"), QStringLiteral("科目表"),
     QStringLiteral("不分类科目"), QStringLiteral("VerifySubject"), 40, 30304},
    {CodedFile::Corp, QStringLiteral("Corp"), QStringLiteral("CorpFile"), QStringLiteral("CorpCode"),
     QStringLiteral("CorpName"), QStringLiteral("CorpShortName"), QStringLiteral("单位"), QStringLiteral("单位档案"),
     QStringLiteral("不分类单位"), QStringLiteral("VerifyUnit"), 60, 30303},
    {CodedFile::StoreRoom, QStringLiteral("StoreRoom"), QStringLiteral("StoreRoomFile"),
     QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName"), QStringLiteral("StoreRoomName"),
     QStringLiteral("仓库"), QStringLiteral("仓库档案"), QStringLiteral("不分类仓库"),
     QStringLiteral("VerifyStock"), 30, 30301},
};

const CodedFileInfo &codedFileInfo(CodedFile file)
{
    return infos[int(file)];
}

const CodedFileInfo *codedFileByFormKind(const QString &formKind)
{
    // The comparison is case-sensitive, so "ware" finds nothing and callers must be ready for
    // nullptr.
    for (const CodedFileInfo &info : infos) {
        if (info.formKind == formKind)
            return &info;
    }
    return nullptr;
}

} // namespace masterdata
