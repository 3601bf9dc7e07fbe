#pragma once

#include "masterdata/CodeRules.h"

#include <QString>

namespace masterdata {

// What the category-tree browser and the category commands need to know of
// one coded file.
struct CodedFileInfo
{
    CodedFile file;
    QString formKind;     // "Ware", "StoreRoom", "Corp", "Subject"
    QString table;
    QString codeColumn;
    QString nameColumn;
    // The column a record dialog quotes when a code is taken.
    QString holderNameColumn;
    QString kindWord;     // 货品, 仓库, 单位, 科目
    QString caption;
    QString uncategorisedText; // the "ALL" entry of the record dialog's category list
    QString useView;
    int categoryNameLimit; // characters a category name may hold
    int helpContext;
};

const CodedFileInfo &codedFileInfo(CodedFile file);
// The file named by a browser's FormKind; nullptr for any other word.
const CodedFileInfo *codedFileByFormKind(const QString &formKind);

} // namespace masterdata
