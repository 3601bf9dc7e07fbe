#include "wages/FixedCatalogue.h"

#include "wages/Depreciation.h"

#include "core/CodeUniqueness.h"
#include "core/TextHelpers.h"

using platform::db::Connection;

namespace wages {

std::optional<CatalogueRefusal> ValidateCatalogueEntry(Connection &db, const CatalogueEntry &entry, int editingId)
{
    using F = CatalogueField;
    if (entry.code.trimmed().isEmpty())
        return CatalogueRefusal { QStringLiteral("请您输入资产编码！"), F::Code };
    if (entry.name.trimmed().isEmpty())
        return CatalogueRefusal { QStringLiteral("请您输入资产名称！"), F::Name };
    if (DepMethodCode(entry.methodText).isEmpty())
        return CatalogueRefusal { QStringLiteral("请您选择正确的折旧方法！"), F::Method };
    if (entry.fixedAccount.trimmed().isEmpty())
        return CatalogueRefusal { QStringLiteral("请您选择固定资产科目！"), F::FixedAccount };
    if (entry.clearAccount.trimmed().isEmpty())
        return CatalogueRefusal { QStringLiteral("请您选择资产清理科目！"), F::ClearAccount };
    const UniqueCodeRule unique { QStringLiteral("FixedList"), QStringLiteral("FixedCode"),
        QStringLiteral("FixedCodeId") };
    if (CodeHeldByAnother(db, unique, { entry.code, {}, {}, editingId ? QVariant(editingId) : QVariant() }))
        return CatalogueRefusal { QStringLiteral("对不起，您输入的资产编码重复，请重新输入！"), F::Code };
    return std::nullopt;
}

namespace {

QVariantList values(const CatalogueEntry &entry)
{
    QString spell;
    GetPinyinInitials(entry.name.trimmed(), spell);
    return { entry.code.trimmed(), entry.name.trimmed(), DepMethodCode(entry.methodText), entry.useAge,
        entry.fixedAccount.trimmed(), entry.clearAccount.trimmed(), spell.left(30) };
}

} // namespace

void InsertCatalogueEntry(Connection &db, const CatalogueEntry &entry)
{
    db.exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName, DepreciationMethod, UseAge, FixedAccount, "
                           "ClearAccount, ToSpell) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        values(entry));
}

void UpdateCatalogueEntry(Connection &db, int fixedCodeId, const CatalogueEntry &entry)
{
    platform::db::Transaction transaction(db);
    const QString stored
        = db.scalar(QStringLiteral("SELECT FixedCode FROM FixedList WHERE FixedCodeId = ?"), { fixedCodeId })
              .toString();
    if (CatalogueEntryUsed(db, stored)) {
        // Cards keep their link: name, method and years change, code and subjects stay.
        QVariantList v = values(entry);
        db.exec(QStringLiteral("UPDATE FixedList SET FixedName = ?, DepreciationMethod = ?, UseAge = ?, ToSpell = ? "
                               "WHERE FixedCodeId = ?"),
            { v.at(1), v.at(2), v.at(3), v.at(6), fixedCodeId });
    } else {
        QVariantList v = values(entry);
        v.append(fixedCodeId);
        db.exec(QStringLiteral("UPDATE FixedList SET FixedCode = ?, FixedName = ?, DepreciationMethod = ?, UseAge = ?, "
                               "FixedAccount = ?, ClearAccount = ?, ToSpell = ? WHERE FixedCodeId = ?"),
            v);
    }
    transaction.commit();
}

void DeleteCatalogueEntry(Connection &db, int fixedCodeId)
{
    platform::db::Transaction transaction(db);
    const QString code
        = db.scalar(QStringLiteral("SELECT FixedCode FROM FixedList WHERE FixedCodeId = ?"), { fixedCodeId })
              .toString();
    if (!CatalogueEntryUsed(db, code))
        db.exec(QStringLiteral("DELETE FROM FixedList WHERE FixedCodeId = ?"), { fixedCodeId });
    transaction.commit();
}

bool CatalogueEntryUsed(Connection &db, const QString &code)
{
    return db.exists(QStringLiteral("SELECT 1 FROM FixedCard WHERE FixedCode = ?"), { code.trimmed() });
}

} // namespace wages
